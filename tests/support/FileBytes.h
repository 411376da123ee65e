#pragma once
// A file's bytes as the test reads them back: empty when it cannot be read.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace mivo::test {

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace mivo::test
