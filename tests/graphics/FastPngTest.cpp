#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/FastPng.h"
#include "engine/graphics/ImageCodec.h"

namespace {

using engine::Color32;

struct Picture {
    int width, height;
    std::vector<Color32> pixels;
};

// Transparent, with opaque noise in the rows [from, to) and over the columns [left, right).
Picture Blob(int width, int height, int from, int to, int left, int right, unsigned seed = 7) {
    Picture p{width, height,
              std::vector<Color32>(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0))};
    std::mt19937 random(seed);
    // An empty range, such as 0 to 0, leaves the picture wholly transparent. Inside the block
    // alpha is 128 plus the low seven bits of the column, so column 130 gets 130 and no noise
    // texel can be mistaken for a cleared one.
    for (int y = from; y < to; ++y)
        for (int x = left; x < right; ++x)
            p.pixels[static_cast<size_t>(y) * width + x] = Color32(
                random() & 0xFF, random() & 0xC0, 200, static_cast<uint8_t>(128 + (x & 127)));
    return p;
}

void ExpectRoundTripWith(const Picture& p, int channels, int threads,
                         engine::FastPng::Deflater deflater, const std::string& what) {
    std::vector<uint8_t> png =
        engine::FastPng::Encode(p.pixels.data(), p.width, p.height, channels, threads, deflater);
    engine::DecodedImage decoded;
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::Decode(png.data(), png.size(), decoded, error))
        << what << ": " << error;
    ASSERT_EQ(decoded.width, p.width) << what;
    ASSERT_EQ(decoded.height, p.height) << what;
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        Color32 want = p.pixels[i];
        if (channels == 3) want.a = 255;
        const Color32 got = decoded.pixels[i];
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << what << ": pixel " << i % p.width << ", " << i / p.width;
    }
}

// Both deflaters: the game's (SUB and UP rows through libdeflate) and the banded zlib one (every
// filter libpng chooses among), each read back through the decoder the game loads with.
void ExpectRoundTrip(const Picture& p, int channels, int threads, const std::string& what) {
    using engine::FastPng;
    for (FastPng::Deflater d : {FastPng::Deflater::Libdeflate, FastPng::Deflater::Zlib})
        ExpectRoundTripWith(p, channels, threads, d,
                            what + (d == FastPng::Deflater::Zlib ? " (zlib)" : " (libdeflate)"));
}

// Before compression a PNG row takes one filter byte and four bytes per texel, so widths 1 to 140
// give rows of 5 to 561 bytes, on both sides of one and two full copies.
TEST(FastPng, EmptyRunsOfEveryLengthDecodeExactly) {
    // Every remainder of a run of zeros after its copies of 258, and runs of a single copy or none.
    for (int width = 1; width <= 140; ++width)
        for (int height : {1, 4, 9})
            ExpectRoundTrip(Blob(width, height, 0, 0, 0, 0), 4, 2,
                            std::to_string(width) + "x" + std::to_string(height));
}

TEST(FastPng, ContentBetweenEmptyRowsDecodesExactly) {
    struct Case {
        const char* name;
        Picture picture;
        int channels, threads;
    };
    const Case cases[] = {
        {"blob in the middle", Blob(300, 200, 80, 130, 40, 260), 4, 4},
        {"content at both ends", Blob(64, 64, 0, 64, 0, 64), 4, 3},
        {"single content row between empty ones", Blob(50, 40, 20, 21, 0, 50), 4, 2},
        {"short empty gaps inside content", Blob(33, 90, 0, 90, 31, 33), 4, 8},
        {"colour without alpha", Blob(120, 70, 10, 60, 0, 120), 3, 4},
        {"one thread", Blob(200, 300, 100, 280, 10, 190), 4, 1},
        {"more threads than rows", Blob(16, 10, 2, 9, 0, 16), 4, 15},
    };
    for (const Case& c : cases) ExpectRoundTrip(c.picture, c.channels, c.threads, c.name);
}

TEST(FastPng, AMostlyEmptySurfaceStaysAsSmallAsLibpngMakesIt) {
    // A 2048-wide surface with one stamp: the empty rows must cost next to nothing.
    Picture p = Blob(2048, 512, 200, 260, 900, 1000);
    std::vector<uint8_t> fast = engine::FastPng::Encode(p.pixels.data(), p.width, p.height, 4, 4);
    std::vector<uint8_t> lib = engine::ImageCodec::EncodePNG(p.pixels.data(), p.width, p.height, 4);
    EXPECT_LT(fast.size(), lib.size());
    ExpectRoundTrip(p, 4, 4, "surface");
}

TEST(FastPng, RefusesWhatIsNoPicture) {
    Color32 pixel{};
    // Null pixels, a zero width and a channel count of two are reported through an empty result,
    // not through an error text.
    EXPECT_TRUE(engine::FastPng::Encode(nullptr, 4, 4, 4).empty());
    EXPECT_TRUE(engine::FastPng::Encode(&pixel, 0, 1, 4).empty());
    EXPECT_TRUE(engine::FastPng::Encode(&pixel, 1, 1, 2).empty());
}

}  // namespace

namespace {

// Filtered where they lie, the pixels make the very file the copying encoder makes: empty rows,
// rows of noise over one another (UP), a single row, a single column, a picture of one row.
TEST(FastPng, EncodingInPlaceMakesTheSameFileWithoutACopy) {
    const Picture cases[] = {Blob(300, 200, 40, 120, 10, 290), Blob(64, 64, 0, 64, 0, 64, 3),
                             Blob(257, 33, 32, 33, 0, 257, 5), Blob(1, 50, 10, 40, 0, 1, 9),
                             Blob(90, 1, 0, 1, 0, 90, 11),     Blob(40, 40, 0, 0, 0, 0)};
    for (const Picture& p : cases) {
        const std::string what = std::to_string(p.width) + " x " + std::to_string(p.height);
        const std::vector<uint8_t> copied =
            engine::FastPng::Encode(p.pixels.data(), p.width, p.height, 4);
        std::vector<uint8_t> buffer(p.pixels.size() * 4 + static_cast<size_t>(p.height));
        std::memcpy(buffer.data(), p.pixels.data(), p.pixels.size() * 4);
        EXPECT_EQ(engine::FastPng::EncodeInPlace(buffer.data(), buffer.size(), p.width, p.height),
                  copied)
            << what;
        // Without the byte more per row there is no room.
        EXPECT_TRUE(
            engine::FastPng::EncodeInPlace(buffer.data(), buffer.size() - 1, p.width, p.height)
                .empty())
            << what;
    }
}

}  // namespace
