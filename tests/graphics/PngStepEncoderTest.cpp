/*
 * Drives the step-by-step encoder to its end and reads the finished file back through the ordinary
 * decoder, so the check is on the picture and not on particular bytes. Step gets the same vector
 * on each call, and the file is judged once it has returned true. Input that doesn't describe a
 * picture must end on the first call with an empty vector.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/PngStepEncoder.h"

namespace {

using engine::Color32;

// Noise over a transparent picture, rows from the bottom.
std::vector<Color32> Noise(int width, int height, unsigned seed) {
    std::vector<Color32> pixels(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0));
    std::mt19937 random(seed);
    // The stride is 1 to 3 pixels, so about half of them stay transparent and noise alternates
    // with short gaps.
    for (size_t i = 0; i < pixels.size(); i += 1 + random() % 3)
        pixels[i] = Color32(random() & 0xFF, random() & 0xFF, random() & 0xFF, random() & 0xFF);
    return pixels;
}

// Sizes around the band height, one band, many, a last band of one row; both channel counts.
TEST(PngStepEncoder, StepsMakeAFileThatDecodesToThePicture) {
    const struct {
        int width, height, channels, rowsPerStep;
    } cases[] = {{1, 1, 4, 16},     {37, 16, 4, 16}, {64, 33, 4, 16},
                 {128, 257, 3, 16}, {300, 40, 4, 1}, {5, 90, 3, 64}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                 std::to_string(c.channels) + " by " +
                                 std::to_string(c.rowsPerStep);
        const std::vector<Color32> pixels = Noise(c.width, c.height, c.width * 31 + c.height);
        engine::PngStepEncoder encoder(pixels, c.width, c.height, c.channels, c.rowsPerStep);
        std::vector<uint8_t> png;
        // Starts at 1 because the call that returns true never enters the loop body. 33 rows by 16
        // give (33 + 15) / 16 = 3 steps, the last holding one row.
        int steps = 1;
        while (!encoder.Step(png)) ++steps;
        EXPECT_EQ(steps, (c.height + c.rowsPerStep - 1) / c.rowsPerStep) << what;
        engine::DecodedImage decoded;
        std::string error;
        ASSERT_TRUE(engine::ImageCodec::Decode(png.data(), png.size(), decoded, error))
            << what << ": " << error;
        ASSERT_EQ(decoded.width, c.width) << what;
        ASSERT_EQ(decoded.height, c.height) << what;
        for (size_t i = 0; i < pixels.size(); ++i) {
            Color32 want = pixels[i];
            if (c.channels == 3) want.a = 255;
            ASSERT_EQ(decoded.pixels[i], want) << what << " pixel " << i;
        }
    }
}

TEST(PngStepEncoder, APictureItCannotEncodeGivesNoFile) {
    // Filled beforehand, so an empty vector afterwards proves that Step cleared it.
    std::vector<uint8_t> png = {1, 2, 3};
    engine::PngStepEncoder tooFew(std::vector<Color32>(3), 2, 2, 4);
    EXPECT_TRUE(tooFew.Step(png));
    EXPECT_TRUE(png.empty());
    // Four pixels are right for 2 x 2, which leaves the channel count as the reason to refuse.
    engine::PngStepEncoder badChannels(std::vector<Color32>(4), 2, 2, 2);
    EXPECT_TRUE(badChannels.Step(png));
    EXPECT_TRUE(png.empty());
}

}  // namespace
