// Applying an interface language to the main window.
#include "AppTexts.h"
#include "BuiltInEnglish.h"
#include "Gallery.h"
#include "ImageView.h"
#include "LanguageNames.h"
#include "MainForm.h"
#include "VideoCameraDS.h"

#include <QAction>
#include <QScrollBar>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstdio>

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

LanguageFile TMainForm::ReadLanguage(QString& name) {
    const QString folder = ProgramFolder() + QStringLiteral("/Lang");
    LanguageFile file = LanguageFile::Read(folder, name, Texts());
    if (file.Loaded && file.CharsetValid) return file;
    // A missing or damaged file never leaves the interface empty: English
    // stands in, and the user is told once.
    if (!LanguageWarned) {
        LanguageWarned = true;
        const QString text = QStringLiteral("The language file %1 is missing or damaged. English is shown instead.")
                                 .arg(folder + QLatin1Char('/') + name + QStringLiteral(".ini"));
        QTimer::singleShot(0, this, [this, text] { if (MessageBoxDlg) ShowErrorText(text); });
    }
    name = QStringLiteral("English");
    LanguageFile english = LanguageFile::Read(folder, name, Texts());
    if (english.Loaded && english.CharsetValid) return english;
    // English.ini itself is missing or damaged: the texts built into the
    // program keep every caption and button readable.
    return BuiltInEnglish(Texts());
}

void TMainForm::UpdateInterface(const QString& requested) {
    QString name = requested;
    const LanguageFile file = ReadLanguage(name);
    ApplyFileErrorTexts();
    // Qt's dialogs (files, printing, colours) speak the same language; without
    // Qt's translation installed they stay English.
    if (!QtDialogTexts().Apply(name))
        std::fprintf(stderr, "Mivo: Qt's translation for %s is not installed; its dialogs stay English\n",
                     qPrintable(name));
    SetCheckedLang(name);
    CommonData.Language = name;
    DefaultData.Language = name;
    if (!file.FontName.isEmpty()) {
        QFont font = this->font();
        font.setFamily(file.FontName);
        setFont(font);
    }
    setWindowTitle(QStringLiteral("Mivo-CAM Viewer"));
    ApplyComponentTexts(file);
    CurrentLanguage() = file;
    if (Gallery) Gallery->ApplyTexts();
    ApplyResultsTexts(file);
    BtnLanguage_HintSet();
    LabLanguage_CaptionSet();
    DevCtrlTB_InfoSet(file);
    if (LargeView && ImageViewForm != nullptr) ImageViewForm->ImageViewForm_InfoSet();
}

void TMainForm::ApplyComponentTexts(const LanguageFile& file) {
    auto caption = [&](const QString& name) { return file.Text(name + QStringLiteral("->Caption")); };
    auto hint = [&](const QString& name) { return file.Text(name + QStringLiteral("->Hint")); };
    for (auto it = MenuItems.cbegin(); it != MenuItems.cend(); ++it) {
        if (it.value()->isSeparator()) continue;
        // These show the magnification and the active scale set.
        if (it.key() == QLatin1String("Mag_Show") || it.key() == QLatin1String("Scale_Show")) continue;
        it.value()->setText(caption(it.key()));
    }
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabText(i, caption(PageControl1->widget(i)->objectName()));
    // The main buttons show only their pictures; their captions name them
    // for assistive tools.
    for (QPushButton* button : MainButtons) button->setAccessibleName(caption(button->objectName()));
    for (auto it = ToolButtons.cbegin(); it != ToolButtons.cend(); ++it) it.value()->setToolTip(hint(it.key()));
    for (auto it = ToolControls.cbegin(); it != ToolControls.cend(); ++it) it.value()->setToolTip(hint(it.key()));
    // The large flip buttons and the return button take the hints of their
    // tool bar twins.
    const char* const flips[4] = {"VideoCtrlTB_RightOthers", "VideoCtrlTB_RightSelf", "VideoCtrlTB_LeftOthers",
                                  "VideoCtrlTB_LeftSelf"};
    for (int i = 0; i < 4; ++i) {
        FloatFlipButtons[i]->setToolTip(hint(QLatin1String(flips[i])));
        FloatFlipGrayPanels[i]->setToolTip(hint(QLatin1String(flips[i])));
    }
    // The camera component's player menu.
    for (QAction* item : VideoCameraDS1->PlayerMenu->actions())
        if (!item->isSeparator()) item->setText(caption(item->objectName()));
    ReturnToMainBtn->setToolTip(caption(QStringLiteral("NNormal_Screen")));
    ReturnToMainGrayPanel->setToolTip(caption(QStringLiteral("NNormal_Screen")));
}

void TMainForm::DevCtrlTB_InfoSet(const LanguageFile& file) {
    const TextRecord& texts = Texts().DeviceControlTBText;
    ToolButton(QStringLiteral("DevCtrl_Remote"))->setToolTip(texts[QStringLiteral("DevCtrl_Remote_EN")]);
    ToolButton(QStringLiteral("DevCtrl_AutoFocus"))->setToolTip(file.Text(QStringLiteral("DevCtrlPM_SingleAF->Caption")));
    ToolButton(QStringLiteral("DevCtrl_Light"))->setToolTip(texts[QStringLiteral("DevCtrl_Light_On")]);
    auto* light = static_cast<QScrollBar*>(ToolControls.value(QStringLiteral("DevCtrl_Light_Adjust")));
    light->setToolTip(texts[QStringLiteral("DevCtrl_Light_Adjust->Hint")] + QStringLiteral("(") +
                      QString::number(light->value()) + QStringLiteral(")"));
}

void TMainForm::BtnLanguage_HintSet() {
    for (int i = 0; i < 10; ++i) {
        const QString hint = Texts().ButtonHintData[QLatin1String(kButtonHintKeys[i])];
        MainButtons[i]->setToolTip(hint);
        MainButtonGrays[i]->setToolTip(hint);
    }
}

void TMainForm::LabLanguage_CaptionSet() {
    // A camera that is present but not yet connected is found too.
    DeviceStateLabel->setText(State.CameraConnected || State.DevicePresent ? Texts().LabelCaptionData[QStringLiteral("DeviceToFound_Lab")]
                                                    : Texts().LabelCaptionData[QStringLiteral("DeviceNotToFound_Lab")]);
}

}  // namespace mivo
