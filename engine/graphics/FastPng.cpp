#include "engine/graphics/FastPng.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace engine {

namespace {

// ---- Deflate for runs of zeros ----

// Deflate's bit stream: fields LSB first, Huffman codes most significant bit first.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Bits(uint32_t value, int count) {
        // Between calls fewer than 8 bits wait in the accumulator, so the fields used here fit
        // easily. value must have no bits set above count, or they would spill into the next
        // field.
        acc_ |= static_cast<uint64_t>(value) << n_;
        n_ += count;
        while (n_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            n_ -= 8;
        }
    }
    void Code(uint32_t code, int length) {
        uint32_t reversed = 0;
        // Mirrors the code because Bits sends the lowest bit first: 110 of length 3 becomes 011
        // and leaves as 1, 1, 0.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    void Align() {
        if (n_ > 0) Bits(0, 8 - n_);
    }

  private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int n_ = 0;
};

// Canonical Huffman codes for the given lengths (0: unused).
template <size_t N>
std::array<uint32_t, N> CanonicalCodes(const std::array<uint8_t, N>& lengths) {
    std::array<int, 16> count{};
    for (uint8_t l : lengths)
        if (l) ++count[l];
    std::array<uint32_t, 16> next{};
    uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        // The first code of each length follows from the number of shorter ones. Lengths 1, 2, 3,
        // 3 give first codes 0, 10 and 110 in binary, and the second symbol of length 3 gets 111.
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::array<uint32_t, N> codes{};
    for (size_t s = 0; s < N; ++s)
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kCodeLengthOrder[] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                    11, 4,  12, 3, 13, 2, 14, 1, 15};

// One dynamic block holding `count` zero bytes: a literal zero, then copies of 258 at distance
// one. About two bits per 258 bytes, written in time proportional to the number of copies.
void DeflateZeros(std::vector<uint8_t>& out, size_t count, bool final) {
    // count must be at least 1, as the first byte is a literal. For 1000 bytes that leaves 999: 3
    // copies of 258 and a rest of 225.
    const size_t copies = (count - 1) / 258;
    const size_t rest = (count - 1) % 258;
    int restSymbol = -1, restIndex = 0;
    if (rest >= 3) {
        // Finds the last base not above rest. 225 lies between 195 and 227, giving index 26 and
        // symbol 283, with 225 - 195 = 30 in its five extra bits.
        restIndex =
            static_cast<int>(std::upper_bound(std::begin(kLengthBase), std::end(kLengthBase) - 1,
                                              static_cast<int>(rest)) -
                             std::begin(kLengthBase)) -
            1;
        restSymbol = 257 + restIndex;
    }
    const size_t literalZeros = 1 + (rest < 3 ? rest : 0);

    // The symbols in use, most frequent first, get the lengths 1, 2, ..., k-1, k-1: a complete
    // code.
    std::vector<std::pair<size_t, int>> used = {{literalZeros, 0}, {1, 256}};
    if (copies) used.push_back({copies, 285});
    if (restSymbol >= 0) used.push_back({1, restSymbol});
    // With four symbols the lengths are 1, 2, 3, 3. None exceeds 3, which the fixed code-length
    // code below relies on.
    std::stable_sort(used.begin(), used.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::array<uint8_t, 286> litLengths{};
    for (size_t i = 0; i < used.size(); ++i)
        litLengths[used[i].second] = static_cast<uint8_t>(std::min(i + 1, used.size() - 1));
    const auto litCodes = CanonicalCodes(litLengths);
    const int maxSymbol = std::max_element(used.begin(), used.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->second;
    const int nlit = std::max(257, maxSymbol + 1);

    // Code lengths of both alphabets (one distance code, length 1), zero runs as 17 and 18.
    std::vector<uint8_t> sequence(litLengths.begin(), litLengths.begin() + nlit);
    sequence.push_back(1);
    struct ClSymbol {
        int symbol, extra, extraBits;
    };
    std::vector<ClSymbol> cl;
    for (size_t i = 0; i < sequence.size();) {
        if (sequence[i] != 0) {
            cl.push_back({sequence[i++], 0, 0});
            continue;
        }
        size_t run = 0;
        while (i + run < sequence.size() && sequence[i + run] == 0) ++run;
        i += run;
        // Symbol 18 covers 11 to 138 zeros and symbol 17 covers 3 to 10. The 255 unused literals
        // between symbols 0 and 256 become runs of 138 and 117.
        while (run >= 11) {
            size_t n = std::min<size_t>(run, 138);
            cl.push_back({18, static_cast<int>(n - 11), 7});
            run -= n;
        }
        if (run >= 3) {
            cl.push_back({17, static_cast<int>(run - 3), 3});
            run = 0;
        }
        while (run--) cl.push_back({0, 0, 0});
    }
    std::array<uint8_t, 19> clLengths{};
    // Four codes of 3 bits and two of 2 bits fill the code space exactly: 4/8 + 2/4 = 1.
    for (int s : {0, 1, 2, 3}) clLengths[s] = 3;
    clLengths[17] = 2;
    clLengths[18] = 2;
    const auto clCodes = CanonicalCodes(clLengths);

    BitWriter w(out);
    w.Bits(final ? 1 : 0, 1);
    w.Bits(2, 2);
    w.Bits(static_cast<uint32_t>(nlit - 257), 5);
    w.Bits(0, 5);
    constexpr int kSent = 18;  // up to code-length symbol 1, the last of ours in the sending order
    w.Bits(kSent - 4, 4);
    for (int i = 0; i < kSent; ++i) w.Bits(clLengths[kCodeLengthOrder[i]], 3);
    for (const ClSymbol& c : cl) {
        w.Code(clCodes[c.symbol], clLengths[c.symbol]);
        if (c.extraBits) w.Bits(static_cast<uint32_t>(c.extra), c.extraBits);
    }
    auto literal = [&](int s) { w.Code(litCodes[s], litLengths[s]); };
    constexpr uint32_t kDistanceCode = 0;  // the only distance code, one bit long
    // This literal gives the distance-one copies a zero to repeat, so the block does not depend on
    // what the band before it ended with.
    literal(0);
    for (size_t i = 0; i < copies; ++i) {
        literal(285);
        w.Code(kDistanceCode, 1);
    }
    if (restSymbol >= 0) {
        literal(restSymbol);
        if (kLengthExtra[restIndex])
            w.Bits(static_cast<uint32_t>(rest - kLengthBase[restIndex]), kLengthExtra[restIndex]);
        w.Code(kDistanceCode, 1);
    }
    for (size_t i = 1; i < literalZeros; ++i) literal(0);
    literal(256);
    if (!final) {
        // An empty stored block brings the stream to a byte boundary for the next band.
        w.Bits(0, 3);
        w.Align();
        for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF}) out.push_back(b);
    } else {
        w.Align();
    }
}

// ---- Rows with content ----

uint8_t Paeth(int a, int b, int c) {
    // p estimates the byte from left, above and upper left: 10, 20 and 12 give p = 18, closest to
    // 20. Ties must fall in the order a, b, c, because the decoder repeats the same choice.
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Filters one row the way libpng chooses by default: the filter whose output has the smallest sum
// of absolute values, read as signed bytes. The sums come first, in one pass; only the chosen
// filter is then written.
void FilterRow(const uint8_t* row, const uint8_t* prev, size_t bytes, int bpp, uint8_t* out) {
    const size_t lead = std::min(bytes, static_cast<size_t>(bpp));
    auto mag = [](int v) {
        return static_cast<uint32_t>(std::abs(static_cast<int8_t>(static_cast<uint8_t>(v))));
    };
    uint64_t sum[5] = {0, 0, 0, 0, 0};
    // The first bpp bytes have no left neighbour. With a and c zero, filter 1 leaves x, filter 3
    // halves b, and Paeth picks b.
    for (size_t i = 0; i < lead; ++i) {
        const int x = row[i], b = prev[i];
        sum[0] += mag(x);
        sum[1] += mag(x);
        sum[2] += mag(x - b);
        sum[3] += mag(x - (b >> 1));
        sum[4] += mag(x - b);
    }
    for (size_t i = lead; i < bytes; ++i) {
        const int x = row[i], a = row[i - bpp], b = prev[i], c = prev[i - bpp];
        sum[0] += mag(x);
        sum[1] += mag(x - a);
        sum[2] += mag(x - b);
        sum[3] += mag(x - ((a + b) >> 1));
        sum[4] += mag(x - Paeth(a, b, c));
    }
    // The index is also the filter type byte PNG puts before the row. On a tie the lowest type
    // wins, so a zero row below a zero row gets type 0.
    const int best = static_cast<int>(std::min_element(sum, sum + 5) - sum);
    out[0] = static_cast<uint8_t>(best);
    uint8_t* f = out + 1;
    for (size_t i = 0; i < bytes; ++i) {
        const int x = row[i];
        const int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
        const int b = prev[i];
        const int c = i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0;
        int v = x;
        switch (best) {
            case 1:
                v = x - a;
                break;
            case 2:
                v = x - b;
                break;
            case 3:
                v = x - ((a + b) >> 1);
                break;
            case 4:
                v = x - Paeth(a, b, c);
                break;
            default:
                break;
        }
        f[i] = static_cast<uint8_t>(v);
    }
}

// Level 4 makes files as small as level 6 does on these pictures, in two thirds of the time.
constexpr int kContentLevel = 4;

struct Band {
    int firstRow = 0, rows = 0;  // in file order, top first
    bool zeros = false;
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    size_t rawSize = 0;
};

// Runs on several threads at once: it writes only to its own band and shares raw for reading.
// final must be true for the last band alone.
void DeflateBand(Band& band, const std::vector<uint8_t>& raw, size_t rowBytes, int bpp,
                 bool final) {
    const size_t stride = rowBytes + 1;
    band.rawSize = static_cast<size_t>(band.rows) * stride;
    // Filter type 0 in front of zero pixels is itself a zero, so the band is one run of rawSize
    // zero bytes and needs no buffer.
    if (band.zeros) {
        DeflateZeros(band.deflated, band.rawSize, final);
        // Adler-32 of n zero bytes: a = 1, b = n.
        band.adler = (static_cast<uLong>(band.rawSize % 65521) << 16) | 1u;
        return;
    }
    std::vector<uint8_t> filtered(band.rawSize);
    const std::vector<uint8_t> zeroRow(rowBytes, 0);
    for (int r = 0; r < band.rows; ++r) {
        const int fileRow = band.firstRow + r;
        const uint8_t* row = raw.data() + static_cast<size_t>(fileRow) * rowBytes;
        // The row above may belong to another band. It is read from raw, so no band waits for
        // another; only the top row of the file is filtered against zeros.
        const uint8_t* prev = fileRow > 0 ? row - rowBytes : zeroRow.data();
        FilterRow(row, prev, rowBytes, bpp, filtered.data() + static_cast<size_t>(r) * stride);
    }
    band.adler = adler32(1, filtered.data(), static_cast<uInt>(filtered.size()));
    z_stream z{};
    // Negative window bits ask for raw deflate without header or checksum, as Encode writes those
    // once for the whole stream.
    deflateInit2(&z, kContentLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    band.deflated.resize(deflateBound(&z, filtered.size()) + 16);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = band.deflated.data();
    z.avail_out = static_cast<uInt>(band.deflated.size());
    // A sync flush ends with an empty stored block on a byte boundary, just as DeflateZeros does,
    // and leaves the stream open.
    deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
    band.deflated.resize(band.deflated.size() - z.avail_out);
    deflateEnd(&z);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length field counts the data alone while the CRC covers type and data, hence size + 4. type
// must hold four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    Put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

// The file around a finished zlib stream.
std::vector<uint8_t> Wrap(const uint8_t* idat, size_t idatSize, int width, int height,
                          int channels) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(idatSize + 64);
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    for (uint8_t b :
         {uint8_t(8), uint8_t(channels == 4 ? 6 : 2), uint8_t(0), uint8_t(0), uint8_t(0)})
        ihdr.push_back(b);
    Chunk(png, "IHDR", ihdr.data(), ihdr.size());
    Chunk(png, "IDAT", idat, idatSize);
    Chunk(png, "IEND", nullptr, 0);
    return png;
}

std::vector<uint8_t> Wrap(const std::vector<uint8_t>& idat, int width, int height, int channels) {
    return Wrap(idat.data(), idat.size(), width, height, channels);
}

// SUB or UP for a row, whichever makes the smaller sum of bytes read as signed (libpng's
// measure), judged on every seventh byte: on painted pictures nearly as small as trying all five
// filters for a fraction of the work, and the two filters cheapest to undo. An empty row is left
// unfiltered (0). `row` and `prev` hold the row and the one above it (zeros for the first),
// packed.
uint8_t ChooseSubOrUp(const uint8_t* row, const uint8_t* prev, size_t bytes, int bpp,
                      const uint8_t* zeros) {
    if (std::memcmp(row, zeros, bytes) == 0) return 0;
    const size_t n = static_cast<size_t>(bpp);
    uint32_t sumSub = 0, sumUp = 0;
    for (size_t i = n; i < bytes; i += 7) {
        sumSub += static_cast<uint32_t>(std::abs(static_cast<int8_t>(row[i] - row[i - n])));
        sumUp += static_cast<uint32_t>(std::abs(static_cast<int8_t>(row[i] - prev[i])));
    }
    return sumUp < sumSub ? 2 : 1;
}

// The row filtered into out (its filter byte, then the bytes).
void FilterSubOrUp(const uint8_t* row, const uint8_t* prev, size_t bytes, int bpp, uint8_t* out,
                   const uint8_t* zeros) {
    uint8_t* f = out + 1;
    const size_t n = static_cast<size_t>(bpp), lead = std::min(bytes, n);
    out[0] = ChooseSubOrUp(row, prev, bytes, bpp, zeros);
    if (out[0] == 0) {
        std::memset(f, 0, bytes);
    } else if (out[0] == 2) {
        for (size_t i = 0; i < bytes; ++i) f[i] = static_cast<uint8_t>(row[i] - prev[i]);
    } else {
        for (size_t i = 0; i < lead; ++i) f[i] = row[i];
        for (size_t i = lead; i < bytes; ++i) f[i] = static_cast<uint8_t>(row[i] - row[i - n]);
    }
}

// The same where out lies `shift` (one or more) bytes past row, over it: the bytes are written
// from the last, so each is read before anything lands on it.
void FilterSubOrUpOver(uint8_t* row, const uint8_t* prev, size_t bytes, size_t shift,
                       const uint8_t* zeros) {
    constexpr size_t n = 4;
    const uint8_t type = ChooseSubOrUp(row, prev, bytes, 4, zeros);
    uint8_t* f = row + shift;
    if (type == 0) {
        std::memset(f, 0, bytes);
    } else if (type == 2) {
        for (size_t i = bytes; i-- > 0;) f[i] = static_cast<uint8_t>(row[i] - prev[i]);
    } else {
        for (size_t i = bytes; i-- > n;) f[i] = static_cast<uint8_t>(row[i] - row[i - n]);
        for (size_t i = std::min(bytes, n); i-- > 0;) f[i] = row[i];
    }
    f[-1] = type;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Measured on a stamp surface and a painted picture, levels 2 to 7 make files within a few per
// cent of each other's size; level 2 is the quickest to make and its files the quickest to read.
constexpr int kLibdeflateLevel = 2;

// Deflates the filtered rows into a PNG.
std::vector<uint8_t> Deflate(const uint8_t* filtered, size_t size, int width, int height,
                             int channels) {
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kLibdeflateLevel));
    if (!compressor) return {};
    // Room for the worst case, left uninitialised: only the pages the compressed data reaches
    // become memory, a megabyte or two of a surface's sixteen.
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
    std::unique_ptr<uint8_t[]> idat(new uint8_t[bound]);
    const size_t n = libdeflate_zlib_compress(compressor.get(), filtered, size, idat.get(), bound);
    if (n == 0) return {};
    return Wrap(idat.get(), n, width, height, channels);
}

std::vector<uint8_t> EncodeWithLibdeflate(const Color32* pixels, int width, int height,
                                          int channels) {
    const size_t rowBytes = static_cast<size_t>(width) * channels, stride = rowBytes + 1;
    std::vector<uint8_t> filtered(stride * height);
    std::vector<uint8_t> zeros(rowBytes, 0), packed, packedPrev;
    if (channels == 3) packed.resize(rowBytes), packedPrev.assign(rowBytes, 0);
    const uint8_t* prev = zeros.data();
    for (int r = 0; r < height; ++r) {
        const Color32* src = pixels + static_cast<size_t>(height - 1 - r) * width;
        const uint8_t* row = reinterpret_cast<const uint8_t*>(src);
        if (channels == 3) {
            for (int x = 0; x < width; ++x) {
                packed[x * 3] = src[x].r;
                packed[x * 3 + 1] = src[x].g;
                packed[x * 3 + 2] = src[x].b;
            }
            row = packed.data();
        }
        FilterSubOrUp(row, prev, rowBytes, channels,
                      filtered.data() + static_cast<size_t>(r) * stride, zeros.data());
        if (channels == 3) {
            packed.swap(packedPrev);
            prev = packedPrev.data();
        } else {
            prev = row;
        }
    }
    return Deflate(filtered.data(), filtered.size(), width, height, channels);
}

}  // namespace

std::vector<uint8_t> FastPng::EncodeInPlace(uint8_t* buffer, size_t capacity, int width,
                                            int height) {
    if (!buffer || width <= 0 || height <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4, stride = rowBytes + 1;
    if (capacity / stride < static_cast<size_t>(height)) return {};
    // Rows into file order (top first), then each filtered into its place in the stream, from
    // the last: row r moves r + 1 bytes on, over bytes already used, and the row above it, which
    // its UP filter reads, is still untouched.
    std::vector<uint8_t> swap(rowBytes), zeros(rowBytes, 0);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = buffer + static_cast<size_t>(top) * rowBytes;
        uint8_t* b = buffer + static_cast<size_t>(bottom) * rowBytes;
        std::memcpy(swap.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, swap.data(), rowBytes);
    }
    for (int r = height - 1; r >= 0; --r) {
        uint8_t* row = buffer + static_cast<size_t>(r) * rowBytes;
        const uint8_t* prev = r > 0 ? row - rowBytes : zeros.data();
        FilterSubOrUpOver(row, prev, rowBytes, static_cast<size_t>(r) + 1, zeros.data());
    }
    return Deflate(buffer, stride * height, width, height, 4);
}

std::vector<uint8_t> FastPng::Encode(const Color32* pixels, int width, int height, int channels,
                                     int threads, Deflater deflater) {
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
    if (deflater == Deflater::Libdeflate)
        return EncodeWithLibdeflate(pixels, width, height, channels);
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    // Rows in file order (top first), packed to the channels kept.
    std::vector<uint8_t> raw(rowBytes * height);
    std::vector<bool> empty(height);
    for (int r = 0; r < height; ++r) {
        const Color32* src = pixels + static_cast<size_t>(height - 1 - r) * width;
        uint8_t* dst = raw.data() + static_cast<size_t>(r) * rowBytes;
        if (channels == 4) {
            std::memcpy(dst, src, rowBytes);
        } else {
            for (int x = 0; x < width; ++x) {
                dst[x * 3] = src[x].r;
                dst[x * 3 + 1] = src[x].g;
                dst[x * 3 + 2] = src[x].b;
            }
        }
        empty[r] = std::all_of(dst, dst + rowBytes, [](uint8_t b) { return b == 0; });
    }

    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int contentRows = 0;
    for (int r = 0; r < height; ++r) contentRows += empty[r] ? 0 : 1;
    const int bandRows = std::max(32, (contentRows + threads - 1) / std::max(1, threads));

    // Runs of at least a few empty rows become zero bands; the rest is cut into bands of content.
    constexpr int kMinEmptyRun = 4;
    std::vector<Band> bands;
    for (int r = 0; r < height;) {
        int run = 0;
        while (r + run < height && empty[r + run]) ++run;
        if (run >= kMinEmptyRun || (run > 0 && r + run == height && r == 0)) {
            bands.push_back({r, run, true, {}, 1, 0});
            r += run;
            continue;
        }
        const int start = r;
        while (r < height && r - start < bandRows) {
            int ahead = 0;
            while (r + ahead < height && empty[r + ahead] && ahead < kMinEmptyRun) ++ahead;
            if (ahead >= kMinEmptyRun) break;
            ++r;
        }
        bands.push_back({start, r - start, false, {}, 1, 0});
    }

    {
        std::vector<std::thread> workers;
        for (size_t i = 0; i < bands.size(); ++i) {
            const bool final = i + 1 == bands.size();
            // One thread (or a build without threads) deflates in place.
            if (bands[i].zeros || threads <= 1) {
                DeflateBand(bands[i], raw, rowBytes, channels, final);
            } else {
                workers.emplace_back(
                    [&, i, final] { DeflateBand(bands[i], raw, rowBytes, channels, final); });
                if (static_cast<int>(workers.size()) >= threads) {
                    for (auto& t : workers) t.join();
                    workers.clear();
                }
            }
        }
        for (auto& t : workers) t.join();
    }

    std::vector<uint8_t> idat = {0x78, 0x01};
    uLong adler = 1;
    for (const Band& b : bands) {
        idat.insert(idat.end(), b.deflated.begin(), b.deflated.end());
        adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawSize));
    }
    Put32(idat, static_cast<uint32_t>(adler));

    return Wrap(idat, width, height, channels);
}

}  // namespace engine
