#pragma once
// A small INI reader and writer that keeps sections and keys in the order they
// were first written. Reads UTF-8 (with or without a byte-order mark) and UTF-16
// with a byte-order mark; always writes UTF-8. Saving goes through a temporary
// file in the same folder that is renamed over the old one only once every
// byte is written, so a crash or a full disk never leaves a truncated file.
// Reading, looking up and writing take time in proportion to the file: names
// are found through indexes, never by walking every section.
#include "TextFile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

namespace mivo {

class IniFile {
public:
    // Reads the file; false (and an empty object) when it is missing,
    // unreadable, too large or no text. *result (when given) says which.
    bool Load(const QString& path, TextFileRead* result = nullptr);
    // Parses text already in memory (used for files read some other way and by tests).
    void Parse(const QString& text);
    static QString DecodeText(const QByteArray& bytes);

    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
    // Any integer text counts; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // True for any non-zero integer, false for zero, the default for anything else.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteBool(const QString& section, const QString& key, bool value);

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    QString ToText() const;
    // Writes atomically; on failure returns false and fills error (when given).
    bool Save(const QString& path, QString* error = nullptr) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    // Names are compared without regard to case: the indexes hold them case-folded.
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, size_t> index;  // folded key -> position in entries; empty for a few keys
    };
    const Section* FindSection(const QString& name) const;
    Section& SectionFor(const QString& name);
    const Entry* FindEntry(const QString& section, const QString& key) const;
    // Where key is in s.entries; -1 when missing.
    static std::ptrdiff_t Position(const Section& s, const QString& key);
    // The entry of key in s, added (with an empty value) when missing.
    static Entry& EntryFor(Section& s, const QString& key, bool* added = nullptr);

    std::vector<Section> sections_;
    QHash<QString, size_t> sectionIndex_;  // folded name -> position in sections_
};

}  // namespace mivo
