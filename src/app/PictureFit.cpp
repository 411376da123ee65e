#include "PictureFit.h"

namespace mivo {

QRect FitPictureInPanel(int pw, int ph, int panelWidth, int panelHeight) {
    QRect view(0, 0, panelWidth, panelHeight);
    if (pw <= 0 || ph <= 0 || panelWidth <= 0 || panelHeight <= 0) return view;
    const float b = float(pw) / float(panelWidth);
    const float c = float(ph) / float(panelHeight);
    // The side whose ratio is larger decides the scale. Both sides are
    // checked against the panel, so a picture between 1:1 and 4:3 is shrunk
    // too rather than stretched out of shape.
    if (b > c && pw > panelWidth) {
        const int height = int(float(ph) / b);
        return QRect(0, (panelHeight - height) / 2, panelWidth, height);
    }
    if (b < c && ph > panelHeight) {
        const int width = int(float(pw) / c);
        return QRect((panelWidth - width) / 2, 0, width, panelHeight);
    }
    // A shrunk picture is done; an unshrunk one keeps its own size where it
    // is smaller than the panel.
    if (pw < panelWidth) {
        view.setLeft((panelWidth - pw) / 2);
        view.setWidth(pw);
    }
    if (ph < panelHeight) {
        view.setTop((panelHeight - ph) / 2);
        view.setHeight(ph);
    }
    return view;
}

}  // namespace mivo
