#include "IniFile.h"

#include "AtomicFile.h"
#include "FileErrors.h"

namespace mivo {

namespace {
// Sections with fewer keys are searched in order: an index for each of
// thousands of one-key sections would cost more than it saves.
constexpr size_t kIndexFrom = 8;

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A name as the indexes hold it: each character folded on its own, as a
// comparison that ignores case folds it (never "ß" to "ss", as the folding of
// whole strings may).
QString Folded(const QString& name) {
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            folded += QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(c, name.at(i + 1))));
            ++i;
        } else {
            folded += c.toCaseFolded();
        }
    }
    return folded;
}
}  // namespace

QString IniFile::DecodeText(const QByteArray& bytes) { return mivo::DecodeText(bytes); }

bool IniFile::Load(const QString& path, TextFileRead* result) {
    sections_.clear();
    sectionIndex_.clear();
    TextFileRead read = ReadTextFile(path);
    if (read.ok()) Parse(read.text);
    const bool ok = read.ok();
    if (result) {
        read.text.clear();
        *result = std::move(read);
    }
    return ok;
}

void IniFile::Parse(const QString& text) {
    sections_.clear();
    sectionIndex_.clear();
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString raw : lines) {
        // Every carriage return of the line's end (CRLF, and CR CR LF as some
        // editors leave it): a value must not keep one, or it would change
        // each time the file is written and read again.
        while (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        // Blanks at the end of a line belong to its value: a folder's name
        // may end in one.
        qsizetype start = 0;
        while (start < raw.size() && raw.at(start).isSpace()) ++start;
        const QString line = raw.mid(start);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0) continue;
            current = &SectionFor(line.mid(1, close - 1).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || current == nullptr) continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1);
        qsizetype lead = 0;
        while (lead < value.size() && value.at(lead).isSpace()) ++lead;
        value.remove(0, lead);
        bool added = false;
        Entry& entry = EntryFor(*current, key, &added);
        if (added) entry.value = value;  // the first occurrence wins, as on read
    }
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    const auto it = sectionIndex_.constFind(Folded(name));
    return it == sectionIndex_.cend() ? nullptr : &sections_[it.value()];
}

IniFile::Section& IniFile::SectionFor(const QString& name) {
    const QString folded = Folded(name);
    const auto it = sectionIndex_.constFind(folded);
    if (it != sectionIndex_.cend()) return sections_[it.value()];
    sectionIndex_.insert(folded, sections_.size());
    sections_.push_back({name, {}, {}});
    return sections_.back();
}

std::ptrdiff_t IniFile::Position(const Section& s, const QString& key) {
    if (s.index.isEmpty()) {
        for (size_t i = 0; i < s.entries.size(); ++i)
            if (SameName(s.entries[i].key, key)) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    const auto it = s.index.constFind(Folded(key));
    return it == s.index.cend() ? -1 : static_cast<std::ptrdiff_t>(it.value());
}

IniFile::Entry& IniFile::EntryFor(Section& s, const QString& key, bool* added) {
    const std::ptrdiff_t at = Position(s, key);
    if (added) *added = at < 0;
    if (at >= 0) return s.entries[static_cast<size_t>(at)];
    s.entries.push_back({key, {}});
    if (!s.index.isEmpty()) {
        s.index.insert(Folded(key), s.entries.size() - 1);
    } else if (s.entries.size() >= kIndexFrom) {
        for (size_t i = 0; i < s.entries.size(); ++i) s.index.insert(Folded(s.entries[i].key), i);
    }
    return s.entries.back();
}

const IniFile::Entry* IniFile::FindEntry(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return nullptr;
    const std::ptrdiff_t at = Position(*s, key);
    return at < 0 ? nullptr : &s->entries[static_cast<size_t>(at)];
}

bool IniFile::HasSection(const QString& section) const { return FindSection(section) != nullptr; }

bool IniFile::HasKey(const QString& section, const QString& key) const {
    return FindEntry(section, key) != nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const Entry* e = FindEntry(section, key);
    return e ? e->value : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const Entry* e = FindEntry(section, key);
    if (e == nullptr) return def;
    bool ok = false;
    const int v = e->value.toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    EntryFor(SectionFor(section), key).value = value;
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::Sections() const {
    QStringList names;
    for (const Section& s : sections_) names << s.name;
    return names;
}

QStringList IniFile::Keys(const QString& section) const {
    QStringList keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries) keys << e.key;
    return keys;
}

QString IniFile::ToText() const {
    QString text;
    qsizetype size = 0;
    for (const Section& s : sections_) {
        size += s.name.size() + 4;
        for (const Entry& e : s.entries) size += e.key.size() + e.value.size() + 2;
    }
    text.reserve(size);
    for (const Section& s : sections_) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry& e : s.entries) text += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

bool IniFile::Save(const QString& path, QString* error) const {
    using file_errors::Fail;
    using file_errors::Shown;
    // Only a file written whole replaces the old one: a full disk leaves the
    // old settings as they were.
    AtomicFile file(path);
    const QByteArray bytes = ToText().toUtf8();
    if (!file.Open() || !file.Write(bytes.constData(), bytes.size()) || !file.Commit())
        return Fail(error, QStringLiteral("Cannot write \"%1\": %2").arg(Shown(path), file.ErrorString()));
    return true;
}

}  // namespace mivo
