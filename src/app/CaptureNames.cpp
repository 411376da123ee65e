/*
 * Works out file names for captured pictures and recordings. PlanPictureSave builds both BMP and
 * JPG names for one time stamp, picks the type from the active list tab, and names measured
 * pictures by their spans. ResolveSaveChoice then turns the user's dialog choice into a final
 * path, redirecting a file aimed at the other type's folder. FreeFileName appends _2, _3 and so on
 * until the given existence check finds no file.
 */
#include "CaptureNames.h"

#include <QFileInfo>

namespace mivo {
namespace {

// The highest suffix number tried; beyond it FreeFileName gives an empty name.
constexpr int kMaxNameNumber = 100'000;

QString InFolder(const QString& folder, const QString& fileName) {
    // An empty folder gives the bare name, and a folder ending in '/' gets no second slash.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

// Position of the extension's dot in the last path element, or -1.
qsizetype ExtensionDot(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash, as in "a.b/c", belongs to a folder, so the result is -1.
    return dot > slash ? dot : -1;
}

// The extension with its dot, in upper case; empty when there is none.
QString UpperExtension(const QString& path) {
    const qsizetype dot = ExtensionDot(path);
    return dot < 0 ? QString() : path.mid(dot).toUpper();
}

PictureNames NamesFor(PictureType type, const QString& folder, const QDateTime& stamp,
                      const std::optional<ScaleSpans>& measurement) {
    const QString extension = type == PictureType::Bmp ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
    PictureNames names;
    if (measurement) {
        // A measured picture is named by its spans and the short stamp, and gets no automatic file
        // name.
        names.DialogDefault = MeasureSuffix(*measurement) + ShortStamp(stamp);
    } else {
        // An unmeasured picture gets the type prefix plus the fourteen-digit long stamp.
        names.DialogDefault =
            (type == PictureType::Bmp ? QStringLiteral("Bmp_") : QStringLiteral("Jpg_")) + LongStamp(stamp);
        names.Automatic = InFolder(folder, names.DialogDefault + extension);
    }
    // Redirect is set in both cases; it is the name used when the chosen path lands in the other
    // type's folder.
    names.Redirect = InFolder(folder, names.DialogDefault + extension);
    return names;
}

}  // namespace

QString LongStamp(const QDateTime& stamp) { return stamp.toString(QStringLiteral("yyyyMMddHHmmss")); }

QString ShortStamp(const QDateTime& stamp) { return stamp.toString(QStringLiteral("yyMMddHHmmss")); }

QString MeasureSuffix(const ScaleSpans& spans) {
    // Vertical_hmm 300 and Horizontal_hmm 400 give "v300h400_".
    return QStringLiteral("v%1h%2_").arg(spans.Vertical_hmm).arg(spans.Horizontal_hmm);
}

PictureType PictureTypeForTab(ListKind tab) { return tab == kListBmp ? PictureType::Bmp : PictureType::Jpg; }

PictureSavePlan PlanPictureSave(ListKind activeTab, const ListPaths& listFolders, const QDateTime& stamp,
                                const std::optional<ScaleSpans>& measurement) {
    PictureSavePlan plan;
    plan.Bmp = NamesFor(PictureType::Bmp, listFolders[kListBmp], stamp, measurement);
    plan.Jpg = NamesFor(PictureType::Jpg, listFolders[kListJpg], stamp, measurement);
    plan.Type = PictureTypeForTab(activeTab);
    const PictureNames& chosen = plan.Type == PictureType::Bmp ? plan.Bmp : plan.Jpg;
    plan.InitialFolder = listFolders[plan.Type == PictureType::Bmp ? kListBmp : kListJpg];
    plan.DialogDefault = chosen.DialogDefault;
    plan.Automatic = chosen.Automatic;
    // The JPG tab is shown first only when saving from the video list without a measurement.
    plan.ShowJpgTabFirst = activeTab == kListAvi && !measurement;
    return plan;
}

bool FileExistsOnDisk(const QString& path) { return QFileInfo::exists(path); }

QString FreeFileName(const QString& path, const FileExists& exists) {
    if (!exists(path)) return path;
    const qsizetype dot = ExtensionDot(path);
    const QString stem = dot < 0 ? path : path.left(dot);
    const QString extension = dot < 0 ? QString() : path.mid(dot);
    // If "a.jpg" is taken, the loop tries "a_2.jpg", "a_3.jpg" and so on, up to "a_100000.jpg".
    for (int n = 2; n <= kMaxNameNumber; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + extension;
        if (!exists(candidate)) return candidate;
    }
    // When every number is taken the result is empty, and ResolveSaveChoice turns that into no
    // target.
    return {};
}

QString AutomaticPictureFile(const PictureSavePlan& plan, const FileExists& exists) {
    return plan.Automatic.isEmpty() ? QString() : FreeFileName(plan.Automatic, exists);
}

std::optional<PictureSaveTarget> ResolveSaveChoice(const QString& chosen, const PictureSavePlan& plan,
                                                   const FileExists& exists) {
    const QString extension = UpperExtension(chosen);
    PictureSaveTarget target;
    QString otherFolder;
    const PictureNames* names = nullptr;
    // The extension is compared in upper case, so ".jpg" and ".JPG" both match; any other
    // extension gives no target.
    if (extension == QLatin1String(".JPG")) {
        target.Type = PictureType::Jpg;
        otherFolder = QStringLiteral("DATA/Image/Bmp");
        names = &plan.Jpg;
    } else if (extension == QLatin1String(".BMP")) {
        target.Type = PictureType::Bmp;
        otherFolder = QStringLiteral("DATA/Image/Jpg");
        names = &plan.Bmp;
    } else {
        return std::nullopt;
    }
    // A JPG chosen inside the BMP folder, or the reverse, is saved under the plan's name in its
    // own type's folder, numbered if taken.
    target.Redirected = chosen.contains(otherFolder, Qt::CaseSensitive);
    // Otherwise the chosen path is used as it is, even when a file already exists there.
    target.Path = target.Redirected ? FreeFileName(names->Redirect, exists) : chosen;
    if (target.Path.isEmpty()) return std::nullopt;
    return target;
}

QString RecordingBaseName(const QDateTime& stamp) { return QStringLiteral("Video_") + LongStamp(stamp); }

QString AutomaticRecordingFile(const QString& aviFolder, const QDateTime& stamp, const FileExists& exists) {
    // A recording is named "Video_" plus the long stamp plus ".avi", numbered if that name is
    // taken.
    return FreeFileName(InFolder(aviFolder, RecordingBaseName(stamp) + QStringLiteral(".avi")), exists);
}

QString OpenPictureFolder(PictureType type, const QString& userDataFolder) {
    // No separator is added, so the data folder is joined exactly as given.
    return userDataFolder +
           (type == PictureType::Bmp ? QStringLiteral("DATA/Image/Bmp/") : QStringLiteral("DATA/Image/Jpg/"));
}

QString OpenVideoFolder(const QString& userDataFolder) { return userDataFolder + QStringLiteral("DATA/Video"); }

}  // namespace mivo
