/*
 * A one-second timer owned by `owner` prints the camera engine's frame counts and the video
 * widget's paint count and size, flushing each line; the timer goes when its owner does.
 */
#include "FrameStatistics.h"

#include "CameraEngine.h"
#include "FrameSlot.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include <QTimer>

#include <cstdio>

namespace mivo {

void StartFrameStatistics(QWidget* owner, TVideoCameraDS* camera) {
    auto* timer = new QTimer(owner);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, owner, [camera] {
        CameraEngine& engine = camera->Engine();
        const QSize view = camera->VideoWindow->size();
        // Delivered adds the frames stored to those refused as corrupt.
        std::printf("frames delivered=%llu shown=%llu view=%dx%d\n",
                    static_cast<unsigned long long>(engine.Frames().Stored() + engine.CorruptFrames()),
                    static_cast<unsigned long long>(camera->VideoWindow->FramesShown()), view.width(), view.height());
        // Flushed at once, because standard output read through a pipe is block-buffered.
        std::fflush(stdout);
    });
    timer->start();
}

}  // namespace mivo
