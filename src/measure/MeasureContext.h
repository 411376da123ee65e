#pragma once
// What one camera component measures with: the active scale set, the shape
// being drawn, the label settings and results, whether the rulers are hidden,
// the clicks of a multi-point shape, and the size of the picture the points
// are in. Each camera component owns one (the main window's and the
// calibration window's are separate), and whoever needs it is handed it.
// User-interface-thread state; no widgets.
#include "MeasureRecords.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cmath>
#include <optional>
#include <vector>

namespace mivo {

struct MeasureContext {
    RulerScaleControl scale;
    DrawData draw;
    MeasureInfo info;
    bool hideRuler = false;
    // Completed clicks of a multi-point shape: 0 before the first, 1 after it.
    int clickCount = 0;

    // The picture the measurement works on: the live format, or a frozen or
    // loaded picture.
    int VideoWidth = 0, VideoHeight = 0;
    // The component's client size before the last window-size change.
    int PreviousWidth = 400, PreviousHeight = 300;
    // The picture's size changed at a graph build: the rulers are drawn
    // again once it runs, and By Resolution gives the window a new size.
    bool ScaleRedrawPending = false;
    // Where the ruler layer's numbers and span labels are, so the labels on
    // the shape layer above it keep clear of them.
    std::vector<QRect> rulerLabels;
    bool ResizePending = false;

    // The scale a loaded picture carries in its file (picture pixels per mm
    // on each axis and the name it was recorded with): while it is measured
    // it stands in for the active set's spans. Empty for the live picture, a
    // frozen frame and a file without one.
    struct OwnScale {
        double pixelsPerMM_x = 0, pixelsPerMM_y = 0;
        QString name;
    };
    std::optional<OwnScale> pictureScale;
    // The loaded picture's file name; empty for the live picture.
    QString pictureFile;
    // A scale bar over the picture while measuring.
    bool scaleBar = false;

    // The set as the picture is measured with: the active set, or its
    // spans replaced by the picture's own scale.
    RulerScaleControl InUse() const {
        if (!pictureScale || VideoWidth <= 0 || VideoHeight <= 0) return scale;
        RulerScaleControl s = scale;
        s.HorizontalMM = VideoWidth / pictureScale->pixelsPerMM_x;
        s.VerticalMM = VideoHeight / pictureScale->pixelsPerMM_y;
        s.VerticalTyped = true;  // both axes as the file says
        s.PixelsPerMM = 0;
        s.HorizontalLength = int(std::lround(s.HorizontalMM * 100));
        s.VerticalLength = int(std::lround(s.VerticalMM * 100));
        s.ScaleName = pictureScale->name;
        return s;
    }

    QSize Picture() const { return {VideoWidth, VideoHeight}; }
    void SetPicture(const QSize& picture) {
        VideoWidth = picture.width();
        VideoHeight = picture.height();
    }
};

}  // namespace mivo
