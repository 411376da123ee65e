// Symbols of the 80 x 60 main buttons and of the floating buttons of the
// enlarged window sizes. Each function draws its symbol onto the button
// panel, in button coordinates (0..80 by 0..60).
#pragma once

#include <QImage>
#include <QList>
#include <QString>

class QPainter;

namespace mivo::bitmaps {

using DrawSymbol = void (*)(QPainter&);

struct ButtonPicture {
    QString name;      // file name without ".bmp"
    DrawSymbol draw;
    bool hasGreyForm;  // also written as name + "_Gray.bmp"
};

// Every button picture, in the order of the button row, then the
// floating buttons.
const QList<ButtonPicture>& buttonPictures();

// The panel with the symbol on it, 80 x 60.
QImage renderButton(DrawSymbol draw);

void drawConnect(QPainter& p);
void drawDisconnect(QPainter& p);
void drawCapture(QPainter& p);
void drawSave(QPainter& p);
void drawEdit(QPainter& p);
void drawExitEdit(QPainter& p);
void drawDelete(QPainter& p);
void drawRecord(QPainter& p);
void drawStopRecord(QPainter& p);
void drawPlay(QPainter& p);
void drawStopPlay(QPainter& p);
void drawImageProcess(QPainter& p);
void drawImageProcessExit(QPainter& p);
void drawPrinter(QPainter& p);
void drawExit(QPainter& p);
void drawFlipAsDelivered(QPainter& p);
void drawFlipUpsideDown(QPainter& p);
void drawFlipTurned(QPainter& p);
void drawFlipMirrored(QPainter& p);
void drawReturnToMain(QPainter& p);

} // namespace mivo::bitmaps
