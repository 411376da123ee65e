// The measurement layers of the camera component: the ruler layer and the
// shape layer, rebuilt by StartDrawScale and painted by the measurement
// library with the active scale set.
#include "LabelPlaces.h"
#include "MeasureClicks.h"
#include "MeasureRecords.h"
#include "RulerPainter.h"
#include "ScaleBar.h"
#include "ScaleMath.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace mivo {

QSize TVideoCameraDS::DrawingSurfaceSize() const {
    return SurfaceSize(size(), measure_.Picture());
}

void TVideoCameraDS::CalculateScreenSize() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    mivo::CalculateScreenSize(measure_.scale, s ? s->geometry().width() : 0);
}

void TVideoCameraDS::ResetImage(TStretchImage* layer, bool keep) {
    if (!layer) return;
    if (keep && !MeasureBackground.isNull()) {
        layer->SetPicture(MeasureBackground.convertToFormat(QImage::Format_RGB32));
        return;
    }
    const QSize surface = DrawingSurfaceSize();
    layer->SetPicture(surface.isEmpty() ? QImage() : NewLayer(surface));
}

void TVideoCameraDS::StartDrawScale(int mode) {
    const bool live = Engine().State() == GraphState::Running && !Frozen;
    switch (mode) {
        case 0: ResetImage(MeasureImage, OverlapMode); break;
        case 1:
            ResetImage(MeasureImage, false);
            MeasureBackground = MeasureImage->Picture();
            measureBaseValid_ = false;
            break;
        case 2: {
            measureBaseValid_ = false;
            ResetImage(RulerImage, false);
            QImage layer = RulerImage->Picture();
            const RulerScaleControl scale = measure_.InUse();
            const QSize picture = measure_.Picture();
            // Its labels are placed as on a saved picture, and remembered for
            // the shape labels drawn on the layer above.
            LabelPlaces places;
            const QString magnification =
                DrawScale(layer, RulerSpecOf(ScaleForPicture(scale, picture)), MagnificationOf(scale, false, width()),
                          measure_.hideRuler, measure_.draw.RulerDrawn);
            measure_.rulerLabels = measure_.draw.RulerDrawn ? places.Taken() : std::vector<QRect>{};
            if (measure_.scaleBar) DrawLayerScaleBar(layer, scale, picture);
            RulerImage->SetPicture(layer);
            if (live) SetOverlay(layer, 1.0f);
            if (!magnification.isEmpty()) {
                MagnificationText = magnification;
                emit MagnificationShown(magnification);
            }
            break;
        }
        case 3: SetOverlay(MeasureImage->Picture(), 1.0f); break;
        case 4: ResetImage(MeasureImage, false); break;
        case 5: ResetImage(RulerImage, false); break;
        default: break;
    }
    measure_.draw.PictureSaved = false;
}

void TVideoCameraDS::DrawLayerScaleBar(QImage& layer, const RulerScaleControl& scale, const QSize& picture) const {
    const QSize surface = layer.size();
    const MmPerPixel perPixel = MmPerSurfacePixel(ScaleForPicture(scale, picture), surface);
    // Just off pure white, which is the layer's transparent colour.
    DrawScaleBar(layer, ChooseScaleBar(perPixel.x, surface.width(), ShownUnit(scale)), QColor(254, 254, 254));
}

void TVideoCameraDS::ClearData() {
    DrawData& draw = measure_.draw;
    draw.X1 = draw.Y1 = draw.X2 = draw.Y2 = draw.X3 = draw.Y3 = draw.X4 = draw.Y4 = 0;
    DropShape(draw, measure_.clickCount);
    VMRBitmap_Clear();
    LoneShape.reset();
    measuredFrame_ = QImage();
    StartDrawScale(OverlapMode ? 1 : 0);
    StartDrawScale(2);
    dsShowHintSet(false);
    History.Clear();
    HighlightedShape = -1;
    DataSaveToTemp();
    emit MeasurementsChanged();
}

void TVideoCameraDS::SetCursor(Qt::CursorShape cursor) {
    // The layers lie on the video window while a picture is frozen and take
    // its cursor from there.
    VideoWindow->setCursor(cursor);
}

}  // namespace mivo
