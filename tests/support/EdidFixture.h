#pragma once
// Display connectors as the kernel lists them, for tests of the monitor size:
// a folder per connector with its status and identification block.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace mivo::test {


struct Edid {
    int widthCM = 52;
    int heightCM = 29;
    QByteArray name = "OFFICE 24";
    QByteArray serial;  // a serial string descriptor when not empty
    quint32 numericSerial = 0;
};

inline void PutText(QByteArray& b, int offset, unsigned char tag, const QByteArray& text) {
    b[offset + 3] = char(tag);
    QByteArray padded = text.left(13);
    if (padded.size() < 13) padded += '\n';
    while (padded.size() < 13) padded += ' ';
    for (int i = 0; i < 13; ++i) b[offset + 5 + i] = padded[i];
}

// A base block as a monitor sends it, with a correct checksum.
inline QByteArray MakeEdid(const Edid& e) {
    QByteArray b(128, '\0');
    const char header[] = {0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0};
    for (int i = 0; i < 8; ++i) b[i] = header[i];
    for (int i = 0; i < 4; ++i) b[12 + i] = char((e.numericSerial >> (8 * i)) & 0xFF);
    b[18] = 1;
    b[19] = 4;
    b[21] = char(e.widthCM);
    b[22] = char(e.heightCM);
    b[54] = 1;  // the first descriptor holds timings
    if (!e.name.isEmpty()) PutText(b, 72, 0xFC, e.name);
    if (!e.serial.isEmpty()) PutText(b, 90, 0xFF, e.serial);
    unsigned sum = 0;
    for (int i = 0; i < 127; ++i) sum += static_cast<unsigned char>(b[i]);
    b[127] = char((256 - sum % 256) % 256);
    return b;
}

class DrmFolder {
public:
    void Add(const QString& connector, const QByteArray& status, const QByteArray& edid) {
        QDir(dir_.path()).mkpath(connector);
        Write(connector + "/status", status + "\n");
        Write(connector + "/edid", edid);
    }
    QString Path() const { return dir_.path(); }

private:
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    QTemporaryDir dir_;
};

inline QByteArray Corrupted(QByteArray b, int index) {
    b[index] = char(b[index] ^ 0x01);
    return b;
}

}  // namespace mivo::test
