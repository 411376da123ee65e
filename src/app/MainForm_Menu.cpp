// The main menu and the row of ten main buttons.
#include "AppTexts.h"
#include "MainForm.h"
#include "Pictures.h"
#include "VideoCameraDS.h"
#include "WindowLayout.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace mivo {

namespace {
// One menu row: its name, design caption and short-cut. A name starting with
// "NDash" is a separator.
struct MenuRow {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
};

// File menu rows in display order; the two separators, NDash1 and NDash2, split them into an
// open/save group, a print group and Exit.
const MenuRow kFileMenu[] = {{"OpenFile", "Open File", "Ctrl+O"}, {"SaveFile", "Save File", "Ctrl+S"},
                             {"NDash1", "-", ""},                 {"PrintSet", "Printer Setting", ""},
                             {"PrintImage", "Print...", "Ctrl+P"}, {"NDash2", "-", ""},
                             {"Exit", "Exit", "Ctrl+E"}};
// Setting rows added after the Devices submenu and the NDash4 separator; the trailing NDash3
// separates them from the JPG quality submenu that BuildMenu appends next.
const MenuRow kSettingMenu[] = {{"VideoFormat", "Video Format", ""},
                                {"VideoSource", "Video Sourec", ""},
                                {"VideoCompress", "Video Compress", ""},
                                {"NDash3", "-", ""}};
// These three rows become one exclusive group, and BuildMenu maps them to JPEG qualities 100, 90
// and 80 in the same order.
const MenuRow kQualityMenu[] = {{"NHeight_Q", "Height", ""}, {"NMiddle_Q", "Middle", ""}, {"NLow_Q", "Low", ""}};
// Every row here except the NDash5 separator, the Device Control Toolbar row included, is made
// checkable and put into one exclusive group by radioGroup.
const MenuRow kWindowMenu[] = {
    {"NNormal_Screen", "Normal", "Ctrl+N"},       {"N640_480_Screen", "640*480", "Ctrl+F1"},
    {"N800_600_Screen", "800*600", "Ctrl+F2"},    {"N1024_768_Screen", "1024*768", "Ctrl+F3"},
    {"N1280_800_Screen", "1280*800", "Ctrl+F4"},  {"N1280_960_Screen", "1280*960", "Ctrl+F5"},
    {"N1600_1200_Screen", "1600*1200", "Ctrl+F6"}, {"NFull_Screen_4_3", "Full Screen (4:3)", "Ctrl+F7"},
    {"NFull_Screen", "Full Screen", "Ctrl+F8"},   {"NBy_Resolution", "By Resolution", "Ctrl+R"},
    {"NDash5", "-", ""},                          {"NDevCtrlToolbar", "Device Control Toolbar", "Ctrl+D"}};
const MenuRow kDirectorMenu[] = {
    {"BmpDir", "BMP Director", "Ctrl+B"}, {"JpgDir", "JPG Director", "Ctrl+J"}, {"AviDir", "AVI Director", "Ctrl+A"}};
// Each Name with its first five characters ("Lang_") removed is the language passed to
// UpdateInterface, so "Lang_German" gives "German"; only "ChineseTradition" is rewritten, to
// "ChineseTraditional".
const MenuRow kLanguageMenu[] = {
    {"Lang_English", "English", ""},   {"Lang_ChineseTradition", "Chinese Tradition", ""},
    {"Lang_ChineseSimplified", "Chinese Simplified", ""}, {"Lang_Japanese", "Japanese", ""},
    {"Lang_German", "German", ""},     {"Lang_Russian", "Russian", ""},
    {"Lang_Korean", "kroean", ""},     {"Lang_Polish", "Polish", ""},
    {"Lang_Spanish", "Spanish", ""},   {"Lang_French", "French", ""}};

// The ten main buttons, left to right, with their picture files.
struct ButtonRow {
    // Also the button's object name; BuildMainButtons compares it to pick the buttons that start
    // visible.
    const char* Name;
    // Icon file, relative to MainButtonFolder, loaded onto the button by InitialRun.
    const char* Picture;
    // Picture file for the label that BuildMainButtons places under the button, at the same
    // geometry.
    const char* Gray;
};
// The order is binding: BuildMainButtons puts entry i at x = 80 * i and binds MainButtons[0] to
// Connect_Btn through MainButtons[9] to Exit_Btn by position, so Exit lands at x = 720.
const ButtonRow kMainButtons[] = {
    {"Connect_Btn", "connect.bmp", "connect_Gray.bmp"},
    {"CaptureImage_Btn", "capture.bmp", "capture_Gray.bmp"},
    {"SaveImage_Btn", "Save.bmp", "Save_Gray.bmp"},
    {"EditorImage_Btn", "edit.bmp", "edit_Gray.bmp"},
    {"DelViewVideo_Btn", "delete.bmp", "delete_Gray.bmp"},
    {"RecordVideo_Btn", "videorecord.bmp", "videorecord_Gray.bmp"},
    {"PlayVideo_Btn", "playvideo.bmp", "playvideo_Gray.bmp"},
    {"ImageProcess_Btn", "imageprocess.bmp", "imageprocess_Gray.bmp"},
    {"PrinterImage_Btn", "printer.bmp", "printer_Gray.bmp"},
    {"Exit_Btn", "exit.bmp", "exit_Gray.bmp"},
};
// InitialRun renames FloatFlipButtons[i] from entry i, so this order must match the order of those
// four widgets.
const ButtonRow kFlipButtons[] = {{"FloatFlipButton1", "rightothers.bmp", "rightothers_Gray.bmp"},
                                  {"FloatFlipButton2", "rightself.bmp", "rightself_Gray.bmp"},
                                  {"FloatFlipButton3", "leftothers.bmp", "leftothers_Gray.bmp"},
                                  {"FloatFlipButton4", "leftself.bmp", "leftself_Gray.bmp"}};
}  // namespace

// Builds the menu bar and records every submenu action and item in MenuItems under its name; later
// lines, and code elsewhere, find actions only through that table, so each lookup must come after
// the insertion of the name it reads.
void TMainForm::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // With a null parent the menu goes straight on the bar; the submenu's own action is stored
    // under the menu's name, so a submenu can be hidden or disabled through MenuItems like any
    // item.
    auto addMenu = [&](QMenu* parentMenu, const char* name, const char* caption) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(QLatin1String(caption)) : bar->addMenu(QLatin1String(caption));
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        MenuItems.insert(QLatin1String(name), menu->menuAction());
        return menu;
    };
    // Generic over the row source, so both the fixed tables and one-off initializer lists of
    // MenuRow can be passed.
    auto addRows = [&](QMenu* menu, const auto& rows) {
        for (const MenuRow& row : rows) {
            QAction* item = menu->addAction(QLatin1String(row.Caption));
            item->setObjectName(QLatin1String(row.Name));
            // The text is cleared and the separator flag set only for "NDash" rows; every other
            // row keeps its caption.
            if (QLatin1String(row.Name).startsWith(QLatin1String("NDash"))) {
                item->setText(QString());  // a separator with text would show it as a heading
                item->setSeparator(true);
            }
            // An empty Shortcut string means no key; any other string is parsed by QKeySequence,
            // e.g. "Ctrl+F1".
            if (*row.Shortcut) item->setShortcut(QKeySequence(QLatin1String(row.Shortcut)));
            MenuItems.insert(QLatin1String(row.Name), item);
        }
    };
    // Must run after addRows for the same rows, because it fetches the actions from MenuItems; the
    // group is owned by the form and exclusive by default, so checking one row unchecks the rest.
    auto radioGroup = [&](const auto& rows) {
        auto* group = new QActionGroup(this);
        for (const MenuRow& row : rows) {
            QAction* item = MenuItems.value(QLatin1String(row.Name));
            if (item->isSeparator()) continue;
            item->setCheckable(true);
            group->addAction(item);
        }
    };

    // The order of these calls fixes the order on the bar: File, Setting, Window, Tool, Language,
    // then the About, magnification and scale actions added straight onto the bar.
    addRows(addMenu(nullptr, "File", "File"), kFileMenu);
    QMenu* setting = addMenu(nullptr, "Setting", "Setting");
    // The Devices submenu comes first under Setting and gets no rows here.
    addMenu(setting, "DevicesEnum", "Devices");
    addRows(setting, std::initializer_list<MenuRow>{{"NDash4", "-", ""}});
    addRows(setting, kSettingMenu);
    addRows(addMenu(setting, "JPG_Quality", "JPG Quility"), kQualityMenu);
    radioGroup(kQualityMenu);
    addRows(setting, std::initializer_list<MenuRow>{{"AutoSave", "Auto Save", ""}});
    MenuItems.value(QStringLiteral("AutoSave"))->setCheckable(true);
    addRows(setting, std::initializer_list<MenuRow>{{"RememberCameraSettings", "Remember Camera Settings", ""}});
    MenuItems.value(QStringLiteral("RememberCameraSettings"))->setCheckable(true);
    // Bound to toggled rather than triggered, so a setChecked call from code updates
    // DefaultData.RememberCameras as well as a click does.
    connect(MenuItems.value(QStringLiteral("RememberCameraSettings")), &QAction::toggled, this,
            [this](bool on) { DefaultData.RememberCameras = on; });
    addRows(addMenu(nullptr, "WindowSize", "Window"), kWindowMenu);
    radioGroup(kWindowMenu);
    // Normal is the size ticked at start; setChecked does not emit triggered.
    MenuItems.value(QStringLiteral("NNormal_Screen"))->setChecked(true);
    ConnectWindowSizeItems();
    QMenu* tool = addMenu(nullptr, "Tool", "Tool");
    addRows(addMenu(tool, "OpenDirector", "Open Director"), kDirectorMenu);
    addRows(tool, std::initializer_list<MenuRow>{{"RestoreDefaultPath", "Restore Default Path", ""}});
    // Measurement records (MainForm_Results.cpp).
    addRows(tool, std::initializer_list<MenuRow>{{"NDash6", "-", ""},
                                                 {"MeasureResults", "Measurement Results", "Ctrl+T"},
                                                 {"ScaleBarItem", "Scale Bar", ""}});
    addRows(tool, std::initializer_list<MenuRow>{{"TimeLapse", "Time-lapse...", ""}});
    connect(MenuItems.value(QStringLiteral("TimeLapse")), &QAction::triggered, this, &TMainForm::TimeLapseClick);
    addRows(addMenu(nullptr, "Language", "Language"), kLanguageMenu);
    // The language rows are checkable but not grouped; the triggered handler below sets the ticks
    // through SetCheckedLang.
    for (const MenuRow& row : kLanguageMenu) MenuItems.value(QLatin1String(row.Name))->setCheckable(true);
    // Russian is hidden by the form and shown again at construction.
    MenuItems.value(QStringLiteral("Lang_Russian"))->setVisible(false);
    // An action placed directly on the bar acts on a click, with no drop-down.
    QAction* about = bar->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About"));
    MenuItems.insert(QStringLiteral("About"), about);
    // Empty until the magnification is known: no placeholder is shown.
    QAction* mag = bar->addAction(QString());
    mag->setObjectName(QStringLiteral("Mag_Show"));
    MenuItems.insert(QStringLiteral("Mag_Show"), mag);
    // The active scale set while measuring; it opens the ruler settings.
    QAction* scale = bar->addAction(QString());
    scale->setObjectName(QStringLiteral("Scale_Show"));
    // Hidden at start, unlike the magnification action above it.
    scale->setVisible(false);
    MenuItems.insert(QStringLiteral("Scale_Show"), scale);

    connect(MenuItems.value(QStringLiteral("Exit")), &QAction::triggered, this, &TMainForm::ExitClick);
    connect(about, &QAction::triggered, this, &TMainForm::AboutClick);
    connect(MenuItems.value(QStringLiteral("OpenFile")), &QAction::triggered, this, &TMainForm::OpenFileClick);
    connect(MenuItems.value(QStringLiteral("VideoFormat")), &QAction::triggered, this, [this] {
        VideoCameraDS1->VideoFormatDlg();
        // A new capture size gives By Resolution a new window.
        if (WindowModeIndex == kSizeByResolution && Measure().ResizePending) NBy_ResolutionClick();
        RequestActionUpdate();
    });
    connect(MenuItems.value(QStringLiteral("VideoSource")), &QAction::triggered, this,
            [this] { VideoCameraDS1->VideoSourceDlg(); });
    connect(MenuItems.value(QStringLiteral("SaveFile")), &QAction::triggered, this, &TMainForm::SaveFileClick);
    connect(MenuItems.value(QStringLiteral("PrintSet")), &QAction::triggered, this, &TMainForm::PrintSetClick);
    connect(MenuItems.value(QStringLiteral("PrintImage")), &QAction::triggered, this, &TMainForm::PrintImageClick);
    // JPEG quality: "Middle" (90) at start, as the camera component begins.
    const struct {
        const char* item;
        int quality;
    } qualities[] = {{"NHeight_Q", 100}, {"NMiddle_Q", 90}, {"NLow_Q", 80}};
    for (const auto& q : qualities) {
        const QString item = QLatin1String(q.item);
        const int quality = q.quality;
        // item and quality are copied into the lambda, so each of the three connections keeps its
        // own pair after the loop ends.
        connect(MenuItems.value(item), &QAction::triggered, this, [this, item, quality] { SetJpegQualityItem(item, quality); });
    }
    // setChecked emits no triggered signal, so SetJpegQualityItem is not called here; only the
    // tick is set.
    MenuItems.value(QStringLiteral("NMiddle_Q"))->setChecked(true);
    connect(MenuItems.value(QStringLiteral("AutoSave")), &QAction::triggered, this, &TMainForm::AutoSaveClick);
    for (const MenuRow& row : kLanguageMenu) {
        // For example "Lang_ChineseTradition" becomes "ChineseTradition" after mid(5) and then
        // "ChineseTraditional".
        const QString language = QString::fromLatin1(row.Name).mid(5)
                                     .replace(QStringLiteral("ChineseTradition"), QStringLiteral("ChineseTraditional"));
        connect(MenuItems.value(QLatin1String(row.Name)), &QAction::triggered, this, [this, language] {
            // Clicking the current language skips UpdateInterface, and Qt would leave that
            // checkable item unticked; SetCheckedLang is then called with CommonData.Language
            // after every click, whether or not the language changed.
            if (language != CommonData.Language) UpdateInterface(language);
            SetCheckedLang(CommonData.Language);
        });
    }
}

// For each of the ten rows, a gray label and then a flat button are placed at the same 80x60 cell
// at x = 80 * i on the central widget; the button is created later, so it is stacked above its
// label. No pictures are loaded here: InitialRun does that and needs MainButtons and
// MainButtonGrays filled first.
void TMainForm::BuildMainButtons() {
    QWidget* client = centralWidget();
    for (int i = 0; i < 10; ++i) {
        const QString name = QLatin1String(kMainButtons[i].Name);
        auto* gray = new QLabel(client);
        gray->setObjectName(QStringLiteral("Image%1_Bitbtn").arg(i + 1));
        gray->setGeometry(80 * i, 0, 80, 60);
        gray->setScaledContents(true);
        auto* button = new QPushButton(client);
        button->setObjectName(name);
        button->setGeometry(80 * i, 0, 80, 60);
        // 76x56 leaves a 2-pixel margin on each side inside the 80x60 button.
        button->setIconSize(QSize(76, 56));
        button->setFlat(true);
        // The form starts every button hidden but Play and Exit; the action
        // refresh decides from then on.
        button->setVisible(name == QLatin1String("PlayVideo_Btn") || name == QLatin1String("Exit_Btn"));
        MainButtons[i] = button;
        MainButtonGrays[i] = gray;
    }
    // The named members point at the same widgets as the array, by position in kMainButtons.
    Connect_Btn = MainButtons[0];
    CaptureImage_Btn = MainButtons[1];
    SaveImage_Btn = MainButtons[2];
    EditorImage_Btn = MainButtons[3];
    DelViewVideo_Btn = MainButtons[4];
    RecordVideo_Btn = MainButtons[5];
    PlayVideo_Btn = MainButtons[6];
    ImageProcess_Btn = MainButtons[7];
    PrinterImage_Btn = MainButtons[8];
    Exit_Btn = MainButtons[9];
    connect(Connect_Btn, &QPushButton::clicked, this, &TMainForm::Connect_BtnClick);
    connect(Exit_Btn, &QPushButton::clicked, this, &TMainForm::Exit_BtnClick);
    connect(PlayVideo_Btn, &QPushButton::clicked, this, &TMainForm::PlayVideo_BtnClick);
    connect(CaptureImage_Btn, &QPushButton::clicked, this, &TMainForm::CaptureImage_BtnClick);
    connect(SaveImage_Btn, &QPushButton::clicked, this, &TMainForm::SaveImage_BtnClick);
    // The delete button is wired to DeleteImage directly rather than to a click handler of its
    // own.
    connect(DelViewVideo_Btn, &QPushButton::clicked, this, &TMainForm::DeleteImage);
    connect(RecordVideo_Btn, &QPushButton::clicked, this, &TMainForm::RecordVideo_BtnClick);
    connect(EditorImage_Btn, &QPushButton::clicked, this, &TMainForm::EditorImage_BtnClick);
    connect(ImageProcess_Btn, &QPushButton::clicked, this, &TMainForm::ImageProcess_BtnClick);
    connect(PrinterImage_Btn, &QPushButton::clicked, this, &TMainForm::PrinterImage_BtnClick);
}

void TMainForm::SetButtonPicture(QPushButton* button, const QString& file) {
    // file is a name relative to MainButtonFolder, joined by plain concatenation.
    button->setIcon(QIcon(LoadPicture(MainButtonFolder + file)));
}

// Loads the pictures for the ten main buttons, the four flip buttons and the return button;
// FloatFlipButtons, FloatFlipGrayPanels, ReturnToMainBtn and ReturnToMainGrayPanel are used here
// without being created, so they must already exist.
void TMainForm::InitialRun() {
    for (int i = 0; i < 10; ++i) {
        SetButtonPicture(MainButtons[i], QLatin1String(kMainButtons[i].Picture));
        MainButtonGrays[i]->setPixmap(LoadPicture(MainButtonFolder + QLatin1String(kMainButtons[i].Gray)));
    }
    for (int i = 0; i < 4; ++i) {
        FloatFlipButtons[i]->setObjectName(QLatin1String(kFlipButtons[i].Name));
        FloatFlipButtons[i]->setIconSize(QSize(76, 56));
        SetButtonPicture(FloatFlipButtons[i], QLatin1String(kFlipButtons[i].Picture));
        FloatFlipGrayPanels[i]->setPixmap(LoadPicture(MainButtonFolder + QLatin1String(kFlipButtons[i].Gray)));
    }
    ReturnToMainBtn->setIconSize(QSize(76, 56));
    SetButtonPicture(ReturnToMainBtn, QStringLiteral("returntomain.bmp"));
    ReturnToMainGrayPanel->setPixmap(LoadPicture(MainButtonFolder + QStringLiteral("returntomain_Gray.bmp")));
    // Returning to the main view selects the Normal window size.
    connect(ReturnToMainBtn, &QPushButton::clicked, this, &TMainForm::NNormal_ScreenClick);
}

}  // namespace mivo
