#pragma once
// What tools of their own (Pillow, exiftool) read from a picture file, as JSON
// (read_picture_scale.py beside this file). An empty object when the script
// could not run.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace mivo::test {

// The system's Python, where the distribution's Pillow is installed (a
// Python of the user's own earlier on the path may lack it).
inline QString SystemPython() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

inline QJsonObject ReadWithOtherTools(const QString& path) {
    QProcess process;
    process.start(SystemPython(),
                  {QStringLiteral(MIVO_TEST_SUPPORT_DIR "/read_picture_scale.py"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

}  // namespace mivo::test

namespace mivo::test {

// The rows of a CSV file as Python's csv module reads them; empty when the
// script could not run or the file is not valid CSV.
inline QJsonArray ReadCsvWithPython(const QString& path) {
    QProcess process;
    process.start(SystemPython(), {QStringLiteral(MIVO_TEST_SUPPORT_DIR "/read_csv.py"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

}  // namespace mivo::test
