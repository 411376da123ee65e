// Every measurement-truth row meets its goal; the rows that miss are printed
// (bench_measure_truth prints them all).
#include "MeasureTruth.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace mivo::truth {
namespace {

void CheckRows(const std::vector<Row>& rows) {
    ASSERT_FALSE(rows.empty());
    int missed = 0;
    for (const Row& r : rows) {
        EXPECT_TRUE(r.met) << qPrintable(FormatRow(r));
        missed += !r.met;
    }
    std::printf("%zu rows, %d missed\n", rows.size(), missed);
}

TEST(MeasureTruth, SyntheticShapesOnEveryFormatAtEveryWindowSize) { CheckRows(SyntheticRows()); }

TEST(MeasureTruth, MicrometerMarksOnEveryFormatAtEveryWindowSize) {
    const std::vector<Row> rows = MicrometerRows();
    // Per format: the calibrated span, then 4 lengths with each set per window size.
    std::size_t expected = 0;
    for (const QSize picture : PictureFormats()) expected += 1 + 2 * 4 * WindowSizes(picture).size();
    EXPECT_EQ(rows.size(), expected);
    CheckRows(rows);
}

TEST(MeasureTruth, ACalibrationReadsBackTheTypedLength) { CheckRows(CalibrationRows()); }

}  // namespace
}  // namespace mivo::truth
