/*
 * Turns a bottom-up pixel array into a complete PNG in memory over several calls. The constructor
 * checks the input and opens one zlib stream, kept on the heap with the row cursor and the
 * compressed bytes so far. Step flips, filters and deflates a band of rows; the call that reaches
 * the last row also ends the stream and builds the file's chunks. Callers repeat Step until it
 * returns true and then stop, since the pixels and compressed bytes are dropped there.
 */
#include "engine/graphics/PngStepEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Big-endian, as PNG stores its integers: 300 becomes 00 00 01 2C.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t size) {
    Put32(png, static_cast<uint32_t>(size));
    // The CRC covers the type and the data but not the length, so its start is taken after the
    // length is written.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    if (size) png.insert(png.end(), data, data + size);
    Put32(png, static_cast<uint32_t>(
                   crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

}  // namespace

struct PngStepEncoder::State {
    std::vector<Color32> pixels;
    int width = 0, height = 0, channels = 4, rowsPerStep = 16;
    int nextRow = 0;  // in file order, top first
    bool failed = false;
    // zlib's internal state points back at this struct, so its address must not change; moving the
    // encoder moves only the pointer to State.
    z_stream z{};
    bool zOpen = false;
    std::vector<uint8_t> idat;
    std::vector<uint8_t> line, filtered;
};

PngStepEncoder::PngStepEncoder(std::vector<Color32> pixels, int width, int height, int channels,
                               int rowsPerStep)
    : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.pixels = std::move(pixels);
    s.width = width;
    s.height = height;
    s.channels = channels == 3 ? 3 : 4;
    s.rowsPerStep = std::max(1, rowsPerStep);
    s.failed = width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
               s.pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!s.failed) {
        s.zOpen = deflateInit2(&s.z, 1, Z_DEFLATED, 15, 8, Z_RLE) == Z_OK;
        s.failed = !s.zOpen;
    }
    const size_t rowBytes = static_cast<size_t>(s.width) * s.channels;
    s.line.resize(rowBytes);
    s.filtered.resize(rowBytes + 1);
}

PngStepEncoder::~PngStepEncoder() {
    if (s_ && s_->zOpen) deflateEnd(&s_->z);
}
PngStepEncoder::PngStepEncoder(PngStepEncoder&&) noexcept = default;
PngStepEncoder& PngStepEncoder::operator=(PngStepEncoder&&) noexcept = default;

bool PngStepEncoder::Step(std::vector<uint8_t>& out) {
    State& s = *s_;
    if (s.failed) {
        out.clear();
        return true;
    }
    const size_t rowBytes = static_cast<size_t>(s.width) * s.channels;
    // With 40 rows and 16 a step the calls stop at 16, 32 and 40, and the third also finishes the
    // file.
    const int last = std::min(s.height, s.nextRow + s.rowsPerStep);
    uint8_t buffer[1 << 15];
    // A full buffer means deflate may hold more output, so it is called again; once the loop ends
    // normally the row's input is used up and `filtered` can be overwritten.
    auto drain = [&](int flush) {
        do {
            s.z.next_out = buffer;
            s.z.avail_out = sizeof buffer;
            const int r = deflate(&s.z, flush);
            if (r == Z_STREAM_ERROR) {
                s.failed = true;
                return;
            }
            s.idat.insert(s.idat.end(), buffer, buffer + (sizeof buffer - s.z.avail_out));
        } while (s.z.avail_out == 0 || (flush == Z_FINISH && s.z.avail_in > 0));
    };
    for (; s.nextRow < last; ++s.nextRow) {
        // File row 0 is the top one: at height 4 it is read from source row 3.
        const Color32* src =
            s.pixels.data() + static_cast<size_t>(s.height - 1 - s.nextRow) * s.width;
        if (s.channels == 4) {
            std::memcpy(s.line.data(), src, rowBytes);
        } else {
            for (int x = 0; x < s.width; ++x) {
                s.line[x * 3] = src[x].r;
                s.line[x * 3 + 1] = src[x].g;
                s.line[x * 3 + 2] = src[x].b;
            }
        }
        s.filtered[0] = 1;  // SUB
        // Subtracts the same channel of the pixel to the left, modulo 256; the first pixel has no
        // left neighbour and is stored unchanged. Red 30 followed by red 29 gives 30, 255.
        for (size_t i = 0; i < rowBytes; ++i)
            s.filtered[i + 1] = static_cast<uint8_t>(
                s.line[i] - (i >= static_cast<size_t>(s.channels) ? s.line[i - s.channels] : 0));
        s.z.next_in = s.filtered.data();
        s.z.avail_in = static_cast<uInt>(s.filtered.size());
        drain(Z_NO_FLUSH);
        if (s.failed) break;
    }
    if (!s.failed && s.nextRow < s.height) return false;
    if (!s.failed) {
        s.z.next_in = nullptr;
        s.z.avail_in = 0;
        int r = Z_OK;
        while (r != Z_STREAM_END && !s.failed) {
            s.z.next_out = buffer;
            s.z.avail_out = sizeof buffer;
            r = deflate(&s.z, Z_FINISH);
            if (r == Z_STREAM_ERROR) s.failed = true;
            s.idat.insert(s.idat.end(), buffer, buffer + (sizeof buffer - s.z.avail_out));
        }
    }
    out.clear();
    if (s.failed) return true;
    out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(s.width));
    Put32(ihdr, static_cast<uint32_t>(s.height));
    // 8 bits a channel, colour type 6 (RGBA) or 2 (RGB), then zero for the compression, filter and
    // interlace methods.
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(s.channels == 4 ? 6 : 2), 0, 0, 0});
    Chunk(out, "IHDR", ihdr.data(), ihdr.size());
    Chunk(out, "IDAT", s.idat.data(), s.idat.size());
    Chunk(out, "IEND", nullptr, 0);
    s.idat.clear();
    s.pixels.clear();
    return true;
}

}  // namespace engine
