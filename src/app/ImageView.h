#pragma once
// The image viewer: in the enlarged window sizes the main picture is covered
// by the video, so a snapshot is shown here, one picture pixel per logical
// pixel, with scroll bars when it is larger than the screen. The viewer keeps
// no picture state of its own: its commands are the main window's, and it
// shows the main picture again afterwards.
#include <QHash>
#include <QImage>
#include <QMainWindow>

class QAction;
class QScrollArea;

namespace mivo {

class TMainForm;

// Paints the part of its picture that is exposed; the picture is shared with
// the main window's, never copied.
class TImageViewMap : public QWidget {
public:
    explicit TImageViewMap(QWidget* parent);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage screenPixels_;  // the exposed part, converted for the screen
};

class TImageViewForm : public QMainWindow {
    Q_OBJECT
public:
    // workFile: the picture file of earlier versions, removed when found.
    TImageViewForm(TMainForm* owner, const QString& workFile);
    ~TImageViewForm() override;

    QWidget* CoolBar1 = nullptr;  // hosts the filter tool bar while filtering from here
    QScrollArea* ScrollBox1 = nullptr;
    TImageViewMap* ImageViewMap = nullptr;
    QHash<QString, QAction*> MenuItems;  // Open_Image ... Exit_Image
    QAction* MenuItem(const QString& name) const { return MenuItems.value(name); }

    // Shows the viewer with the main picture, beside the main window.
    void FormShow();
    // Shows the main picture again (after a snapshot or a filter step).
    void Refresh();
    // The menu captions from the main window's texts.
    void ImageViewForm_InfoSet();
    // The menu's enabled states (the main window's action refresh).
    void SetMenuStates(bool picture, bool filterBarHidden, bool changed);

public slots:
    void Open_ImageClick();
    void Save_ImageClick();
    void Delete_ImageClick();
    void Image_ProcessClick();
    void Print_ImageClick();
    void Exit_ImageClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Takes the main picture and sizes the viewer to it, within the screen.
    void LoadPicture();
    void LayOut();
    void PlaceBesideMain();
    // The area of the screen the viewer is on (the main window's when none).
    QRect ScreenArea() const;
    void RemoveWorkFile() const;

    TMainForm* owner_;
    QString workFile_;
};

}  // namespace mivo
