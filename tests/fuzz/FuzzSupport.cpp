/*
 * Helpers for the fuzz targets: one writes each input into a file, so readers that take a path can
 * be fuzzed, and the other drops every Qt message.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

namespace mivo::fuzz {

QString WriteInputFile(const std::uint8_t* data, std::size_t size, const QString& name) {
    // The folder is made on the first call only and removed when the process ends; /dev/shm is
    // used when writable.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        auto made = std::make_unique<QTemporaryDir>(base + QStringLiteral("/mivo-fuzz-XXXXXX"));
        MIVO_FUZZ_CHECK(made->isValid());
        return made;
    }();
    const QString path = dir->filePath(name);
    QFile file(path);
    // Truncate stops a shorter input from keeping the tail of the previous file under the same
    // name.
    MIVO_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    MIVO_FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                    static_cast<qint64>(size));
    file.close();
    return path;
}

void QuietQtMessages() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

}  // namespace mivo::fuzz
