#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace mivo {

namespace {

// UTF-16 text may hold a surrogate without its partner, which no UTF-8 file
// can hold; it becomes U+FFFD, as a malformed UTF-8 sequence does when read
// leniently.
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

TextFileRead Failed(TextFileStatus status, QString reason) {
    TextFileRead result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return WithoutLoneSurrogates(decoder.decode(bytes.mid(2)));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

bool DecodeStrictText(const QByteArray& bytes, QString* text) {
    QString decoded;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // A UTF-16 file cut off in the middle of a character is damaged.
        if (bytes.size() % 2 != 0) return false;
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        decoded = WithoutLoneSurrogates(decoder.decode(bytes.mid(2)));
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        decoded = decoder.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
        if (decoder.hasError()) return false;
    }
    if (decoded.contains(QChar(0))) return false;
    *text = std::move(decoded);
    return true;
}

TextFileRead ReadTextFile(const QString& path, Decoding decoding) {
    QFile file(path);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return Failed(TextFileStatus::Missing, QStringLiteral("the file does not exist"));
    if (QFileInfo(path).isDir()) return Failed(TextFileStatus::Unreadable, QStringLiteral("it is a folder"));
    if (!file.open(QIODevice::ReadOnly)) return Failed(TextFileStatus::Unreadable, file.errorString());
    // One byte more than allowed tells a larger file, even one whose size the
    // system does not report (a device, a pipe).
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return Failed(TextFileStatus::Unreadable, file.errorString());
    if (bytes.size() > kMaxTextFileBytes)
        return Failed(TextFileStatus::TooLarge, QStringLiteral("it is larger than %1 MiB").arg(kMaxTextFileBytes >> 20));
    TextFileRead result;
    if (decoding == Decoding::Lenient)
        result.text = DecodeText(bytes);
    else if (!DecodeStrictText(bytes, &result.text))
        return Failed(TextFileStatus::NotText, QStringLiteral("it holds no readable text"));
    result.status = TextFileStatus::Read;
    return result;
}

}  // namespace mivo
