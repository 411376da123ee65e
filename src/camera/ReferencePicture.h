#pragma once
// The comparison's reference picture: a .bmp or .jpg file (any letter case)
// read through the bounded picture readers, decoded once per file version
// (path, size, modification time) and scaled to the view once per view size.
// No widgets; user-interface thread.
#include <QDateTime>
#include <QImage>
#include <QString>

namespace mivo {

class ReferencePicture {
public:
    // Makes `path` the reference. A file version already held is not read
    // again. False with a text naming the file when it is missing, has
    // another extension, or cannot be read as a picture; the reference held
    // before then stays.
    bool Load(const QString& path, QString* error);
    bool Empty() const { return picture_.isNull(); }
    QSize Size() const { return picture_.size(); }
    const QImage& Picture() const { return picture_; }
    // The picture at `view` size (nearest pixel, Format_RGB32), scaled once
    // per size and file version.
    const QImage& ScaledTo(QSize view);
    // The next Load reads its file again (the file was just rewritten).
    void Forget() { path_.clear(); }
    // How many files were decoded (a file version held is not decoded again).
    int Decodes() const { return decodes_; }

private:
    QString path_;
    qint64 bytes_ = -1;
    QDateTime modified_;
    QImage picture_;
    QImage scaled_;
    int decodes_ = 0;
};

}  // namespace mivo
