/*
 * Parses the settings file into a two-level hash of lower-cased section and value names, each
 * value keeping its text and its line. Every skipped line or refused file is collected as a
 * problem text naming the file. A whole-file fault stops parsing before any line is read;
 * otherwise each line is decoded and judged on its own. ParseDword is a separate number reader for
 * value texts.
 */
#include "TrayIni.h"

#include <QStringDecoder>

namespace camtray {

namespace {

QString Key(const QString& name) { return name.trimmed().toLower(); }

// A value written in double quotes keeps its blanks; the quotes go.
QString Unquote(const QString& text) {
    // Quotes are removed only when both ends have one, so a lone '"' or a value quoted on one side
    // stays as written.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.mid(1, text.size() - 2);
    return text;
}

// Files this reader refuses as a whole, with the reason, or an empty text.
QString WholeFileFault(const QByteArray& bytes) {
    // The checks run in this order, so a file that is too large is reported for its size whatever
    // it holds.
    if (bytes.size() > kMaxSettingsBytes)
        return QStringLiteral("larger than %1 bytes, not read").arg(kMaxSettingsBytes);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16 text, not read (save it as UTF-8)");
    if (bytes.contains('\0')) return QStringLiteral("binary data, not read");
    return {};
}

}  // namespace

IniData IniData::Parse(const QByteArray& bytes, const QString& file) {
    IniData data;
    data.file_ = file;
    if (const QString fault = WholeFileFault(bytes); !fault.isEmpty()) {
        data.AddProblem(0, fault);
        return data;
    }
    QByteArray text = bytes;
    // These three leading bytes are dropped before splitting, so they never stick to the first
    // line.
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);

    QString section;
    bool inSection = false;
    // Lines are split on '\n' only; the '\r' of a CRLF file goes with trimmed().
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // A fresh stateless decoder for each line keeps a bad line from affecting the next, and
        // lets hasError() speak for this line alone.
        QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString line = QString(decode(lines[i])).trimmed();
        if (decode.hasError()) {
            data.AddProblem(lineNo, QStringLiteral("not UTF-8 text, line ignored"));
            continue;
        }
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) {
                data.AddProblem(lineNo, QStringLiteral("section name without ']', line ignored"));
                continue;
            }
            // "[]" or "[ ]" gives a section with an empty name, which still counts as a section.
            section = line.mid(1, line.size() - 2).trimmed();
            inSection = true;
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives name "a" and value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            data.AddProblem(lineNo, QStringLiteral("no '=', line ignored"));
            continue;
        }
        const QString name = line.left(eq).trimmed();
        if (name.isEmpty()) {
            data.AddProblem(lineNo, QStringLiteral("no name before '=', line ignored"));
            continue;
        }
        if (!inSection) {
            data.AddProblem(lineNo, QStringLiteral("value outside any section, ignored"));
            continue;
        }
        QHash<QString, IniValue>& values = data.sections_[Key(section)];
        if (values.contains(Key(name))) {
            data.AddProblem(lineNo, QStringLiteral("\"%1\" given again, the first one is kept").arg(name));
            continue;
        }
        // The value is trimmed before unquoting, so outer blanks go while blanks inside the quotes
        // stay.
        values.insert(Key(name), IniValue{Unquote(line.mid(eq + 1).trimmed()), lineNo});
    }
    return data;
}

const IniValue* IniData::Find(const QString& section, const QString& name) const {
    const auto s = sections_.constFind(Key(section));
    if (s == sections_.constEnd()) return nullptr;
    const auto v = s->constFind(Key(name));
    // The returned pointer points into the hash and stays usable only until this IniData is
    // changed.
    return v == s->constEnd() ? nullptr : &*v;
}

void IniData::Set(const QString& section, const QString& name, const QString& text) {
    sections_[Key(section)].insert(Key(name), IniValue{text, 0});
}

void IniData::Remove(const QString& section, const QString& name) {
    const auto s = sections_.find(Key(section));
    if (s != sections_.end()) s->remove(Key(name));
}

bool IniData::HasSection(const QString& section) const { return sections_.contains(Key(section)); }

QStringList IniData::Names(const QString& section) const {
    // A missing section gives an empty list, and the names come in hash order, not file order.
    return sections_.value(Key(section)).keys();
}

void IniData::AddProblem(int line, const QString& what) {
    problems_ << (line > 0 ? QStringLiteral("%1:%2: %3").arg(file_).arg(line).arg(what)
                           : QStringLiteral("%1: %2").arg(file_, what));
}

std::optional<quint32> ParseDword(const QString& text) {
    QStringView digits = text;
    int base = 10;
    // A "0x" or "0X" prefix switches to base 16; "0x" alone leaves no digits and so no value.
    if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    }
    // More than 10 digits are refused before summing, so even ten hex digits fit in the 64-bit
    // total. That total is then checked against 0xFFFFFFFF: "4294967296" is refused, while
    // "0xffffffff" gives 4294967295.
    if (digits.isEmpty() || digits.size() > 10) return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        const int d = base == 16 && c.isLetter() ? (c.toLower().unicode() - u'a' + 10)
                      : c >= u'0' && c <= u'9'   ? c.unicode() - u'0'
                                                 : 99;
        if (d >= base) return std::nullopt;
        value = value * base + d;
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<quint32>(value);
}

}  // namespace camtray
