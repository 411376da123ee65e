#pragma once
// The Video Format dialog: lists the formats, sizes and frame rates the
// connected camera offers (from its caps) and returns the chosen one.
#include "CameraEngine.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;

namespace mivo {

// "YUY2 1280 x 1024, 30 fps" / "MJPG 1920 x 1080, 30 fps".
QString VideoFormatCaption(const VideoFormat& format);

class TVideoFormatDlg : public QDialog {
    Q_OBJECT
public:
    TVideoFormatDlg(QWidget* owner, const QList<VideoFormat>& formats, const std::optional<VideoFormat>& current);

    // Shows the dialog modally; true when a format was chosen with OK.
    bool Run();
    std::optional<VideoFormat> Chosen() const;

    // When set, Run() hands the dialog to it instead of waiting for a person;
    // its result stands for OK (true) or Cancel (false).
    std::function<bool(TVideoFormatDlg&)> Answer;

    QListWidget* FormatList = nullptr;

private:
    QList<VideoFormat> formats_;
};

}  // namespace mivo
