// A camera whose frames stop coming while its stream stays open (a USB link
// that hiccups, a camera that hangs): the picture would just stand still, so
// a notice over it says the camera is being waited for, and goes when the
// frames come back. It asks nothing: the user may wait or disconnect.
#include "AppTexts.h"
#include "FrameStallWatch.h"
#include "MainForm.h"
#include "VideoCameraDS.h"

#include <QLabel>

namespace mivo {

void TMainForm::SetUpStallNotice() {
    StallNotice = new QLabel(VideoCameraDS1);
    StallNotice->setObjectName(QStringLiteral("StallNotice"));
    StallNotice->setAlignment(Qt::AlignCenter);
    StallNotice->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 160); padding: 4px;"));
    StallNotice->hide();
    StallWatch = new FrameStallWatch(
        [this]() -> std::optional<std::uint64_t> {
            if (!State.CameraConnected || State.Playing) return std::nullopt;
            return VideoCameraDS1->Engine().GrabbedFrames();
        },
        this);
    connect(StallWatch, &FrameStallWatch::StallBegan, this, [this] {
        StallNotice->setText(Texts().LabelCaptionData[QStringLiteral("CameraStalled_Lab")]);
        StallNotice->setGeometry(0, 0, VideoCameraDS1->width(), StallNotice->sizeHint().height());
        StallNotice->raise();
        StallNotice->show();
    });
    connect(StallWatch, &FrameStallWatch::StallEnded, StallNotice, &QWidget::hide);
    StallWatch->Start();
}

}  // namespace mivo
