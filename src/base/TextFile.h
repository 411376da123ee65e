#pragma once
// Reading the program's small text files (settings, language, scale and
// camera id files) whole, with a size bound, and telling a file that is not
// text from one that is. UTF-8 (byte-order mark optional) and UTF-16 with a
// mark are text; anything that does not decode cleanly, or holds NUL
// characters, is not.
#include <QByteArray>
#include <QString>

namespace mivo {

// Our text files are a few kilobytes; anything far larger is not ours, and
// reading it would only hold up the start.
inline constexpr qint64 kMaxTextFileBytes = 4 * 1024 * 1024;

enum class TextFileStatus {
    Read,        // text holds the file's contents
    Missing,     // there is no such file
    Unreadable,  // it exists but cannot be opened or read (reason says why)
    TooLarge,    // over kMaxTextFileBytes
    NotText,     // its bytes are no text in any encoding we read
};

struct TextFileRead {
    TextFileStatus status = TextFileStatus::Missing;
    QString text;
    QString reason;  // for the statuses other than Read, in words for the user

    bool ok() const { return status == TextFileStatus::Read; }
    // Present, but what it holds cannot be used: a file to keep aside
    // rather than write over.
    bool damaged() const { return status != TextFileStatus::Read && status != TextFileStatus::Missing; }
};

enum class Decoding {
    Strict,   // bytes that are no text give NotText
    Lenient,  // what does not decode becomes U+FFFD (for files read only)
};

// Reads at most kMaxTextFileBytes (plus one, to tell a larger file) of path.
TextFileRead ReadTextFile(const QString& path, Decoding decoding = Decoding::Strict);

// Decodes bytes leniently: what does not decode becomes U+FFFD.
QString DecodeText(const QByteArray& bytes);

// Decodes bytes strictly: false when they are no text (see above). A UTF-16
// surrogate without its partner becomes U+FFFD, as DecodeText makes it.
bool DecodeStrictText(const QByteArray& bytes, QString* text);

}  // namespace mivo
