// Measuring with the mouse on the camera component: the mouse events of the
// video window and the layers, the rubber band, finished shapes and their
// history, redrawing at a new size, and the measured picture for saving or
// copying. The click machine and the drawing are in the measurement library;
// points are kept in picture pixels and mapped to each layer when drawn.
#include <QMouseEvent>

#include "MeasureClicks.h"
#include "MeasureRecords.h"
#include "OverlayMix.h"
#include "RulerPainter.h"
#include "ScaleMath.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include <QDateTime>
#include <QFileInfo>

#include "PictureScale.h"

namespace mivo {

// ---- Events -----------------------------------------------------------------

bool TVideoCameraDS::MouseFilter(QObject* watched, QEvent* event) {
    if (watched != VideoWindow && watched != StillImage && watched != RulerImage && watched != MeasureImage)
        return false;
    if (event->type() == QEvent::ToolTip) return !ShowHint;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = static_cast<QWidget*>(watched)->mapTo(this, mouse->position());
    if (type == QEvent::MouseButtonPress)
        dsVideoWindowMouseDown(mouse->button(), mouse->modifiers(), at);
    else if (type == QEvent::MouseMove)
        dsVideoWindowMouseMove(mouse->modifiers(), at);
    else
        dsVideoWindowMouseUp(mouse->button(), mouse->modifiers(), at);
    // The layers lie on the video window: an event they passed on would
    // reach the video window and be handled twice. The video window's own
    // events go on to the component (the player's menu).
    return watched != VideoWindow;
}

void TVideoCameraDS::dsShowHintSet(bool on) {
    ShowHint = on;
}

LayerView TVideoCameraDS::MeasureView(bool saving) const {
    LayerView view;
    view.picture = measure_.Picture();
    view.scale = measure_.InUse();
    view.scaleBar = measure_.scaleBar;
    if (!saving) view.highlight = HighlightedShape;
    view.hideRuler = measure_.hideRuler;
    view.saving = saving;
    view.clientWidth = width();
    if (!saving) view.reserved = measure_.rulerLabels;
    if (measure_.scale.Calibrating) view.calibrationLength_mm = measure_.draw.CalibrationLength;
    return view;
}

std::span<const dsRedoUndoList> TVideoCameraDS::ShownShapes() const {
    if (OverlapMode) return History.Shown();
    if (LoneShape) return std::span<const dsRedoUndoList>(&*LoneShape, 1);
    return {};
}

void TVideoCameraDS::PresentMeasureLayer(const QImage& layer) {
    MeasureImage->SetPicture(layer);
    if (Frozen)
        StartDrawScale(5);  // the shape layer carries the rulers itself
    else if (Engine().State() == GraphState::Running)
        SetOverlay(layer, 1.0f);
}

namespace {

// The view of the click machine: the picture, a window pixel and the
// coarsest surface pixel in picture pixels.
ClickView ClickViewOf(const QSize& picture, const QSize& client, const QSize& surface, int fixedAxis) {
    ClickView v;
    v.fixedAxis = fixedAxis;
    v.picture = QSizeF(picture);
    v.windowPixel = QSizeF(double(picture.width()) / client.width(), double(picture.height()) / client.height());
    v.coarsestPixel = QSizeF(std::max(v.windowPixel.width(), double(picture.width()) / surface.width()),
                             std::max(v.windowPixel.height(), double(picture.height()) / surface.height()));
    return v;
}

}  // namespace

void TVideoCameraDS::dsVideoWindowMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPointF& at) {
    measure_.PreviousWidth = width();
    measure_.PreviousHeight = height();
    // While calibrating, the right button stops and resumes the picture.
    if (measure_.scale.Calibrating && button == Qt::RightButton) {
        if (CalibrationPaused)
            FilterGraph_Play();
        else
            FilterGraph_Pause(false, QString());
        CalibrationPaused = !CalibrationPaused;
        return;
    }
    if (MeasuringActive && !MeasuringActive()) return;
    // Without a picture there is nothing to measure on.
    const bool picture = Frozen || Engine().State() == GraphState::Running;
    if (!picture || measure_.Picture().isEmpty() || size().isEmpty()) return;
    const QPointF point = ComponentToPicture(at, size(), measure_.Picture());
    if (PressAt(measure_.draw, measure_.clickCount, point, button == Qt::LeftButton) == ClickStep::Ignored) return;
    // The layer under the rubber band: the rulers and the finished shapes.
    if (!measureBaseValid_ || MeasureBackground.size() != DrawingSurfaceSize()) {
        MeasureBackground = NewLayer(DrawingSurfaceSize());
        DrawMeasurement(MeasureBackground, OverlapMode ? History.Shown() : std::span<const dsRedoUndoList>{},
                        MeasureView(false));
        measureBaseValid_ = true;
    }
}

void TVideoCameraDS::dsVideoWindowMouseMove(Qt::KeyboardModifiers shift, const QPointF& at) {
    if (!measure_.draw.Dragging || measure_.draw.NoStyle || size().isEmpty() || measure_.Picture().isEmpty()) return;
    const QPointF point = ComponentToPicture(at, size(), measure_.Picture());
    const ClickView view = ClickViewOf(measure_.Picture(), size(), DrawingSurfaceSize(),
                                       measure_.scale.Calibrating ? CalibrationAxis : 0);
    if (MoveTo(measure_.draw, measure_.clickCount, point, shift & Qt::ShiftModifier, view) != ClickStep::RubberBand)
        return;
    CalibrationLineDrawn();
    // Two layers in turn: the one shown last is still held by the layer and
    // the overlay, the other one is free to be drawn into.
    QImage& layer = rubberLayers_[rubberTurn_ ^= 1];
    RubberBand(layer, MeasureBackground, ShapeOf(measure_.draw, measure_.info), MeasureView(false),
               measure_.clickCount);
    PresentMeasureLayer(layer);
}

void TVideoCameraDS::dsVideoWindowMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, const QPointF& at) {
    if (!measure_.draw.Dragging || measure_.draw.NoStyle || size().isEmpty() || measure_.Picture().isEmpty()) return;
    const QPointF point = ComponentToPicture(at, size(), measure_.Picture());
    const ClickView view = ClickViewOf(measure_.Picture(), size(), DrawingSurfaceSize(),
                                       measure_.scale.Calibrating ? CalibrationAxis : 0);
    const ClickStep step = ReleaseAt(measure_.draw, measure_.clickCount, point, shift & Qt::ShiftModifier, view);
    if (step == ClickStep::Ignored || step == ClickStep::NoExtent) return;
    if (step == ClickStep::Finished) CalibrationLineDrawn();
    const LayerView layerView = MeasureView(false);
    if (step == ClickStep::Open) {
        // The placed first segment, without a label, until the shape is done.
        dsRedoUndoList segment = ShapeOf(measure_.draw, measure_.info);
        segment.ShapeType = kShapeLine;
        segment.LineInfo = 0;
        segment.X1 = measure_.draw.X3, segment.Y1 = measure_.draw.Y3;
        segment.X2 = measure_.draw.X4, segment.Y2 = measure_.draw.Y4;
        QImage layer = MeasureBackground.copy();
        DrawRecordedShape(layer, segment, layerView);
        PresentMeasureLayer(layer);
        return;
    }
    const dsRedoUndoList shape = ShapeOf(measure_.draw, measure_.info);
    const ShapeStamp stamp{QDateTime::currentDateTime(), measure_.pictureFile};
    if (OverlapMode) {
        History.Record(shape, stamp);
        DrawRecordedShape(MeasureBackground, shape, layerView);
        PresentMeasureLayer(MeasureBackground.copy());
    } else {
        LoneShape = shape;
        LoneStamp = stamp;
        QImage layer = MeasureBackground.copy();
        DrawRecordedShape(layer, shape, layerView);
        PresentMeasureLayer(layer);
    }
    KeepMeasuredFrame();
    measure_.info = MeasureShape(shape, measure_.Picture(), measure_.InUse(),
                                 layerView.calibrationLength_mm);  // the values shown
    DataSaveToTemp();
    emit MeasurementsChanged();
}

void TVideoCameraDS::KeepMeasuredFrame() {
    measuredFrame_ = QImage();
    if (!Frozen && !VideoSnapShot(measuredFrame_, 0)) measuredFrame_ = QImage();
}

void TVideoCameraDS::CalibrationLineDrawn() {
    if (!measure_.scale.Calibrating || measure_.draw.ShapeType != kShapeLine) return;
    measure_.draw.CalibrationPixels =
        CalibrationLinePixels(measure_.draw, QSizeF(measure_.Picture()), DrawingSurfaceSize().width());
    emit CalibrationLineMoved();
    // The new line gives new spans: the rulers under it are drawn again.
    MeasureBackground = NewLayer(DrawingSurfaceSize());
    DrawMeasurement(MeasureBackground, std::span<const dsRedoUndoList>{}, MeasureView(false));
}

// ---- History ----------------------------------------------------------------

void TVideoCameraDS::UndoList() {
    if (!OverlapMode || measure_.clickCount != 0 || !History.Undo()) return;
    HighlightedShape = -1;
    DrawUndoRedo();
    emit MeasurementsChanged();
}

void TVideoCameraDS::RedoList() {
    if (!OverlapMode || measure_.clickCount != 0 || !History.Redo()) return;
    HighlightedShape = -1;
    DrawUndoRedo();
    emit MeasurementsChanged();
}

std::span<const ShapeStamp> TVideoCameraDS::ShownStamps() const {
    if (OverlapMode) return History.ShownStamps();
    if (LoneShape) return std::span<const ShapeStamp>(&LoneStamp, 1);
    return {};
}

void TVideoCameraDS::HighlightShape(int index) {
    if (index == HighlightedShape) return;
    HighlightedShape = index;
    // Outside measuring the overlay belongs to the marks or the comparison.
    if (!MeasureImage || (!session_->GraphConnected && !Frozen)) return;
    if (MeasuringActive && !MeasuringActive()) return;
    DrawUndoRedo();
}

void TVideoCameraDS::TakePictureScale(const QString& file) {
    measure_.pictureFile = file.isEmpty() ? QString() : QFileInfo(file).fileName();
    measure_.pictureScale.reset();
    if (file.isEmpty()) return;
    const PictureScale own = ReadPictureScale(file);
    if (own.Known()) measure_.pictureScale = MeasureContext::OwnScale{own.pixelsPerMM_x, own.pixelsPerMM_y, own.name};
}

void TVideoCameraDS::DrawUndoRedo() {
    const QSize surface = DrawingSurfaceSize();
    if (surface.isEmpty()) return;
    MeasureBackground = NewLayer(surface);
    const LayerView view = MeasureView(false);
    DrawMeasurement(MeasureBackground, OverlapMode ? History.Shown() : std::span<const dsRedoUndoList>{}, view);
    measureBaseValid_ = true;
    QImage layer = MeasureBackground.copy();
    if (!OverlapMode && LoneShape)
        DrawRecordedShape(layer, HighlightedShape == 0 ? Highlighted(*LoneShape) : *LoneShape, view);
    PresentMeasureLayer(layer);
}

void TVideoCameraDS::ChangeWindows() {
    // Points are in picture pixels: only the layer's size changes. A drag
    // under way goes on over the new layer.
    if (!MeasureImage || (!session_->GraphConnected && !Frozen)) return;
    // Outside measuring the overlay belongs to the marks or the comparison.
    if (MeasuringActive && !MeasuringActive()) return;
    DrawUndoRedo();
}

void TVideoCameraDS::DataSaveToTemp() {
    DrawDataBackup = measure_.draw;
    MeasureInfoBackup = measure_.info;
}

void TVideoCameraDS::DataFormTempRead() {
    measure_.draw = DrawDataBackup;
    measure_.info = MeasureInfoBackup;
}

// ---- Output -----------------------------------------------------------------

QImage TVideoCameraDS::SaveDrawImage() {
    QImage picture;
    const bool measuredLive = !ShownShapes().empty() && !measuredFrame_.isNull() &&
                              measuredFrame_.size() == measure_.Picture();
    if (Frozen)
        picture = StillImage->Picture();
    else if (measuredLive)
        picture = measuredFrame_;  // the frame the shapes were placed on
    else if (!VideoSnapShot(picture, 0))
        return {};  // already turned as shown
    if (picture.isNull()) return {};
    // The points are scaled from the picture they were placed on.
    DrawMeasuredPicture(picture, ShownShapes(), MeasureView(true));
    return picture;
}

}  // namespace mivo
