#pragma once
// Measurement truth: known shapes measured the way a user measures them (the
// points are clicked in the video window and enter through the window
// mapping; the values come from the measurement library), compared with
// their true values. Shared by the test and by bench_measure_truth.
//
// Synthetic shapes have their true points where a window pixel's centre is
// (where a user can point exactly), so the error shows what the program adds.
// Micrometer cases measure between the mark centres found on the simulated
// camera's frames, shown at their own size.
#include <QString>

#include <vector>

namespace mivo::truth {

struct Row {
    QString name;       // picture, window, shape and value
    double truth = 0;   // mm, mm² or degrees
    double measured = 0;
    double error = 0;     // in the value's unit
    double error_px = 0;  // in pixel-equivalents of the shown picture
    bool met = false;     // error_px <= kGoal_px
};
inline constexpr double kGoal_px = 0.5;

std::vector<Row> SyntheticRows();
std::vector<Row> MicrometerRows();

// "name  truth  measured  error  error_px  met|MISSED"
QString FormatRow(const Row& row);

}  // namespace mivo::truth
