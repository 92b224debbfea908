#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <random>

// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "GraphicsFixture.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture2D.h"

using namespace engine;

namespace {

// The fixed seed makes the picture repeatable. One 32-bit draw fills a texel from its low byte up:
// 0x04030201 gives (1, 2, 3, 4).
std::vector<Color32> RandomPixels(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (auto& c : px) {
        uint32_t v = rng();
        c = Color32(v & 255, (v >> 8) & 255, (v >> 16) & 255, (v >> 24) & 255);
    }
    return px;
}

// Decodes with libpng's own reader, first file row first, to check the orientation.
std::vector<Color32> DecodeTopFirst(const std::vector<uint8_t>& png, int& w, int& h) {
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    std::vector<Color32> out(static_cast<size_t>(w) * h);
    // A row stride of 0 means tightly packed rows. The bytes go straight into the vector, which
    // relies on Color32 being four bytes in the order r, g, b, a. A failure returns an empty
    // vector, which the caller notices by its size.
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    return out;
}

// Makes a picture of a single colour, so that the lossy compression changes it little and a test
// can compare texels with a small tolerance.
std::vector<uint8_t> EncodeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be in place before the compressor is created, since creation itself
    // may report through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first; the quality then
    // adjusts the tables the defaults installed.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer pointer and size are final only after compression has finished. libjpeg allocated
    // the buffer, and destroying the compressor does not release it, so it is copied and then
    // freed by hand.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

TEST(TextureCpuTest, PngRoundTripKeepsEveryTexelAlphaAndRowOrder) {
    const int w = 37, h = 23;  // odd sizes catch stride mistakes
    Texture2D tex(w, h, TextureFormat::ARGB32, false);
    auto px = RandomPixels(w, h, 42);
    px[0] = Color32(255, 0, 0, 0);  // fully transparent but coloured: must survive
    tex.SetPixels32(px);
    std::vector<uint8_t> png = tex.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);

    // Starts at another size, so that the dimensions checked below have to come from the file.
    Texture2D back(2, 2, TextureFormat::ARGB32, false);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), w);
    EXPECT_EQ(back.height(), h);
    EXPECT_EQ(back.format(), TextureFormat::ARGB32);
    EXPECT_EQ(back.GetPixels32(), px);

    // In the file the top row comes first; in the texture row 0 is the bottom.
    int fw = 0, fh = 0;
    auto fileOrder = DecodeTopFirst(png, fw, fh);
    ASSERT_EQ(fileOrder.size(), px.size());
    // Compares the outer rows crosswise: the file's first row is texture row 22, and its last is
    // row 0.
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(fileOrder[x], px[static_cast<size_t>(h - 1) * w + x]);
        EXPECT_EQ(fileOrder[static_cast<size_t>(h - 1) * w + x], px[x]);
    }
}

// With a device, a picture from a file keeps its pixels on the GPU only; every way of reading or
// changing them on the CPU brings back exactly what was loaded.
TEST_F(GraphicsTest, APictureLoadedFromAFileReadsBackExactlyFromTheGpu) {
    const int w = 37, h = 23;
    for (TextureFormat format : {TextureFormat::ARGB32, TextureFormat::RGB24}) {
        Texture2D source(w, h, format, false);
        auto px = RandomPixels(w, h, 9);
        source.SetPixels32(px);
        px = source.GetPixels32();  // RGB24 reads alpha 1
        const std::vector<uint8_t> png = source.EncodeToPNG();
        struct Read {
            const char* how;
            std::vector<Color32> (*read)(Texture2D&);
        };
        const Read reads[] = {
            {"GetPixels32", [](Texture2D& t) { return t.GetPixels32(); }},
            {"pixels32", [](Texture2D& t) { return t.pixels32(); }},
            {"Clone", [](Texture2D& t) { return t.Clone()->GetPixels32(); }},
            {"SetPixel then GetPixels32",
             [](Texture2D& t) {
                 t.SetPixel(0, 0, t.GetPixel(0, 0));
                 t.Apply(false);
                 return t.GetPixels32();
             }},
        };
        // Without a mip chain the picture goes to the GPU a band of rows at a time.
        for (bool mips : {true, false})
            for (const Read& r : reads) {
                SCOPED_TRACE(std::string(r.how) + (format == TextureFormat::RGB24 ? " RGB24" : "") +
                             (mips ? "" : " in bands"));
                Texture2D loaded(2, 2, TextureFormat::ARGB32, mips);
                ASSERT_TRUE(loaded.LoadImage(png));
                EXPECT_EQ(loaded.format(), format);
                EXPECT_EQ(r.read(loaded), px);
            }
    }
    // A file that breaks off halfway refuses the bands it gave and leaves the texture as it was.
    Texture2D kept(3, 2, TextureFormat::ARGB32, false);
    kept.Fill(Color32(1, 2, 3, 4));
    kept.Apply(false);
    Texture2D source(64, 64, TextureFormat::ARGB32, false);
    source.SetPixels32(RandomPixels(64, 64, 5));
    std::vector<uint8_t> png = source.EncodeToPNG();
    png.resize(png.size() / 2);
    EXPECT_FALSE(kept.LoadImage(png));
    EXPECT_EQ(kept.width(), 3);
    EXPECT_EQ(kept.GetPixels32(), std::vector<Color32>(6, Color32(1, 2, 3, 4)));
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
}

// Bands of every height give the picture Decode gives, from one IDAT chunk (the game's files) or
// many (libpng's); rows from the bottom, the bands from the top down.
TEST(ImageCodecTest, BandsGiveThePictureDecodeGives) {
    Texture2D tex(53, 41, TextureFormat::ARGB32, false);
    tex.SetPixels32(RandomPixels(53, 41, 3));
    Texture2D opaque(53, 41, TextureFormat::RGB24, false);
    opaque.SetPixels32(RandomPixels(53, 41, 4));
    for (const std::vector<uint8_t>& png : {tex.EncodeToPNG(), opaque.EncodeToPNG()}) {
        DecodedImage whole;
        std::string error;
        ASSERT_TRUE(ImageCodec::Decode(png.data(), png.size(), whole, error)) << error;
        for (int bandRows : {1, 7, 41, 100}) {
            SCOPED_TRACE(bandRows);
            std::vector<Color32> got(whole.pixels.size(), Color32(9, 9, 9, 9));
            int expectTop = whole.height;
            bool alpha = false;
            auto header = [&](int w, int h, bool hasAlpha) {
                alpha = hasAlpha;
                return w == whole.width && h == whole.height;
            };
            auto band = [&](int y, int rows, const Color32* texels) {
                EXPECT_EQ(y + rows, expectTop) << "bands from the top down";
                expectTop = y;
                std::copy(texels, texels + static_cast<size_t>(rows) * whole.width,
                          got.begin() + static_cast<ptrdiff_t>(y) * whole.width);
                return true;
            };
            EXPECT_EQ(
                ImageCodec::DecodeInBands(png.data(), png.size(), bandRows, header, band, error),
                ImageCodec::Bands::Decoded)
                << error;
            EXPECT_EQ(expectTop, 0);
            EXPECT_EQ(alpha, whole.hasAlpha);
            EXPECT_EQ(got, whole.pixels);
        }
    }
    // Cut short, or not a kind the bands read.
    std::vector<uint8_t> png = tex.EncodeToPNG();
    auto header = [](int, int, bool) { return true; };
    auto band = [](int, int, const Color32*) { return true; };
    std::string error;
    std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2));
    EXPECT_EQ(ImageCodec::DecodeInBands(cut.data(), cut.size(), 8, header, band, error),
              ImageCodec::Bands::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ImageCodec::DecodeInBands(reinterpret_cast<const uint8_t*>("GIF89a.."), 8, 8, header,
                                        band, error),
              ImageCodec::Bands::NotForMe);
}

TEST(TextureCpuTest, Rgb24HasNoAlphaInPixelsOrFiles) {
    Texture2D tex(5, 4, TextureFormat::RGB24, false);
    auto px = RandomPixels(5, 4, 7);
    tex.SetPixels32(px);
    // The random alphas written above are dropped: without an alpha channel the texture reads back
    // as opaque.
    for (const Color32& c : tex.GetPixels32()) EXPECT_EQ(c.a, 255);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(tex.EncodeToPNG()));
    EXPECT_EQ(back.format(), TextureFormat::RGB24);
    for (size_t i = 0; i < px.size(); ++i) {
        Color32 want = px[i];
        want.a = 255;
        EXPECT_EQ(back.GetPixels32()[i], want);
    }
}

TEST(TextureCpuTest, LoadImageReadsJpegAndRefusesGarbageLeavingTheTextureAlone) {
    Texture2D tex(3, 3, TextureFormat::ARGB32, false);
    tex.Fill(Color32(1, 2, 3, 4));
    ASSERT_TRUE(tex.LoadImage(EncodeJpeg(40, 24, 200, 100, 50)));
    EXPECT_EQ(tex.width(), 40);
    EXPECT_EQ(tex.height(), 24);
    EXPECT_EQ(tex.format(), TextureFormat::RGB24);
    // Index 500 is column 20 of row 12, in the middle of the picture. JPEG is lossy, hence the
    // tolerance of 4.
    EXPECT_TRUE(Near(tex.GetPixels32()[24 * 40 / 2 + 20], Color32(200, 100, 50, 255), 4));

    Log::SetConsoleOutput(false);
    Texture2D keep(3, 3, TextureFormat::ARGB32, false);
    keep.Fill(Color32(1, 2, 3, 4));
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},  // truncated PNG
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16},                             // truncated JPEG
    };
    for (const auto& data : bad) {
        EXPECT_FALSE(keep.LoadImage(data));
        EXPECT_EQ(keep.width(), 3);
        // Index 4 is the centre of the 3 x 3 texture, which still holds its fill colour after the
        // refused load.
        EXPECT_EQ(keep.GetPixels32()[4], Color32(1, 2, 3, 4));
    }
    Log::SetConsoleOutput(true);
}

// Computes the CRC-32 that PNG chunks carry, one bit at a time. Negating the low bit gives a mask
// of all ones or zero, which applies the polynomial without a branch. Empty input gives 0.
uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of a signature and a header chunk only: all a file needs to claim its size.
std::vector<uint8_t> PngHeaderOnly(uint32_t w, uint32_t h) {
    // The last four bytes are the chunk length, most significant byte first. It counts the 13 data
    // bytes and neither the type nor the checksum. The checksum covers type and data but not the
    // length, so those two are built apart in the next vector.
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
    // PNG integers are big-endian: 16384 is written as 0, 0, 64, 0.
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) chunk.push_back(static_cast<uint8_t>(v >> (8 * i)));
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
    uint32_t crc = Crc32(chunk);
    out.insert(out.end(), chunk.begin(), chunk.end());
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return out;
}

// Writes the file with libpng directly, interlaced by the Adam7 scheme, and expects the rows from
// the top.
std::vector<uint8_t> EncodeInterlacedPng(const std::vector<Color32>& topFirst, int w, int h) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Instead of a file, libpng hands its output to this callback, which appends it to the vector
    // passed as the io pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // These pointers refer into the caller's pixels, and libpng keeps using them until the write
    // below is done, so both must outlive it. The cast drops const because the interface asks for
    // mutable rows, though writing just reads them.
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(const_cast<Color32*>(topFirst.data()) + y * w);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A file claims its size before it holds any pixels: claims beyond the limits, files cut short
// and a caller's tighter limits are refused with the reason, and nothing is kept.
TEST(ImageCodecTest, RefusesPicturesBeyondTheLimitsAndFilesCutShort) {
    Texture2D source(64, 48, TextureFormat::ARGB32, false);
    source.SetPixels32(RandomPixels(64, 48, 3));
    const std::vector<uint8_t> png = source.EncodeToPNG();
    const std::vector<uint8_t> jpeg = EncodeJpeg(640, 480, 10, 200, 30);
    // The JPEG's frame header with its size changed to 15360 x 12032, cut where the pixels
    // begin: libjpeg alone would fill 708 MB with grey and call it a picture.
    std::vector<uint8_t> hugeJpeg = jpeg;
    // Looks for the baseline frame marker after the two opening bytes. Behind the marker come two
    // bytes of length and one of precision, so the height starts at offset 5 and the width at 7,
    // high byte first: 12032 is 47 * 256 and 15360 is 60 * 256.
    for (size_t i = 2; i + 8 < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            hugeJpeg[i + 5] = 12032 >> 8, hugeJpeg[i + 6] = 12032 & 255;
            hugeJpeg[i + 7] = 15360 >> 8, hugeJpeg[i + 8] = 15360 & 255;
            break;
        }
    for (size_t i = 2; i + 1 < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xDA) {  // start of the scan
            // Keeps 20 bytes from the marker on: 14 of scan header for three components and 6 of
            // compressed data.
            hugeJpeg.resize(i + 20);
            break;
        }

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        ImageLimits limits;
        const char* reason;
    };
    // Empty braces mean the default limits. 4096 x 4096 passes those, so that file fails later,
    // for its missing pixels. The byte limit of 64 * 47 * 4 = 12032 is one row short of the 12288
    // bytes the picture needs, although its width and height are within bounds.
    const Case cases[] = {
        {"PNG header claiming 16384 x 16384", PngHeaderOnly(16384, 16384), {}, "larger than"},
        {"PNG header claiming 8000 x 8000 (256 MB)", PngHeaderOnly(8000, 8000), {}, "larger than"},
        {"PNG header claiming 4096 x 4096, no pixels", PngHeaderOnly(4096, 4096), {}, "truncated"},
        {"PNG cut in half", {png.begin(), png.begin() + png.size() / 2}, {}, "truncated"},
        {"PNG larger than its caller expects", png, ImageLimits::Exactly(32, 48), "larger than"},
        {"PNG beyond a caller's byte limit", png, {4096, 4096, 64 * 47 * 4}, "larger than"},
        {"JPEG claiming 15360 x 12032, cut after its header", hugeJpeg, {}, "larger than"},
        {"JPEG cut in half", {jpeg.begin(), jpeg.begin() + jpeg.size() / 2}, {}, "Premature end"},
        {"JPEG higher than its caller expects", jpeg, ImageLimits::Exactly(640, 479),
         "larger than"},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(c.data.data(), c.data.size(), image, error, c.limits))
            << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A refusal must leave the result empty, so a caller that ignores the return value finds
        // no half-filled picture.
        EXPECT_TRUE(image.pixels.empty()) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
    }

    // Exactly the caller's size is fine, and a texture takes the limits too.
    DecodedImage image;
    std::string error;
    EXPECT_TRUE(
        ImageCodec::Decode(png.data(), png.size(), image, error, ImageLimits::Exactly(64, 48)))
        << error;
    EXPECT_TRUE(
        ImageCodec::Decode(jpeg.data(), jpeg.size(), image, error, ImageLimits::Exactly(640, 480)))
        << error;
    Log::SetConsoleOutput(false);
    Texture2D surface(2, 2, TextureFormat::ARGB32, false);
    // The refused load has to leave the texture at its old 2 x 2 size; the same bytes load once
    // the limits fit.
    EXPECT_FALSE(surface.LoadImage(png.data(), png.size(), ImageLimits::Exactly(32, 32)));
    EXPECT_EQ(surface.width(), 2);
    Log::SetConsoleOutput(true);
    EXPECT_TRUE(surface.LoadImage(png.data(), png.size(), ImageLimits::Exactly(64, 48)));
    EXPECT_EQ(surface.GetPixels32(), source.GetPixels32());
}

// A text chunk whose header claims 2 GB: libpng would read it whole into memory before finding
// that the file ends. In a child with little address space the only error must be the end of
// the file, not the memory.
TEST(ImageCodecTest, AChunkClaimingGigabytesIsNotReadIntoMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    std::vector<uint8_t> file = PngHeaderOnly(9, 7);
    // The length 0x7C000000 claims 2,080,374,784 bytes, yet just six follow the chunk type.
    const uint8_t text[] = {0x7C, 0, 0, 0, 't', 'E', 'X', 't', 'd', 'a', 't', 'e', 0, 'x'};
    file.insert(file.end(), std::begin(text), std::end(text));
    // The limit is set in a child process, because the test runner itself could not go on under
    // it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 1 GiB of address space is less than the chunk claims, so reading it whole would fail on
        // memory and not with the expected error.
        rlimit space{size_t{1} << 30, size_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &space);
        DecodedImage image;
        std::string error;
        // The child reports through its exit status, since a failed expectation there would not
        // reach the parent. Leaving with _exit skips the exit handlers and static destructors
        // inherited from the test runner.
        bool ok = ImageCodec::Decode(file.data(), file.size(), image, error);
        ::_exit(!ok && error.find("truncated") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

// Interlaced files fill every row over seven passes; rows still end up bottom first.
TEST(ImageCodecTest, InterlacedPngKeepsEveryTexelAndRowOrder) {
    // Neither side is a multiple of 8, the size of the interlacing pattern, so the passes end in
    // partial blocks.
    const int w = 13, h = 9;
    auto topFirst = RandomPixels(w, h, 11);
    auto file = EncodeInterlacedPng(topFirst, w, h);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(file.data(), file.size(), image, error)) << error;
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(image.pixels[static_cast<size_t>(y) * w + x],
                      topFirst[static_cast<size_t>(h - 1 - y) * w + x])
                << x << "," << y;
}

// A PNG whose every row has the given filter type (0 to 4), made here byte by byte, since libpng
// picks plain rows for pictures a texel wide whatever it is asked.
std::vector<uint8_t> PngWithRowFilter(const std::vector<Color32>& topFirst, int w, int h,
                                      bool alpha, int type) {
    const size_t bpp = alpha ? 4 : 3, rowBytes = bpp * static_cast<size_t>(w);
    std::vector<uint8_t> raw(rowBytes * h), rows;
    for (size_t i = 0; i < topFirst.size(); ++i)
        for (size_t c = 0; c < bpp; ++c) raw[i * bpp + c] = (&topFirst[i].r)[c];
    for (int y = 0; y < h; ++y) {
        rows.push_back(static_cast<uint8_t>(type));
        const uint8_t* row = raw.data() + y * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = y > 0 ? row[i - rowBytes] : 0;
            const int c = i >= bpp && y > 0 ? row[i - bpp - rowBytes] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const int predicted[] = {0, a, b, (a + b) / 2, paeth};
            rows.push_back(static_cast<uint8_t>(row[i] - predicted[type]));
        }
    }
    uLongf packedSize = compressBound(rows.size());
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), rows.size(), 6);
    packed.resize(packedSize);
    std::vector<uint8_t> out = PngHeaderOnly(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    if (!alpha) {
        out[25] = 2;  // RGB, and the header's checksum again
        const uint32_t crc = Crc32(std::vector<uint8_t>(out.begin() + 12, out.begin() + 29));
        for (int i = 0; i < 4; ++i) out[29 + i] = static_cast<uint8_t>(crc >> (8 * (3 - i)));
    }
    auto chunk = [&out](const char* name, const std::vector<uint8_t>& body) {
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(body.size() >> (8 * i)));
        std::vector<uint8_t> typed(name, name + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        out.insert(out.end(), typed.begin(), typed.end());
        const uint32_t crc = Crc32(typed);
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    };
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// Every row filter on pictures narrower and wider than the eight bytes the fast paths take at a
// time: a texel's left neighbour is never read before the row starts.
TEST(ImageCodecTest, EveryRowFilterDecodesNarrowAndWidePictures) {
    const char* names[] = {"none", "sub", "up", "average", "paeth"};
    for (int filter = 0; filter < 5; ++filter)
        for (int w : {1, 2, 3, 5})
            for (bool alpha : {true, false}) {
                const int h = 4;
                std::vector<Color32> topFirst = RandomPixels(w, h, 7 * w + filter);
                if (!alpha)
                    for (Color32& c : topFirst) c.a = 255;
                const auto file = PngWithRowFilter(topFirst, w, h, alpha, filter);
                DecodedImage image;
                std::string error;
                const std::string what = std::string(names[filter]) + " " + std::to_string(w) +
                                         (alpha ? " wide RGBA" : " wide RGB");
                ASSERT_TRUE(ImageCodec::Decode(file.data(), file.size(), image, error))
                    << what << ": " << error;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(image.pixels[static_cast<size_t>(y) * w + x],
                                  topFirst[static_cast<size_t>(h - 1 - y) * w + x])
                            << what << " at " << x << "," << y;
            }
}

TEST(TextureCpuTest, BlocksAndSinglePixelsAddressRowsFromTheBottom) {
    Texture2D tex(4, 3, TextureFormat::RGBA32, false);
    tex.SetWrapMode(TextureWrapMode::Clamp);
    tex.Fill(Color32(0, 0, 0, 0));
    std::vector<Color32> block = {Color32(10, 0, 0, 255), Color32(20, 0, 0, 255),
                                  Color32(30, 0, 0, 255), Color32(40, 0, 0, 255)};
    tex.SetPixels32(1, 1, 2, 2, block);
    EXPECT_EQ(tex.GetPixels32()[1 * 4 + 1], block[0]);
    EXPECT_EQ(tex.GetPixels32()[2 * 4 + 2], block[3]);
    Color c = tex.GetPixel(2, 1);
    EXPECT_NEAR(c.r, 20 / 255.0f, 1e-6);
    EXPECT_EQ(Color32(tex.GetPixel(-5, 1)), Color32(0, 0, 0, 0));  // clamped to column 0
    tex.SetWrapMode(TextureWrapMode::Repeat);
    EXPECT_EQ(Color32(tex.GetPixel(5, 1)), block[0]);  // column 1 again

    auto got = tex.GetPixels(1, 1, 2, 2);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(Color32(got[3]), block[3]);

    Log::SetConsoleOutput(false);
    tex.SetPixels32(3, 2, 2, 2, block);  // outside: refused, nothing changes
    EXPECT_EQ(tex.GetPixels32()[2 * 4 + 3], Color32(0, 0, 0, 0));
    tex.Apply(false, true);
    EXPECT_FALSE(tex.isReadable());
    EXPECT_TRUE(tex.GetPixels32().empty());
    EXPECT_TRUE(tex.EncodeToPNG().empty());
    Log::SetConsoleOutput(true);
}

TEST(MeshTest, NormalsBoundsAndVersionFollowTheData) {
    Mesh m;
    uint64_t v0 = m.version();
    // A quad facing the camera (-z), wound clockwise as seen from there.
    m.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    EXPECT_GT(m.version(), v0);
    m.RecalculateNormals();
    for (const Vector3& n : m.normals()) {
        EXPECT_NEAR(n.x, 0, 1e-6);
        EXPECT_NEAR(n.z, -1, 1e-6);
    }
    EXPECT_EQ(m.bounds().size(), Vector3(2, 2, 0));

    Log::SetConsoleOutput(false);
    uint64_t before = m.version();
    m.SetTriangles({0, 1, 9});
    m.SetUV({{0, 0}});
    Log::SetConsoleOutput(true);
    EXPECT_EQ(m.triangles().size(), 6u);
    EXPECT_TRUE(m.uv().empty());
    EXPECT_EQ(m.version(), before);

    // Fewer vertices drop the triangles that point past them.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_TRUE(m.normals().empty());

    auto cube = Mesh::CreateCube(2);
    cube->RecalculateBounds();
    EXPECT_EQ(cube->bounds().size(), Vector3(2, 2, 2));
    // Built-in shapes wind their faces outwards: recomputed normals agree with the stored ones.
    auto sphere = Mesh::CreateSphere(1, 12, 8);
    Mesh copy(*sphere);
    copy.RecalculateNormals();
    for (size_t i = 0; i < copy.normals().size(); ++i) {
        if (std::abs(sphere->vertices()[i].y) > 0.999f)
            continue;  // pole copies touch only degenerate triangles
        EXPECT_GT(glm::dot(copy.normals()[i], sphere->normals()[i]), 0.9f) << i;
    }
}

}  // namespace
