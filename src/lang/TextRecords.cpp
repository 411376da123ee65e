/*
 * Builds the interface texts of one language from its ini section: every key of the section goes
 * into LanguageFile::All, and the fixed key lists of the thirteen records are filled from the same
 * section. Before that, keys the section lacks are copied from the built-in English text, which is
 * parsed once; font keys are not copied. Read loads a language file from disk, BuiltInEnglish uses
 * the built-in text, and both end in FromIni, which refills every record through
 * TextRecords::Fill.
 */
#include "TextRecords.h"

#include "BuiltInEnglish.h"
#include "IniFile.h"
#include "TextFile.h"

namespace mivo {

// Clearing first drops the texts of a previously filled language; a key absent from the section is
// stored with the empty default, so operator[] gives an empty string for it either way.
void TextRecord::Fill(const IniFile& ini, const QString& section) {
    texts_.clear();
    for (const QString& key : keys_) texts_.insert(key, ini.ReadString(section, key, QString()));
}

// Each record gets its fixed key list here; the keys are looked up verbatim in the section,
// including ones such as "DevCtrl_Light_Adjust->Hint", so a key spelt differently in a file is not
// found under this name.
TextRecords::TextRecords()
    : ButtonHintData({"Connect_Btn", "DisConnect_Btn", "CaptureImage_Btn", "SaveImage_Btn",
                      "EditorImage_Btn", "EditorImageExit_Btn", "DelViewVideo_Btn", "RecordVideo_Btn",
                      "RecordStopVideo_Btn", "PlayVideo_Btn", "StopPlayVideo_Btn", "ImageProcess_Btn",
                      "ImageProcessExit_Btn", "PrinterImage_Btn", "Exit_Btn"}),
      MessgeBoxData({"WhetherSaveImage_MsgBox", "WhetherDeleteImage_MsgBox", "WhetherExitMivo_MsgBox",
                     "WhetherModifyImage", "AttentionTitle_MsgBox", "ErrorTitle_MsgBox",
                     "ConnectSuccess_MsgBox", "ConnectFailed_MsgBox", "CannotRecordVideo_MsgBox",
                     "CannotPlayVideo_MsgBox", "CannotSnapShot_MsgBox", "NoSupportVMR_MsgBox",
                     "CannotStartVideo_MsgBox", "KeyInHorizontalValue_MsgBox", "DiskNearlyFull_MsgBox",
                     "RecordingBroken_MsgBox", "RecordingNotFinished_MsgBox", "RecordingLost_MsgBox",
                     "RecordingNotRepaired_MsgBox", "SnapshotButtonNoAccess_MsgBox",
                     "PasteTooLarge_MsgBox", "RecordingsRecovered_MsgBox", "PictureRecovered_MsgBox",
                     "FileMissing_MsgBox", "FileNotRead_MsgBox", "FileTooLarge_MsgBox",
                     "PictureTooLarge_MsgBox", "PictureNoMemory_MsgBox", "NotBmpPicture_MsgBox",
                     "BmpKindUnreadable_MsgBox", "NotJpegPicture_MsgBox", "PictureDamaged_MsgBox",
                     "PictureNotSaved_MsgBox", "PictureNotWritten_MsgBox", "DeleteFailed_MsgBox",
                     "PrintFailed_MsgBox", "PrintToFileFailed_MsgBox", "NoWebBrowser_MsgBox"}),
      AboutDialogData({"AboutTitle_Dlg"}),
      CompressDialogData({"CompressTitle_Dlg", "CompressOptionInfo_Dlg", "CompressSettingsTitle_Dlg",
                          "CompressQuality_Dlg", "CompressBitRate_Dlg", "CompressKeyFrames_Dlg"}),
      LineDialogData({"LineTitle_Dlg", "LineOptionInfo_Dlg"}),
      RulerScaleDialogData(
          {"SetRulerDlg_rsDlg", "WindowRulerFile_GB_rsDlg", "NewBtn_rsDlg", "SaveBtn_rsDlg",
           "DeleteBtn_rsDlg", "RenameBtn_rsDlg", "RulerColorBtn_rsDlg", "SemiAutomaticBtn_rsDlg",
           "Horizontal_ST_rsDlg", "Vertical_ST_rsDlg", "RulerRatio_RG_rsDlg", "HorizontalPos_RG_rsDlg",
           "VerticalPos_RG_rsDlg", "HorizontalOrigin_RG_rsDlg", "VerticalOrigin_RG_rsDlg",
           "PosNone_rsDlg", "PosTop_rsDlg", "PosBottom_rsDlg", "PosLeft_rsDlg", "PosRight_rsDlg",
           "PosCenter_rsDlg", "DefaultValue_CB_rsDlg", "LockRatio_rsDlg", "DisplayMag_CB_rsDlg",
           "SettingMonitorDimension_GB_rsDlg", "AutoDetect_RB_rsDlg", "ManualAdjust_RB_rsDlg",
           "MagnificationDisplayMode_RG_rsDlg", "ModeScreen_rsDlg", "ModePrinting_rsDlg",
           "ModeBoth_rsDlg"}),
      ShowDrawInfoDialogData({"ShowMeasureInfoDlg_sdiDlg", "LineInfo_GB_sdiDlg",
                              "SquareRectInfo_GB_sdiDlg", "CircleEllipseInfo_GB_sdiDlg",
                              "OptionSeting_GB_sdiDlg", "ValueNone_sdiDlg", "ValueLength_sdiDlg",
                              "ValuePerimeter_sdiDlg", "ValueArea_sdiDlg", "ValueCircumference_sdiDlg",
                              "ValueRadius_sdiDlg", "ValueDiameter_sdiDlg", "Precision_ST_sdiDlg",
                              "ChoiceColor_Btn_sdiDlg", "DisplayUnit_CB_sdiDlg"}),
      NewScaleNameDialogData({"NewScaleNameInfoDlg_nsnDlg", "PleaseNewName_GB_nsnDlg"}),
      PathDialogData({"PathTitle_Dlg", "PathOptionInfo_Dlg"}),
      DialogButtonData({"OKBtn_Dlg", "CancelBtn_Dlg"}),
      LabelCaptionData({"DeviceToFound_Lab", "DeviceNotToFound_Lab", "CalibratedAt_Lab", "CameraStalled_Lab",
                        "CameraStopped_Lab"}),
      CalibrateDialogData({"CalibrationTittle_Dlg_CW", "Lab_Lenght_CW", "Lab_MoveDistance_CW",
                           "CB_DisplayScale_CW", "Btn_QuitDlg_CW", "RG_FixedAxisTittle_CW",
                           "RG_NoneAxis_CW", "RG_HorizontalAxis_CW", "RG_VerticalAxis_CW"}),
      DeviceControlTBText({"DevCtrl_Remote_EN", "DevCtrl_Remote_DIS", "DevCtrl_EN_AutoFocus",
                           "DevCtrl_DIS_AutoFocus", "DevCtrl_Light_On", "DevCtrl_Light_Off",
                           "DevCtrl_Light_Adjust->Hint"}) {}

// Lists every record once so that Fill and Clear visit the same thirteen members; a record added
// to TextRecords but not here is never filled or cleared.
#define MIVO_EACH_RECORD(X)                                                                    \
    X(ButtonHintData) X(MessgeBoxData) X(AboutDialogData) X(CompressDialogData) X(LineDialogData) \
    X(RulerScaleDialogData) X(ShowDrawInfoDialogData) X(NewScaleNameDialogData) X(PathDialogData) \
    X(DialogButtonData) X(LabelCaptionData) X(CalibrateDialogData) X(DeviceControlTBText)

void TextRecords::Fill(const IniFile& ini, const QString& section) {
#define MIVO_FILL(r) r.Fill(ini, section);
    MIVO_EACH_RECORD(MIVO_FILL)
#undef MIVO_FILL
}

void TextRecords::Clear() {
#define MIVO_CLEAR(r) r.Clear();
    MIVO_EACH_RECORD(MIVO_CLEAR)
#undef MIVO_CLEAR
}

namespace {

// Section name of the built-in English text, and the name FromIni is given for it.
const QString kEnglish = QStringLiteral("English");

// The lambda runs on the first call only; later calls return the same parsed object.
const IniFile& BuiltInEnglishIni() {
    static const IniFile ini = [] {
        IniFile parsed;
        parsed.Parse(DecodeText(BuiltInEnglishBytes()));
        return parsed;
    }();
    return ini;
}

// Fills every key of the built-in English that section lacks; the font keys
// stay as the file has them.
void AddMissingEnglish(IniFile& ini, const QString& section) {
    const IniFile& english = BuiltInEnglishIni();
    for (const QString& key : english.Keys(kEnglish)) {
        // Font keys are skipped so a language takes no English font name or charset; keys the
        // section already has are kept as they are.
        if (key.startsWith(QStringLiteral("Font->"), Qt::CaseInsensitive) || ini.HasKey(section, key)) continue;
        ini.WriteString(section, key, english.ReadString(kEnglish, key));
    }
}

LanguageFile FromIni(IniFile& ini, const QString& name, TextRecords& records) {
    LanguageFile file;
    file.Loaded = true;
    bool ok = false;
    // Parsed as a decimal integer: a missing or non-numeric value gives toInt's 0 with
    // CharsetValid false, e.g. "134" gives 134 and valid, while "0x86" fails in base 10.
    file.Charset = ini.ReadString(name, QStringLiteral("Font->Charset")).toInt(&ok, 10);
    file.CharsetValid = ok;
    file.FontName = ini.ReadString(name, QStringLiteral("Font->Name"));
    // Merging before All and the records are filled means both see the English text for each key
    // the section lacks.
    AddMissingEnglish(ini, name);
    for (const QString& key : ini.Keys(name)) file.All.insert(key, ini.ReadString(name, key));
    records.Fill(ini, name);
    return file;
}

}  // namespace

// Keys the file lacks take their built-in English texts.
LanguageFile LanguageFile::Read(const QString& langFolder, const QString& name, TextRecords& records) {
    IniFile ini;
    // A missing or unreadable file, or one without a section named after the language, yields a
    // default LanguageFile with Loaded false and leaves the records untouched, so they keep
    // whatever texts were filled before.
    if (!ini.Load(langFolder + QLatin1Char('/') + name + QStringLiteral(".ini")) || !ini.HasSection(name))
        return {};
    return FromIni(ini, name, records);
}

LanguageFile BuiltInEnglish(TextRecords& records) {
    // Copies the cached ini because FromIni writes into the one it is given; the shared parsed
    // copy stays unchanged, and here AddMissingEnglish finds every English key already present.
    IniFile ini = BuiltInEnglishIni();
    return FromIni(ini, kEnglish, records);
}

}  // namespace mivo
