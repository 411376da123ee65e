#pragma once
// camtray's own reader of its settings file: sections of "name=value" lines.
// Unlike QSettings it keeps a value with commas as one string. Names of
// sections and values match without regard to case; of duplicate names the
// first wins. The reader never fails: what it cannot read it leaves out and
// describes in Problems(), each naming the file and the line.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace camtray {

inline constexpr qsizetype kMaxSettingsBytes = 64 * 1024;

struct IniValue {
    QString text;
    int line = 0;  // 1-based line in the file, 0 when not from a file
};

class IniData {
public:
    // Parses a file's bytes; `file` names it in the problems.
    static IniData Parse(const QByteArray& bytes, const QString& file);

    const IniValue* Find(const QString& section, const QString& name) const;
    void Set(const QString& section, const QString& name, const QString& text);
    void Remove(const QString& section, const QString& name);
    bool HasSection(const QString& section) const;
    QStringList Names(const QString& section) const;  // in lower case

    QString File() const { return file_; }
    const QStringList& Problems() const { return problems_; }
    void AddProblem(int line, const QString& what);

private:
    QString file_;
    QHash<QString, QHash<QString, IniValue>> sections_;  // keys in lower case
    QStringList problems_;
};

// A DWORD: decimal, or hexadecimal after "0x", from 0 to 0xFFFFFFFF.
// Anything else (signs, blanks inside, text, larger numbers) is no value.
std::optional<quint32> ParseDword(const QString& text);

}  // namespace camtray
