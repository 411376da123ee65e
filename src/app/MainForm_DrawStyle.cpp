// The measurement tool bar's shape styles: the drop-down menu of the style
// button, choosing a style, and the camera component's measurement hooks.
#include "MainForm.h"
#include "Pictures.h"
#include "ShapeStyles.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace mivo {

namespace {
// The pictures of the measurement tool bar's buttons as its image list holds
// them, the style button's own picture aside; the style pictures follow.
constexpr const char* kDrawRulerButtonImages[] = {
    "DrawRulerTB_LockFrame", "DrawRulerTB_LoadImage",   "DrawRulerTB_SaveImage", "DrawRulerTB_CopyImage",
    "DrawRulerTB_SetScale",  "DrawRulerTB_SetShowInfo", "DrawRulerTB_Overlap",   "DrawRulerTB_Undo",
    "DrawRulerTB_Redo",      "DrawRulerTB_SetColor",    "DrawRulerTB_ClearFrame"};
static_assert(std::size(kDrawRulerButtonImages) == kFirstStyleImage);

QIcon ToolPicture(const char* name) {
    return QIcon(LoadPicture(QStringLiteral("Bitmap/ToolButton/") + QLatin1String(name) + QStringLiteral(".bmp")));
}
}  // namespace

void TMainForm::BuildDrawStyleMenu() {
    for (const char* name : kDrawRulerButtonImages) DrawRulerImages.append(ToolPicture(name));
    for (const ShapeStyle& style : kShapeStyles) DrawRulerImages.append(ToolPicture(style.ItemName));

    QToolButton* button = ToolButton(QStringLiteral("DrawRulerTB_DrawStyle"));
    TntPM_DrawStyle = new QMenu(button);
    TntPM_DrawStyle->setObjectName(QStringLiteral("TntPM_DrawStyle"));
    using Handler = void (TMainForm::*)();
    const Handler handlers[] = {&TMainForm::ST_NoneClick,          &TMainForm::ST_LineClick,
                                &TMainForm::ST_2PointsCircleClick, &TMainForm::ST_3PointsCircleClick,
                                &TMainForm::ST_EllipseClick,       &TMainForm::ST_SquareClick,
                                &TMainForm::ST_RectangleClick,     &TMainForm::ST_3PointsAngleClick,
                                &TMainForm::ST_3PointsFilletClick, &TMainForm::ST_4PointsAngleClick};
    static_assert(std::size(handlers) == kShapeStyles.size());
    for (std::size_t i = 0; i < kShapeStyles.size(); ++i) {
        const ShapeStyle& style = kShapeStyles[i];
        QAction* item =
            TntPM_DrawStyle->addAction(DrawRulerImages[StyleImageIndex(int(i))], QLatin1String(style.Caption));
        item->setObjectName(QLatin1String(style.ItemName));
        // Its caption comes with the other menu items' from the language file.
        MenuItems.insert(QLatin1String(style.ItemName), item);
        connect(item, &QAction::triggered, this, handlers[i]);
    }
    // The button's whole face opens the menu; its pictures carry the
    // drop-down mark themselves.
    connect(button, &QToolButton::clicked, this,
            [this, button] { TntPM_DrawStyle->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

void TMainForm::ConnectMeasureHandlers() {
    VideoCameraDS1->RulerToolBarVisible = [this] {
        return ToolBar(QStringLiteral("DrawRuler_ToolBar"))->isVisibleTo(this);
    };
    connect(VideoCameraDS1, &TVideoCameraDS::MagnificationShown, this,
            [this](const QString& text) { MenuItem(QStringLiteral("Mag_Show"))->setText(text); });
    connect(ToolButton(QStringLiteral("DrawRulerTB_ClearFrame")), &QToolButton::clicked, this,
            &TMainForm::DrawRulerTB_ClearFrameClick);
    ConnectRulerSettings();
    ConnectMeasureToolBar();
}

void TMainForm::ST_NoneClick() { DrawStyleSelect(0); }
void TMainForm::ST_LineClick() { DrawStyleSelect(1); }
void TMainForm::ST_2PointsCircleClick() { DrawStyleSelect(2); }
void TMainForm::ST_3PointsCircleClick() { DrawStyleSelect(3); }
void TMainForm::ST_EllipseClick() { DrawStyleSelect(4); }
void TMainForm::ST_SquareClick() { DrawStyleSelect(5); }
void TMainForm::ST_RectangleClick() { DrawStyleSelect(6); }
void TMainForm::ST_3PointsAngleClick() { DrawStyleSelect(7); }
void TMainForm::ST_3PointsFilletClick() { DrawStyleSelect(8); }
void TMainForm::ST_4PointsAngleClick() { DrawStyleSelect(9); }

void TMainForm::DrawStyleSelect(int menuIndex) {
    const StyleChoice choice = ChooseShapeStyle(menuIndex, Measure().draw, Measure().clickCount);
    ToolButton(QStringLiteral("DrawRulerTB_DrawStyle"))
        ->setIcon(DrawRulerImages.value(StyleImageIndex(Measure().draw.MenuIndex)));
    VideoCameraDS1->SetCursor(choice.CrossCursor ? Qt::CrossCursor : Qt::ArrowCursor);
    if (choice.ClearMeasurement)
        VideoCameraDS1->ClearData();
    else if (choice.StyleStarted && ToolBar(QStringLiteral("DrawRuler_ToolBar"))->isVisibleTo(this))
        DrawRulersAfresh();  // as when the Draw mode is entered with a style
}

void TMainForm::DrawRulersAfresh() {
    VideoCameraDS1->StartDrawScale(0);
    VideoCameraDS1->StartDrawScale(2);
    // The shapes shown stay over the fresh rulers.
    if (VideoCameraDS1->OverlapMode ? VideoCameraDS1->History.CanUndo() : VideoCameraDS1->LoneShape.has_value())
        VideoCameraDS1->DrawUndoRedo();
}

void TMainForm::DrawRulerTB_ClearFrameClick() { VideoCameraDS1->ClearData(); }

}  // namespace mivo
