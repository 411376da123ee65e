// Applying an interface language to the main window.
#include "AppTexts.h"
#include "Gallery.h"
#include "LanguageNames.h"
#include "MainForm.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace mivo {

namespace {
const char* const kButtonHintKeys[10] = {"Connect_Btn",      "CaptureImage_Btn", "SaveImage_Btn",
                                         "EditorImage_Btn",  "DelViewVideo_Btn", "RecordVideo_Btn",
                                         "PlayVideo_Btn",    "ImageProcess_Btn", "PrinterImage_Btn",
                                         "Exit_Btn"};
}

QString TMainForm::GetLocaleLanguage() const {
    return LanguageForLocaleId(LocaleIdFromPosix(SystemPosixLocale()),
                               [this](const QString& name) { return CheckLanguageExist(name); });
}

void TMainForm::SetCheckedLang(const QString& name) {
    for (const LanguageEntry& lang : kLanguages)
        MenuItems.value(QLatin1String(lang.MenuItem))->setChecked(name == QLatin1String(lang.Name));
}

void TMainForm::UpdateInterface(const QString& name) {
    LanguageFile file = LanguageFile::Read(ProgramFolder() + QStringLiteral("/Lang"), name, Texts());
    SetCheckedLang(name);
    CommonData.Language = name;
    DefaultData.Language = name;
    if (file.Loaded && !file.FontName.isEmpty()) {
        QFont font = this->font();
        font.setFamily(file.FontName);
        setFont(font);
    }
    setWindowTitle(QStringLiteral("Mivo-CAM Viewer"));
    // Captions of menu items and tab pages, from "<name>->Caption".
    for (auto it = MenuItems.cbegin(); it != MenuItems.cend(); ++it) {
        const QString caption = file.Text(it.key() + QStringLiteral("->Caption"));
        if (it.value()->isSeparator()) continue;
        if (it.key() == QLatin1String("Mag_Show")) continue;  // shows the magnification
        it.value()->setText(caption);
    }
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabText(i, file.Text(PageControl1->widget(i)->objectName() + QStringLiteral("->Caption")));
    // Hints of tool buttons, scroll bars, track bars and combo boxes.
    for (auto it = ToolButtons.cbegin(); it != ToolButtons.cend(); ++it)
        it.value()->setToolTip(file.Text(it.key() + QStringLiteral("->Hint")));
    for (auto it = ToolControls.cbegin(); it != ToolControls.cend(); ++it)
        it.value()->setToolTip(file.Text(it.key() + QStringLiteral("->Hint")));
    CurrentLanguage() = file;
    if (Gallery) Gallery->ApplyTexts();
    BtnLanguage_HintSet();
    LabLanguage_CaptionSet();
}

void TMainForm::BtnLanguage_HintSet() {
    for (int i = 0; i < 10; ++i) {
        const QString hint = Texts().ButtonHintData[QLatin1String(kButtonHintKeys[i])];
        MainButtons[i]->setToolTip(hint);
        MainButtonGrays[i]->setToolTip(hint);
    }
}

void TMainForm::LabLanguage_CaptionSet() {
    DeviceStateLabel->setText(State.CameraConnected ? Texts().LabelCaptionData[QStringLiteral("DeviceToFound_Lab")]
                                                    : Texts().LabelCaptionData[QStringLiteral("DeviceNotToFound_Lab")]);
}

}  // namespace mivo
