/*
 * Gives the picture file errors their texts. SetTexts stores the interface language's texts under
 * a mutex, and Text looks a key up there first, falling back to the built-in English table when
 * the key is missing or its text is empty. Both tables are function-local statics, built on first
 * use from any thread.
 */
#include "FileErrors.h"

#include <QStringList>

#include <mutex>

namespace mivo::file_errors {
namespace {

// English, for the texts no language file has given.
const QHash<QString, QString>& English() {
    static const QHash<QString, QString> texts{
        {kFileMissing, QStringLiteral("The file %1 does not exist.")},
        {kFileNotRead, QStringLiteral("The file %1 could not be read: %2")},
        {kFileTooLarge, QStringLiteral("The file %1 is too large to open: %2 bytes (at most %3 MB).")},
        {kPictureTooLarge, QStringLiteral("The picture %1 is too large to open: %2 x %3 pixels (at most %4 megapixels).")},
        {kPictureNoMemory, QStringLiteral("There is not enough memory to open the picture %1 (%2 x %3 pixels).")},
        {kNotBmpPicture, QStringLiteral("The file %1 is not a BMP picture.")},
        {kBmpKindUnreadable,
         QStringLiteral("The BMP picture %1 is of a kind that cannot be read (%2 bits per pixel, compression %3).")},
        {kNotJpegPicture, QStringLiteral("The file %1 is not a JPEG picture.")},
        {kPictureDamaged, QStringLiteral("The picture %1 is damaged.")},
        {kPictureNotSaved, QStringLiteral("The picture could not be saved as %1.")},
        {kPictureNotWritten, QStringLiteral("The picture could not be saved as %1: %2")},
    };
    return texts;
}

// The texts given by SetTexts, with the mutex that guards them while reader threads call Text.
struct Given {
    std::mutex mutex;
    QHash<QString, QString> texts;
};
Given& Current() {
    static Given given;
    return given;
}

}  // namespace

const QStringList& Keys() {
    static const QStringList keys{kFileMissing,    kFileNotRead,       kFileTooLarge,   kPictureTooLarge,
                                  kPictureNoMemory, kNotBmpPicture,    kBmpKindUnreadable, kNotJpegPicture,
                                  kPictureDamaged,  kPictureNotSaved,  kPictureNotWritten};
    return keys;
}

QString Text(const char* key) {
    const QString name = QLatin1String(key);
    {
        Given& g = Current();
        std::scoped_lock lock(g.mutex);
        // Copied out under the lock, so a SetTexts on another thread cannot change it while it is
        // checked; an empty text counts as not given.
        const QString text = g.texts.value(name);
        if (!text.isEmpty()) return text;
    }
    // No lock needed here: the English table is never changed after it is built.
    return English().value(name);
}

void SetTexts(const QHash<QString, QString>& texts) {
    Given& g = Current();
    std::scoped_lock lock(g.mutex);
    // Replaces all given texts at once; a key left out falls back to English again.
    g.texts = texts;
}

}  // namespace mivo::file_errors
