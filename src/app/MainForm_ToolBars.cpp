// The tool bars of the main window: the mode tool bar, the six mode tool bars
// under the video, the player's, the editor's two and the filter tool bar.
// Their buttons exist here; what they do comes with each tool's own code.
#include "MainForm.h"
#include "Pictures.h"
#include "ToolBarBars.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QLayout>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

namespace mivo {

namespace {
// One tool bar: its name, place, and its items in order. An item is a tool
// button name, "|Name" for a divider, "S:Name" a scroll bar, "T:Name" a track
// bar, "C:Name" a combo box.
struct ToolBarRow {
    // Name, fixed geometry (Left, Top, Width; the height is always 29) and the items in order,
    // decoded by AddToolBarItem.
    const char* Name;
    int Left, Top, Width;
    std::initializer_list<const char*> Items;
};

// Each row becomes one hidden QToolBar in BuildToolBars. A Width under 200 selects 16-pixel icons;
// CompareProcess_ToolBar has no items and stays an empty bar.
const ToolBarRow kToolBars[] = {
    {"ChangeMode_ToolBar", 300, 392, 100,
     {"|ChangeModeTB_TabDiv1", "ChangeModeTB_Compare", "ChangeModeTB_Cross", "ChangeModeTB_VideoCtrl",
      "ChangeModeTB_Draw", "ChangeModeTB_DeviceCtrl", "|ChangeModeTB_TabDiv2", "ChangeModeTB_SceneCtrl"}},
    {"Compare_ToolBar", 0, 364, 400,
     {"|CompareTB_TabDiv1", "CompareTB_AssignWindowsImage", "CompareTB_AssignFile", "|CompareTB_TabDiv2",
      "CompareTB_Compare", "CompareTB_LeftRight", "CompareTB_RightLeft", "CompareTB_TopBottom",
      "CompareTB_BottomTop", "|CompareTB_TabDiv3", "S:CompareTB_SideRatioSB", "|CompareTB_TabDiv4",
      "S:CompareTB_TransparentSB", "|CompareTB_TabDiv5", "CompareTB_knockoutColor", "CompareTB_CombineNone",
      "|CompareTB_TabDiv6"}},
    {"Cross_ToolBar", 0, 364, 400,
     {"|CrossTB_TabDiv1", "CrossTB_Cross", "S:CrossTB_CrossSB", "|CrossTB_TabDiv2", "CrossTB_Area",
      "S:CrossTB_AreaSB", "|CrossTB_TabDiv3", "CrossTB_Rect", "S:CrossTB_RectSB", "CrossTB_Circle",
      "S:CrossTB_CircleSB", "|CrossTB_TabDiv4", "|CrossTB_TabDiv5", "CrossTB_LineColor", "CrossTB_Clear",
      "|CrossTB_TabDiv6"}},
    {"VideoCtrl_ToolBar", 0, 364, 400,
     {"|VideoCtrlTB_TabDiv1", "VideoCtrlTB_RightOthers", "VideoCtrlTB_RightSelf", "VideoCtrlTB_LeftOthers",
      "VideoCtrlTB_LeftSelf", "|VideoCtrlTB_TabDiv2", "VideoCtrlTB_Brightness", "T:VideoCtrlTB_BrightnessTKB",
      "|VideoCtrlTB_TabDiv3", "VideoCtrlTB_Contrast", "T:VideoCtrlTB_ContrastTKB", "|VideoCtrlTB_TabDiv4",
      "VideoCtrlTB_Exposure", "T:VideoCtrlTB_ExposureTKB", "|VideoCtrlTB_TabDiv5"}},
    {"DrawRuler_ToolBar", 0, 364, 400,
     {"|DrawRulerTB_TabDiv1", "DrawRulerTB_LockFrame", "DrawRulerTB_LoadImage", "DrawRulerTB_SaveImage",
      "DrawRulerTB_CopyImage", "|DrawRulerTB_TabDiv2", "DrawRulerTB_SetScale", "DrawRulerTB_SetShowInfo",
      "|DrawRulerTB_TabDiv3", "DrawRulerTB_DrawStyle", "C:DrawRulerTB_PenStyle", "DrawRulerTB_Overlap",
      "DrawRulerTB_Undo", "DrawRulerTB_Redo", "|DrawRulerTB_TabDiv4", "DrawRulerTB_SetColor",
      "DrawRulerTB_ClearFrame", "|DrawRulerTB_TabDiv5"}},
    {"DeviceControl_ToolBar", 0, 364, 400,
     {"|DevCtrl_TabDiv1", "DevCtrl_Remote", "|DevCtrl_TabDiv5", "DevCtrl_SnapShot", "DevCtrl_AutoFocus",
      "|DevCtrl_TabDiv2", "DevCtrl_Normal_X", "DevCtrl_Low_X", "DevCtrl_Hi_X", "DevCtrl_Zero_O",
      "|DevCtrl_TabDiv3", "DevCtrl_MoveStep", "DevCtrl_ZoomIn", "DevCtrl_ZoomOut", "|DevCtrl_TabDiv4",
      "DevCtrl_Light", "S:DevCtrl_Light_Adjust", "|DevCtrl_TabDiv6"}},
    {"SceneControl_ToolBar", 0, 364, 400,
     {"|SceneControl_TabDiv1", "SceneCtrl_AGC_AEC", "SceneCtrl_Gain", "SceneCtrl_Exposure",
      "T:SceneCtrl_AdjustBar", "|SceneControl_TabDiv2"}},
    {"MideaPlay_ToolBar", 0, 364, 400,
     {"|MideaPlayTB_TabDiv1", "MediaPlay_Btn", "MediaPause_Btn", "MediaStop_Btn", "MediaRewind_Btn",
      "|MideaPlayTB_TabDiv2", "MediaRightOthers_Btn", "MediaRightSelf_Btn", "MediaLeftOthers_Btn",
      "MediaLeftSelf_Btn", "|MideaPlayTB_TabDiv3", "MediaExit_Btn", "|MideaPlayTB_TabDiv4"}},
    {"ToolBar_ImageEdit1", 400, 364, 400,
     {"|ImgBarTB1_TabDiv1", "ImgBar_NormalMode", "ImgBar_Move", "|ImgBarTB1_TabDiv2", "ImgBar_NewFile",
      "ImgBar_Save", "|ImgBarTB1_TabDiv3", "ImgBar_RotateLeft", "ImgBar_RotateRight", "|ImgBarTB1_TabDiv4",
      "ImgBar_ZoomFit", "ImgBar_ZoomIn", "ImgBar_ZoomOut", "|ImgBarTB1_TabDiv5", "ImgBar_Undo", "ImgBar_Redo",
      "|ImgBarTB1_TabDiv6", "ImgBar_LineSize", "ImgBar_Color", "|ImgBarTB1_TabDiv7", "ImgBar_DeleteToolBar",
      "ImgBar_ExitToolBar", "|ImgBarTB1_TabDiv8"}},
    {"ToolBar_ImageEdit2", 400, 392, 400,
     {"|ImgBarTB2_TabDiv1", "ImgBar_OriginalFit", "|ImgBarTB2_TabDiv2", "ImgBar_Text",
      "C:ImgBar_ComboBox_TextSize", "ImgBar_TextColor", "ImgBar_TextBgColor", "ImgBar_TextBgTransparent",
      "|ImgBarTB2_TabDiv3", "ImgBar_Sketch", "ImgBar_Line", "ImgBar_Rect", "ImgBar_Ellipse",
      "|ImgBarTB2_TabDiv4", "ImgBar_SelectRang", "ImgBar_Cut", "ImgBar_Copy", "ImgBar_Paste", "ImgBar_SelectSave",
      "|ImgBarTB2_TabDiv5"}},
    {"ToolBar_ImageProcess", 400, 364, 400,
     {"|ImaProcTB_TabDiv1", "ImaPro_Original_Btn", "|ImaProcTB_TabDiv2", "ImaPro_GrayLevel_Btn",
      "ImaPro_EdgeDetection_Btn", "ImaPro_HightPassFilter_Btn", "|ImaProcTB_TabDiv3", "ImaPro_Binary_Btn",
      "ImaPro_Complement_Btn", "|ImaProcTB_TabDiv4", "S:ScrollBar_ImageProcess", "|ImaProcTB_TabDiv5",
      "ImaPro_Exit_Btn", "|ImaProcTB_TabDiv6"}},
    {"CompareProcess_ToolBar", 400, 364, 400, {}},
    {"ChangeSceneMode_ToolBar", 400, 364, 400,
     {"|ChangeSceneModeTB_TabDiv1", "ChangeSceneModeTB_Normal", "ChangeSceneModeTB_Throat",
      "ChangeSceneModeTB_LongDental", "ChangeSceneModeTB_ShortDental", "ChangeSceneModeTB_Ear",
      "ChangeSceneModeTB_EarWax", "|ChangeSceneModeTB_TabDiv2"}},
};

// Buttons that stay down when pressed, in groups where one excludes the others.
const std::initializer_list<const char*> kExclusiveGroups[] = {
    {"ChangeModeTB_Compare", "ChangeModeTB_Cross", "ChangeModeTB_VideoCtrl", "ChangeModeTB_Draw",
     "ChangeModeTB_DeviceCtrl", "ChangeModeTB_SceneCtrl"},
    {"VideoCtrlTB_RightOthers", "VideoCtrlTB_RightSelf", "VideoCtrlTB_LeftOthers", "VideoCtrlTB_LeftSelf"},
    {"MediaRightOthers_Btn", "MediaRightSelf_Btn", "MediaLeftOthers_Btn", "MediaLeftSelf_Btn"},
    {"CompareTB_Compare", "CompareTB_LeftRight", "CompareTB_RightLeft", "CompareTB_TopBottom",
     "CompareTB_BottomTop"},
};
// Made checkable but put in no group, so each toggles on its own. Every name must be a tool button
// in kToolBars: the lookup returns null for any other.
const char* const kCheckButtons[] = {"CrossTB_Cross",        "CrossTB_Area",         "CrossTB_Rect",
                                     "CrossTB_Circle",       "CompareTB_AssignWindowsImage",
                                     "CompareTB_AssignFile", "DrawRulerTB_LockFrame", "DrawRulerTB_LoadImage",
                                     "DrawRulerTB_Overlap",  "MediaRewind_Btn",      "ImgBar_Move",
                                     "ImgBar_Text",          "ImgBar_TextBgTransparent", "ImgBar_SelectRang",
                                     "ImgBar_Sketch",        "ImgBar_Line",          "ImgBar_Rect",
                                     "ImgBar_Ellipse",       "VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast",
                                     "VideoCtrlTB_Exposure"};

// Crowded bars must fit their 400 pixels, else the last items hide behind the
// overflow arrow, which has no room to open: the video control's seven
// buttons and three 72-pixel track bars, the editor's fifteen buttons, and its
// fourteen buttons and size box. The buttons lose their frame margin and the
// dividers are thinner.
bool CrowdedToolBar(const char* name) {
    // Compares the text of the names, so any equal string matches, not only these literals.
    for (const char* crowded : {"VideoCtrl_ToolBar", "ToolBar_ImageEdit1", "ToolBar_ImageEdit2"})
        if (QLatin1String(name) == QLatin1String(crowded)) return true;
    return false;
}

void FitCrowdedToolBar(QToolBar* bar) {
    // Named direct-child buttons lose the 4-pixel margin AddToolBarItem gave them: with 24-pixel
    // icons, 28 by 28 becomes 24 by 24.
    for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (!button->objectName().isEmpty()) button->setFixedSize(bar->iconSize());
    // Replaces the style BuildToolBars set, halving the dividers from 4 to 2 pixels.
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; } QToolBar::separator { width: 2px; }"));
}

QIcon ToolIcon(const QString& name) {
    // Each button's picture is the bitmap named after the button in Bitmap/ToolButton.
    return QIcon(LoadPicture(QStringLiteral("Bitmap/ToolButton/") + name + QStringLiteral(".bmp")));
}
}  // namespace

QWidget* TMainForm::AddToolBarItem(QToolBar* bar, const QString& item) {
    // The name is what follows the first ':', or the whole item when there is none (indexOf gives
    // -1, so mid(0)): "S:CrossTB_CrossSB" gives "CrossTB_CrossSB", "CrossTB_Clear" stays as it is.
    const QString name = item.mid(item.indexOf(QLatin1Char(':')) + 1);
    QWidget* widget = nullptr;
    // A divider takes its name from the text after '|', returns null and is entered in none of the
    // maps.
    if (item.startsWith(QLatin1Char('|'))) {
        QAction* divider = bar->addSeparator();
        divider->setObjectName(item.mid(1));
        return nullptr;
    }
    if (item.startsWith(QLatin1String("S:"))) {
        auto* scroll = new TToolScrollBar(bar);
        scroll->setFixedWidth(48);
        widget = scroll;
    } else if (item.startsWith(QLatin1String("T:"))) {
        auto* track = new TToolTrackBar(bar);
        track->setFixedWidth(72);
        widget = track;
    } else if (item.startsWith(QLatin1String("C:"))) {
        auto* combo = new QComboBox(bar);
        combo->setFixedWidth(44);
        widget = combo;
    } else {
        auto* button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setIcon(ToolIcon(name));
        button->setIconSize(bar->iconSize());
        // Four pixels bigger than the icon: 24 becomes 28 square, 16 becomes 20.
        button->setFixedSize(bar->iconSize() + QSize(4, 4));
        ToolButtons.insert(name, button);
        widget = button;
    }
    widget->setObjectName(name);
    // Every widget's action is kept: per Qt's tool bar rules, a widget added this way is shown and
    // hidden through its action, as done for the two mode buttons below.
    ToolItemActions.insert(name, bar->addWidget(widget));
    // Tool buttons are in ToolButtons; everything else (scroll bars, track bars, combo boxes) is
    // in ToolControls, where TrackBar finds them.
    if (!qobject_cast<QToolButton*>(widget)) ToolControls.insert(name, widget);
    return widget;
}

// All bars are children of the central widget at fixed places and start hidden; the maps filled
// here are what later lookups by name rely on, so this runs before ConnectToolBarHandlers at its
// end.
void TMainForm::BuildToolBars() {
    for (const ToolBarRow& row : kToolBars) {
        auto* bar = new QToolBar(centralWidget());
        bar->setObjectName(QLatin1String(row.Name));
        // The mode tool bar is narrow: four buttons in 100 pixels.
        bar->setIconSize(row.Width < 200 ? QSize(16, 16) : QSize(24, 24));
        // Height 29 fits the 28-pixel buttons of the 24-pixel bars.
        bar->setGeometry(row.Left, row.Top, row.Width, 29);
        // Fixed in place: no handle, no margins, so the buttons fit their width.
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->layout()->setSpacing(0);
        bar->layout()->setContentsMargins(0, 0, 0, 0);
        bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; } QToolBar::separator { width: 4px; }"));
        for (const char* item : row.Items) AddToolBarItem(bar, QLatin1String(item));
        // Runs after the bar's own style is set, so the crowded bars' thinner style is the one
        // that stays.
        if (CrowdedToolBar(row.Name)) FitCrowdedToolBar(bar);
        bar->hide();
        ToolBars.insert(QLatin1String(row.Name), bar);
    }
    // Every name in kCheckButtons must have been built above: value() gives null for an absent
    // name.
    for (const char* name : kCheckButtons) ToolButtons.value(QLatin1String(name))->setCheckable(true);
    for (const auto& group : kExclusiveGroups) {
        // A QButtonGroup is exclusive by default, so checking one button in it unchecks the
        // others; the group is owned by the main window.
        auto* exclusive = new QButtonGroup(this);
        for (const char* name : group) {
            QToolButton* button = ToolButtons.value(QLatin1String(name));
            button->setCheckable(true);
            exclusive->addButton(button);
        }
    }
    // The mode tool bar starts with Compare down; two of its modes are never offered.
    ToolButtons.value(QStringLiteral("ChangeModeTB_Compare"))->setChecked(true);
    // Hidden through their actions, as Qt requires for widgets on a tool bar.
    ToolItemActions.value(QStringLiteral("ChangeModeTB_DeviceCtrl"))->setVisible(false);
    ToolItemActions.value(QStringLiteral("ChangeModeTB_SceneCtrl"))->setVisible(false);
    // Each exclusive group that has a default starts with one button down.
    ToolButtons.value(QStringLiteral("MediaRightOthers_Btn"))->setChecked(true);
    ToolButtons.value(QStringLiteral("VideoCtrlTB_RightOthers"))->setChecked(true);
    // Runs last, when every button and control exists and can be found by name.
    BuildDrawStyleMenu();
    ConnectToolBarHandlers();
}

}  // namespace mivo
