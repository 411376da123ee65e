#pragma once
// What the program keeps for the user when it ends without asking, and finds
// again at the next start: a picture not yet saved (kept as a BMP file in the
// profile's "Recovery" folder) and recordings left unfinished. No widgets.
#include "RecordingMarker.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace mivo {

// "<user data folder>/Recovery".
QString RecoveryFolder(const QString& userDataFolder);

// Writes the picture as "Unsaved picture <yyyyMMddhhmmss>.bmp" (made free)
// into the folder, creating it. The path written, or empty with the reason.
QString KeepUnsavedPicture(const QString& folder, const QImage& picture, const QDateTime& when, QString* error);

// The pictures kept so far, newest first.
QStringList KeptPictures(const QString& folder);

// The folders where this profile's recordings are: each once, empty ones left out.
QStringList RecordingFolders(const QStringList& candidates);

// One line per mended recording: the file and the seconds kept ("12.3 s").
QString DescribeRecoveredRecordings(const std::vector<RecoveredRecording>& mended);

}  // namespace mivo
