#include <gtest/gtest.h>

#include <string>

#include "src/paint/LinePaint.h"

namespace {

using tiko::LinePaint;

// The rows one brush step fills on a 256-row texture with the head's ends (0.9 and 0.06): a band
// between the two finger heights, one row below the lower one, and run on to the end of the
// texture near either end, never into the top row.
struct BandCase {
    const char* name;
    float from, to;
    int first, count;
};

class BrushBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(BrushBand, RowsBetweenTheFingerHeights) {
    const BandCase c = GetParam();
    LinePaint::Band band = LinePaint::BandRows(c.from, c.to, 256, 0.9f, 0.06f);
    EXPECT_EQ(band.first, c.first);
    EXPECT_EQ(band.count, c.count);
    EXPECT_LE(band.first + band.count, 255) << "the top row is never painted";
}

INSTANTIATE_TEST_SUITE_P(
    Head, BrushBand,
    ::testing::Values(
        // A tap (no previous point): two rows, from the one below it.
        BandCase{"TapInTheMiddle", 100.4f, 100.4f, 99, 2},
        // Upwards and downwards strokes give the same band.
        BandCase{"StrokeUp", 100.2f, 140.9f, 99, 41},
        BandCase{"StrokeDown", 140.9f, 100.2f, 99, 41},
        // 0.06 x 256 = 15.36: a base at or below it fills from row 0.
        BandCase{"LowerEndRunsToRowZero", 16.0f, 30.0f, 0, 30},
        BandCase{"JustAboveTheLowerEnd", 17.0f, 30.0f, 16, 14},
        // 0.9 x 256 = 230.4: a base at or above it fills up to row 254.
        BandCase{"UpperEndRunsToTheSecondLastRow", 232.0f, 240.0f, 231, 24},
        BandCase{"JustBelowTheUpperEnd", 231.0f, 240.0f, 230, 10},
        // A long stroke from near the bottom runs down to row 0 but only up to the finger.
        BandCase{"LongStrokeFromTheLowerEnd", 3.0f, 250.0f, 0, 250},
        BandCase{"TheVeryBottom", 0.0f, 0.5f, 0, 1}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

}  // namespace
