#pragma once
// Names of capture files: snapshots, measured pictures and recordings (no widgets).
//
// Pure functions of their inputs: the three list folders (CurrentListPath), one
// time stamp taken per save or recording start, the active gallery tab and, for
// a measurement save, the active scale set's spans. Whether a file exists is
// asked through a predicate, so the rules are tested without a disk.
//
// Names that the program makes up (automatic snapshot and recording names, the
// redirect names) never replace an existing file: when the name is taken,
// "_2", "_3" ... go before the extension. Two automatic snapshots within one
// second therefore get two files. A name the user chose in the save dialog is
// used as chosen (the dialog has asked before overwriting).
#include "Globalvar.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace mivo {

// "yyyyMMddHHmmss": 14 digits, hours 00-23.
QString LongStamp(const QDateTime& stamp);
// "yyMMddHHmmss": 12 digits, two-digit year.
QString ShortStamp(const QDateTime& stamp);

// The active scale set's spans, in hundredths of a millimetre.
struct ScaleSpans {
    int Vertical_hmm = 0;
    int Horizontal_hmm = 0;
};
// "v" + vertical + "h" + horizontal + "_", e.g. "v1200h1600_".
QString MeasureSuffix(const ScaleSpans& spans);

// The picture file kinds; the numbers are the save dialog's file types.
enum class PictureType { Bmp = 1, Jpg = 2 };

// The BMP tab saves BMP; the JPG and AVI tabs save JPEG.
PictureType PictureTypeForTab(ListKind tab);

// The names of one kind of picture for one save.
struct PictureNames {
    QString Automatic;      // full path; empty for a measurement save (always a dialog)
    QString DialogDefault;  // file name proposed by the dialog, without folder or extension
    QString Redirect;       // full path used when the dialog's choice is redirected
};

// Everything the save routine needs before it writes or shows the dialog.
struct PictureSavePlan {
    PictureNames Bmp;
    PictureNames Jpg;
    PictureType Type = PictureType::Jpg;  // the dialog's initial file type; the automatic mode's kind
    QString InitialFolder;                // the dialog's initial folder: list folder of Type
    QString DialogDefault;                // the dialog's default file name (of Type)
    QString Automatic;                    // the automatic name of Type (empty for a measurement save)
    bool ShowJpgTabFirst = false;         // AVI tab, ordinary save: make the JPG tab active and list it first
};

// Builds the names of one save. `listFolders` is CurrentListPath; `measurement`
// is set for a save of a measured picture.
PictureSavePlan PlanPictureSave(ListKind activeTab, const ListPaths& listFolders, const QDateTime& stamp,
                                const std::optional<ScaleSpans>& measurement);

using FileExists = std::function<bool(const QString& path)>;
// The real disk.
bool FileExistsOnDisk(const QString& path);

// `path` when no file of that name exists, else the first free of
// name_2.ext, name_3.ext, ... (the number goes before the extension). Returns
// an empty text only if a hundred thousand names are all taken.
QString FreeFileName(const QString& path, const FileExists& exists);

// The file an automatic snapshot is written to: the plan's automatic name,
// made free. Empty for a measurement save, which has no automatic mode.
QString AutomaticPictureFile(const PictureSavePlan& plan, const FileExists& exists);

// Where a name chosen in the save dialog is written.
struct PictureSaveTarget {
    PictureType Type = PictureType::Jpg;
    QString Path;
    bool Redirected = false;  // Path is the redirect name, not the chosen one
};

// The dialog's result rule. The extension of `chosen`, in upper case, decides:
// ".JPG" writes a JPEG, to the (free) JPEG redirect name when `chosen` contains
// "DATA/Image/Bmp" (case-sensitive), else to `chosen`; ".BMP" writes a BMP, to
// the (free) BMP redirect name when `chosen` contains "DATA/Image/Jpg", else to
// `chosen`. Any other extension (".jpeg", none) writes nothing: nullopt.
std::optional<PictureSaveTarget> ResolveSaveChoice(const QString& chosen, const PictureSavePlan& plan,
                                                   const FileExists& exists);

// "Video_" + 14-digit stamp: the recording dialog's default file name.
QString RecordingBaseName(const QDateTime& stamp);
// AVI folder + "/Video_" + stamp + ".avi", made free: an automatic recording's file.
QString AutomaticRecordingFile(const QString& aviFolder, const QDateTime& stamp, const FileExists& exists);

// File > Open File's initial folders: the default folders under the user data
// folder (which ends with '/'), not the list folders.
QString OpenPictureFolder(PictureType type, const QString& userDataFolder);  // ".../DATA/Image/Bmp/" or ".../Jpg/"
QString OpenVideoFolder(const QString& userDataFolder);                      // ".../DATA/Video"

}  // namespace mivo
