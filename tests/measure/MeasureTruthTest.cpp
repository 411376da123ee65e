// Every measurement-truth row meets its goal; the rows are printed.
#include "MeasureTruth.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace mivo::truth {
namespace {

void CheckRows(const std::vector<Row>& rows) {
    ASSERT_FALSE(rows.empty());
    for (const Row& r : rows) {
        std::printf("%s\n", qPrintable(FormatRow(r)));
        EXPECT_TRUE(r.met) << qPrintable(FormatRow(r));
    }
}

TEST(MeasureTruth, SyntheticShapesAtEveryWindowSize) { CheckRows(SyntheticRows()); }

TEST(MeasureTruth, MicrometerFramesAndCalibration) {
    const std::vector<Row> rows = MicrometerRows();
    EXPECT_EQ(rows.size(), 16u);
    CheckRows(rows);
}

}  // namespace
}  // namespace mivo::truth
