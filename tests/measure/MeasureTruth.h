#pragma once
// Measurement truth: known shapes measured the way a user measures them. The
// pointer rests on window pixels; each position enters the program's own path
// (ComponentToPicture, then MeasureShape with the active set as the program
// loads it), and the values are compared with the truth computed from
// geometry alone (the picture points pointed at, in mm of the simulated
// micrometer's field). Shared by the test and by bench_measure_truth.
//
// Every picture format (640 x 480, 1280 x 720, 1280 x 1024, 1920 x 1080) is
// measured at every window size, with the default set and with the set a
// calibration at that format gives. Micrometer cases measure between the mark
// centres found on the simulated camera's frames.
#include <QSize>
#include <QString>

#include <vector>

namespace mivo::truth {

struct Row {
    QString name;       // picture, window, set, shape and value
    double truth = 0;   // mm, mm² or degrees
    double measured = 0;
    double error = 0;     // in the value's unit
    double error_px = 0;  // in pixel-equivalents of the shown picture
    bool met = false;     // error_px <= kGoal_px, or for relative rows within kCalibrationGoal
    bool relative = false;  // a calibration row: its goal is relative to the truth
};
inline constexpr double kGoal_px = 0.5;
inline constexpr double kCalibrationGoal = 0.001;  // the typed length to 0.1 %

std::vector<QSize> PictureFormats();
std::vector<QSize> WindowSizes(const QSize& picture);

std::vector<Row> SyntheticRows();
std::vector<Row> MicrometerRows();
std::vector<Row> CalibrationRows();

// "name  truth  measured  error  error_px  met|MISSED"
QString FormatRow(const Row& row);

}  // namespace mivo::truth
