#include "Micrometer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>

#include <cmath>
#include <numbers>
#include <thread>

namespace mivo {

int MicrometerMarkColumn(int pictureWidth_px, int frameWidth_px, int k) {
    const double ppm = MicrometerPixelsPerMm(frameWidth_px);
    const double left = pictureWidth_px / 2.0 - 0.5 * ppm;
    return static_cast<int>(std::lround(left + k * kDivision_mm * ppm));
}

QImage RenderMicrometer(const QSize& size, int frameWidth_px) {
    QImage img(size, QImage::Format_Grayscale8);
    img.fill(kMicrometerBackground);
    if (size.isEmpty() || frameWidth_px <= 0) return img;
    const double ppm = MicrometerPixelsPerMm(frameWidth_px);
    const int base = size.height() / 2;
    const int lineWidth = std::max(1, static_cast<int>(ppm * 0.002));  // 2 µm lines
    const int shortMark = static_cast<int>(ppm * 0.03);
    const int midMark = static_cast<int>(ppm * 0.05);
    const int longMark = static_cast<int>(ppm * 0.08);
    auto fillRect = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(0, x0);
        y0 = std::max(0, y0);
        x1 = std::min(size.width(), x1);
        y1 = std::min(size.height(), y1);
        for (int y = y0; y < y1; ++y) {
            uchar* row = img.scanLine(y);
            for (int x = x0; x < x1; ++x) row[x] = kMicrometerLine;
        }
    };
    const int first = MicrometerMarkColumn(size.width(), frameWidth_px, 0);
    const int last = MicrometerMarkColumn(size.width(), frameWidth_px, 100);
    fillRect(first, base, last + lineWidth, base + lineWidth);  // base line
    for (int k = 0; k <= 100; ++k) {
        const int x = MicrometerMarkColumn(size.width(), frameWidth_px, k);
        const int len = k % 10 == 0 ? longMark : k % 5 == 0 ? midMark : shortMark;
        fillRect(x, base - len, x + lineWidth, base);
    }
    // Numbers need fonts, which need a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return img;
    const auto numbers = [&] {
        QPainter p(&img);
        QFont font = p.font();
        font.setPixelSize(std::max(8, static_cast<int>(ppm * 0.035)));
        p.setFont(font);
        p.setPen(QColor(kMicrometerLine, kMicrometerLine, kMicrometerLine));
        for (int k = 0; k <= 100; k += 10) {
            const int x = MicrometerMarkColumn(size.width(), frameWidth_px, k);
            const QRect box(x - 40, base - longMark - font.pixelSize() * 2, 80 + lineWidth, font.pixelSize() * 2);
            p.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, QString::number(k / 10));
        }
        const QRect caption(0, base + static_cast<int>(ppm * 0.05), size.width(), font.pixelSize() * 2);
        p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("1 mm / 100 DIV"));
    };
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        numbers();
        return img;
    }
    // Drawing text gives the drawing thread Qt's font caches, freed when that
    // thread ends. Camera threads (GStreamer's pooled streaming threads, the
    // emulator's handler threads) can end after Qt is gone at exit: their
    // caches then leak, or Qt's clean-up runs on freed memory. A thread of our
    // own that ends here, while Qt is alive, takes the caches with it.
    std::thread drawer(numbers);
    drawer.join();
    return img;
}

Drift MicrometerDrift(double time_s) {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double x = kDriftAmplitude_px * std::sin(twoPi * time_s / 23.0);
    const double y = kDriftAmplitude_px / 2.0 * std::sin(twoPi * time_s / 17.0);
    return {static_cast<int>(std::lround(x / 2.0)) * 2, static_cast<int>(std::lround(y))};
}

}  // namespace mivo
