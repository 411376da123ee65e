#pragma once
// The interface texts read from a language file: fixed records of keys, plus
// every other key of the file for the component captions and hints.
#include <QHash>
#include <QString>
#include <QStringList>

namespace mivo {

class IniFile;

// One record: a fixed list of keys, each filled from the language file.
class TextRecord {
public:
    explicit TextRecord(QStringList keys) : keys_(std::move(keys)) {}
    const QStringList& Keys() const { return keys_; }
    // The text of a key; empty when the file had no such key.
    QString operator[](const QString& key) const { return texts_.value(key); }
    void Fill(const IniFile& ini, const QString& section);
    void Clear() { texts_.clear(); }

private:
    QStringList keys_;
    QHash<QString, QString> texts_;
};

struct TextRecords {
    TextRecord ButtonHintData;
    TextRecord MessgeBoxData;
    TextRecord AboutDialogData;
    TextRecord CompressDialogData;
    TextRecord LineDialogData;
    TextRecord RulerScaleDialogData;
    TextRecord ShowDrawInfoDialogData;
    TextRecord NewScaleNameDialogData;
    TextRecord PathDialogData;
    TextRecord DialogButtonData;
    TextRecord LabelCaptionData;
    TextRecord CalibrateDialogData;
    TextRecord DeviceControlTBText;

    TextRecords();
    void Fill(const IniFile& ini, const QString& section);
    void Clear();
};

// A language file as loaded: the font settings, the records and all keys.
struct LanguageFile {
    bool Loaded = false;
    bool CharsetValid = false;
    int Charset = 0;
    QString FontName;
    QHash<QString, QString> All;  // key -> text, for component captions and hints

    // Reads "<langFolder>/<name>.ini", section [name]. Loaded is false when the
    // file is missing or has no section of that name.
    static LanguageFile Read(const QString& langFolder, const QString& name, TextRecords& records);
    QString Text(const QString& key) const { return All.value(key); }
};

}  // namespace mivo
