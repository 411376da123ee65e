/*
 * Keeps unsaved pictures as BMP files in a recovery folder under the user data folder and lists
 * them again, newest first. It also merges candidate recording folders and formats a report of
 * mended recordings. The picture writer creates the folder first and picks a file name not yet
 * taken.
 */
#include "RecoveryFiles.h"

#include "PictureFiles.h"

#include <QDir>
#include <QFileInfo>

namespace mivo {

QString RecoveryFolder(const QString& userDataFolder) {
    return QDir::cleanPath(userDataFolder + QStringLiteral("/Recovery"));
}

QString KeepUnsavedPicture(const QString& folder, const QImage& picture, const QDateTime& when, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Cannot create \"%1\"").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    const QString stem = folder + QStringLiteral("/Unsaved picture ") + when.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString path = stem + QStringLiteral(".bmp");
    // Never over a picture kept before.
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QStringLiteral(" (%1).bmp").arg(n);
    if (!SaveBmpFile(path, picture, error)) return {};
    return path;
}

QStringList KeptPictures(const QString& folder) {
    // QDir::Time sorts by modification time, newest first.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Time);
    QStringList out;
    for (const QFileInfo& f : files) out << f.filePath();
    return out;
}

QStringList RecordingFolders(const QStringList& candidates) {
    QStringList out;
    for (const QString& folder : candidates) {
        if (folder.isEmpty()) continue;
        const QString clean = QDir::cleanPath(folder);
        // Folders are compared after cleaning, so "a/b/" and "a//b" count as the same folder.
        if (!out.contains(clean)) out << clean;
    }
    return out;
}

QString DescribeRecoveredRecordings(const std::vector<RecoveredRecording>& mended) {
    QStringList lines;
    for (const RecoveredRecording& r : mended)
        lines << QStringLiteral("%1 (%2 s)").arg(QDir::toNativeSeparators(r.File), QString::number(r.Seconds, 'f', 1));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace mivo
