#include "IniFile.h"

#include "FileErrors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace mivo {

namespace {
// Settings and language files are small; anything far larger is not ours.
constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// UTF-16 text may hold a surrogate without its partner, which no UTF-8 file can
// hold: it would be written as something else and read back as another name or
// value. It becomes U+FFFD, as a malformed UTF-8 sequence does.
QString WithoutLoneSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}
}  // namespace

QString IniFile::DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        return WithoutLoneSurrogates(decoder.decode(bytes.mid(2)));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

bool IniFile::Load(const QString& path) {
    sections_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > kMaxIniBytes) return false;
    Parse(DecodeText(file.read(kMaxIniBytes)));
    return true;
}

void IniFile::Parse(const QString& text) {
    sections_.clear();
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
        bool found = false;
        for (Entry& e : current->entries) {
            if (SameName(e.key, key)) {  // the first occurrence wins, as on read
                found = true;
                break;
            }
        }
        if (!found) current->entries.push_back({key, value});
    }
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    for (const Section& s : sections_)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

IniFile::Section& IniFile::SectionFor(const QString& name) {
    for (Section& s : sections_)
        if (SameName(s.name, name)) return s;
    sections_.push_back({name, {}});
    return sections_.back();
}

const IniFile::Entry* IniFile::FindEntry(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return nullptr;
    for (const Entry& e : s->entries)
        if (SameName(e.key, key)) return &e;
    return nullptr;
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
    Section& s = SectionFor(section);
    for (Entry& e : s.entries) {
        if (SameName(e.key, key)) {
            e.value = value;
            return;
        }
    }
    s.entries.push_back({key, value});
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("Cannot write \"%1\": %2").arg(Shown(path), file.errorString()));
    const QByteArray bytes = ToText().toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Fail(error, QStringLiteral("Cannot write \"%1\": %2").arg(Shown(path), file.errorString()));
    return true;
}

}  // namespace mivo
