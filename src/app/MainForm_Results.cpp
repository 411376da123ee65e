// Measurement records: the results table window, the scale bar, and the
// scale every saved picture records (the set in use when it was taken, or
// the scale its own file carried).
#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "AppTexts.h"
#include "MainForm.h"
#include "MeasureSettings.h"
#include "ResultsWindow.h"
#include "ScaleBar.h"
#include "ScaleMath.h"
#include "VideoCameraDS.h"

namespace mivo {

namespace {
QString LangText(const char* key) { return CurrentLanguage().Text(QLatin1String(key)); }
}  // namespace

void TMainForm::ConnectResults() {
    ResultsWindow = new TResultsWindow(this, Answers);
    ResultsWindow->hide();
    ResultsWindow->ShowError = [this](const QString& text) { ShowErrorText(text); };
    ApplyResultsTexts(CurrentLanguage());
    connect(VideoCameraDS1, &TVideoCameraDS::MeasurementsChanged, this, &TMainForm::RefreshResults);
    connect(ResultsWindow, &TResultsWindow::RowSelected, this,
            [this](int row) { VideoCameraDS1->HighlightShape(row); });
    connect(MenuItem(QStringLiteral("MeasureResults")), &QAction::triggered, this, [this] {
        // The profile's folders are known once the settings are loaded.
        ResultsWindow->ExportFolder = Folders.UserDataFolder;
        RefreshResults();
        ResultsWindow->show();
        ResultsWindow->raise();
    });
    QAction* bar = MenuItem(QStringLiteral("ScaleBarItem"));
    bar->setCheckable(true);
    bar->setChecked(Measure().scaleBar);
    connect(bar, &QAction::toggled, this, &TMainForm::ScaleBarItemClick);
}

void TMainForm::RefreshResults() {
    if (!ResultsWindow) return;
    const RulerScaleControl scale = Measure().InUse();
    ResultsWindow->SetRows(ResultRows(VideoCameraDS1->ShownShapes(), VideoCameraDS1->ShownStamps(),
                                      Measure().Picture(), scale),
                           ShownUnit(scale));
    // No row is selected now: no shape stays marked.
    VideoCameraDS1->HighlightShape(-1);
}

void TMainForm::ApplyResultsTexts(const LanguageFile& file) {
    if (!ResultsWindow) return;
    ResultsWindow->ApplyTexts(ResultTextsOf(file), LangText("ResultsTitle_Dlg"), LangText("ResultsExport_Dlg"),
                              LangText("ResultsCopy_Dlg"));
}

void TMainForm::ScaleBarItemClick(bool on) {
    Measure().scaleBar = on;
    QString error;
    if (!WriteScaleBarChoice(Folders.SettingsFile, on, &error)) ShowErrorText(error);
    MeasureLayersChanged();
}

void TMainForm::MeasureLayersChanged() {
    // Only while measuring do the layers show the measurement.
    if (!ToolBar(QStringLiteral("DrawRuler_ToolBar"))->isVisibleTo(this)) return;
    VideoCameraDS1->StartDrawScale(2);
    VideoCameraDS1->DrawUndoRedo();
    RefreshResults();
}

QString TMainForm::MeasureScaleCaption() const {
    const QString caption = ActiveSetCaption(Measure().InUse(), Measure().Picture(),
                                             Texts().LabelCaptionData[QStringLiteral("CalibratedAt_Lab")]);
    if (!Measure().pictureScale) return caption;
    // A loaded picture measured with the scale its file recorded says so.
    const QString own = LangText("PictureScaleOwn_Lab");
    return caption.isEmpty() ? own : caption + QStringLiteral(" (") + own + u')';
}

PictureScale TMainForm::ScaleInUse(const QSize& picture) const {
    const RulerScaleControl scale = ScaleForPicture(Measure().InUse(), picture);
    if (picture.isEmpty() || !(scale.HorizontalMM > 0) || !(scale.VerticalMM > 0)) return {};
    return {picture.width() / scale.HorizontalMM, picture.height() / scale.VerticalMM, scale.ScaleName};
}

void TMainForm::KeepMainPictureScale(const PictureScale& scale, const QSize& size) {
    MainScale = scale;
    MainScaleSize = size;
}

PictureScale TMainForm::ScaleToRecord(const QImage& picture) const {
    // The main picture keeps the scale it was taken or opened with, through
    // turns and resizes in the editor; any other picture is of the set in use.
    if (picture.cacheKey() == MainPicture().cacheKey() || picture.size() == MainPicture().size())
        if (MainScale.Known()) return ScaleForSize(MainScale, MainScaleSize, picture.size());
    return ScaleInUse(picture.size());
}

void TMainForm::BurnScaleBar(QImage& picture) const {
    if (!Measure().scaleBar || picture.isNull()) return;
    const PictureScale scale = ScaleInUse(picture.size());
    if (!scale.Known()) return;
    DrawScaleBar(picture, ChooseScaleBar(1.0 / scale.pixelsPerMM_x, picture.width(), ShownUnit(Measure().InUse())));
}

}  // namespace mivo
