/*
 * Turns 16-bit samples into Ogg Vorbis bytes in memory, turns such bytes back into samples, and
 * parses the baker's WAV bytes. EncodeMatchingOgg is a feedback loop over the encoder and the
 * decoder: it encodes, decodes the result, compares loudness and peak with the source, and tries
 * another gain until the copy is close enough or its list of gains runs out. VorbisEncoder has to
 * be used in the order Start, Write, Finish, after which its bytes hold the complete stream.
 * Failures come back as false with a text in error.
 */
#include "tools/assetbake/sound/OggVorbis.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/assetbake/sound/Synth.h"

namespace assetbake::sound {

namespace {

// The top byte is widened to uint32_t before its shift, because a uint8_t promotes to int and a
// byte of 0x80 or more shifted by 24 would not fit one. The caller must make sure that at + 3 lies
// inside the string.
uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// The encoder's state, torn down in the reverse order of its making on every path.
class VorbisEncoder {
  public:
    VorbisEncoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    // The info and comment structs are set up in the constructor, so they are cleared without a
    // flag; the other three exist only if Start got that far.
    ~VorbisEncoder() {
        if (streamReady_) ogg_stream_clear(&stream_);
        if (blockReady_) vorbis_block_clear(&block_);
        if (dspReady_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The libvorbis structs point at one another (dsp_ keeps the address of info_, block_ that of
    // dsp_), so a copied encoder would refer into the old one and free its memory twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Start(int channels, int rate, float quality, uint32_t serial, std::string& error) {
        if (vorbis_encode_init_vbr(&info_, channels, rate, quality) != 0) {
            error = "the Vorbis encoder takes no such channels, rate or quality";
            return false;
        }
        if (vorbis_analysis_init(&dsp_, &info_) != 0) {
            error = "the Vorbis encoder did not start";
            return false;
        }
        dspReady_ = true;
        vorbis_block_init(&dsp_, &block_);
        blockReady_ = true;
        // The serial number is written into each Ogg page, so equal samples give equal bytes only
        // with an equal serial.
        ogg_stream_init(&stream_, static_cast<int>(serial));
        streamReady_ = true;

        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The headers end a page of their own, so the audio starts on a fresh one.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) Append(page);
        return true;
    }

    void Write(const float* samples, int frames, int channels) {
        constexpr int kChunk = 4096;
        for (int at = 0; at < frames; at += kChunk) {
            const int n = std::min(kChunk, frames - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, n);
            // libvorbis wants one array per channel, so the interleaved input is split: in stereo,
            // frame 5 of channel 1 is read from index 5 * 2 + 1 = 11.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c];
            vorbis_analysis_wrote(&dsp_, n);
            Drain();
        }
    }

    void Finish() {
        // A count of zero tells libvorbis that the input has ended. It then hands out the
        // remaining blocks and marks the end of the stream so that the decoder can trim the
        // padding; the equal sample count EncodeMatchingOgg demands depends on this.
        vorbis_analysis_wrote(&dsp_, 0);
        Drain();
    }

    std::string bytes;

  private:
    void Append(const ogg_page& page) {
        bytes.append(reinterpret_cast<const char*>(page.header),
                     static_cast<size_t>(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }

    // Moves whatever is ready from block to packet to page. A short write may yield no block at
    // all, since libvorbis holds samples back until a block is complete, and a packet may wait in
    // stream_ until its page fills.
    void Drain() {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) Append(page);
            }
        }
        // The last packet must reach the file even though its page is not full.
        if (stream_.e_o_s) {
            ogg_page page;
            while (ogg_stream_flush(&stream_, &page) != 0) Append(page);
        }
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool dspReady_ = false, blockReady_ = false, streamReady_ = false;
};

// Bytes in memory as the decoder's file.
struct MemoryFile {
    const std::string* bytes;
    size_t at = 0;

    // Follows fread: the count is cut to what is left, so at the end it returns 0, which
    // vorbisfile takes as the end of the file.
    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto* f = static_cast<MemoryFile*>(self);
        const size_t n = std::min(size * count, f->bytes->size() - f->at);
        std::memcpy(out, f->bytes->data() + f->at, n);
        f->at += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* f = static_cast<MemoryFile*>(self);
        const ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(f->at)
                                 : whence == SEEK_END ? static_cast<ogg_int64_t>(f->bytes->size())
                                                      : 0;
        const ogg_int64_t to = base + offset;
        // Standing exactly at the end is allowed, since vorbisfile seeks there to learn the
        // length.
        if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes->size())) return -1;
        f->at = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<MemoryFile*>(self)->at); }
};

// Takes a power, not an amplitude, hence the factor 10. Zero has no finite logarithm, so silence
// gets a floor of -200 dB, which keeps later differences finite.
double ToDb(double power) {
    return power > 0 ? 10.0 * std::log10(power) : -200.0;
}

double PeakDb(const std::vector<int16_t>& samples) {
    int peak = 0;
    // The widening to int matters for -32768, whose absolute value does not fit an int16_t.
    for (int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // The ratio is squared because ToDb expects power: a peak of 16384 gives 0.5, squared 0.25,
    // about -6 dB.
    return ToDb((peak / 32768.0) * (peak / 32768.0));
}

// The 10 ms windows of a clip that sound (within 30 dB of its loudest), as the mastering counts
// them. A copy is measured over the original's windows: its own quiet tails may fall either
// side of the threshold, which would move the figure more than the coding itself does.
class SoundingParts {
  public:
    explicit SoundingParts(const std::vector<int16_t>& samples) {
        std::vector<double> energy;
        // A remainder shorter than one window is left out, so a clip under 10 ms has no windows
        // and RmsDb gives -200 for it and its copy alike.
        for (size_t at = 0; at + kWindow <= samples.size(); at += kWindow)
            energy.push_back(Energy(samples, at));
        const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
        for (size_t w = 0; w < energy.size(); ++w)
            if (energy[w] >= loudest * 1e-3) windows_.push_back(w * kWindow);
    }
    // Averages the energies before taking the logarithm. The window positions come from the clip
    // given to the constructor, whichever samples are passed here.
    double RmsDb(const std::vector<int16_t>& samples) const {
        if (windows_.empty()) return -200.0;
        double sum = 0;
        for (size_t at : windows_) sum += Energy(samples, at);
        return ToDb(sum / windows_.size());
    }

  private:
    static constexpr size_t kWindow = kSampleRate / 100;
    static double Energy(const std::vector<int16_t>& s, size_t at) {
        double e = 0;
        // The second bound lets a buffer shorter than the original be measured; its absent samples
        // count as silence, as the divisor stays kWindow.
        for (size_t i = at; i < at + kWindow && i < s.size(); ++i)
            e += (s[i] / 32768.0) * (s[i] / 32768.0);
        return e / kWindow;
    }
    std::vector<size_t> windows_;
};

Buffer ToFloat(const std::vector<int16_t>& samples, double gain) {
    Buffer out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<float>(samples[i] / 32768.0 * gain);
    return out;
}

}  // namespace

bool DecodeOggVorbis(const std::string& bytes, std::vector<int16_t>& samples, int& channels,
                     int& rate, std::string& error) {
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    // The close callback is null because the string belongs to the caller and there is nothing to
    // close.
    const ov_callbacks callbacks = {&MemoryFile::Read, &MemoryFile::Seek, nullptr,
                                    &MemoryFile::Tell};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    channels = info ? info->channels : 0;
    rate = info ? static_cast<int>(info->rate) : 0;
    samples.clear();
    char chunk[16384];
    int section = 0;
    bool ok = true;
    while (true) {
        // Asks for little-endian, 2-byte, signed samples. The result is a count of bytes, not
        // samples: 0 at the end, negative for a gap or damage in the data.
        const long n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) {
            error = "the Ogg Vorbis stream is damaged";
            ok = false;
            break;
        }
        const size_t at = samples.size();
        samples.resize(at + static_cast<size_t>(n) / 2);
        std::memcpy(samples.data() + at, chunk, static_cast<size_t>(n) & ~size_t{1});
    }
    ov_clear(&vf);
    return ok;
}

bool EncodeMatchingOgg(const std::vector<int16_t>& samples, uint32_t serial, OggCopy& copy,
                       std::string& error) {
    // The windows are chosen once, from the original, and reused for each decoded copy, so the
    // figures compare the same stretches of sound.
    const SoundingParts gate(samples);
    copy.wavActiveRmsDb = gate.RmsDb(samples);
    copy.wavPeakDb = PeakDb(samples);
    // The coder's error jumps about with small changes of level: a pure tone may come out half
    // a dB quiet at one gain and spot on a tenth of a dB higher, so a correction by the error can
    // overshoot as far. After the plain encoding and the correction, small steps either side are
    // tried; the closest copy is kept.
    constexpr double kSteps[] = {0.05, -0.05, 0.1, -0.1, 0.15, -0.15, 0.2, -0.2};
    double bestError = 1e9;
    copy.encodings = 0;
    for (int attempt = 0; attempt < 2 + static_cast<int>(std::size(kSteps)); ++attempt) {
        // The second gain is the loudness lost, capped so that the peak should land 0.1 dB under
        // the ceiling. With the WAV at -18.0 and the copy at -18.3 peaking at -3.0, it is min(0.3,
        // 1.9) = 0.3 dB; had the copy peaked at -1.2, it would be min(0.3, 0.1) = 0.1 dB. Each
        // gain is applied to the original samples, so gains do not add up.
        const double gainDb = attempt == 0   ? 0.0
                              : attempt == 1 ? std::min(copy.wavActiveRmsDb - copy.oggActiveRmsDb,
                                                        kOggPeakCeilingDb - copy.oggPeakDb - 0.1)
                                             : kSteps[attempt - 2];
        std::string bytes;
        if (!EncodeOggVorbis(ToFloat(samples, std::pow(10.0, gainDb / 20)), 1, kSampleRate,
                             kOggQuality, serial, bytes, error))
            return false;
        ++copy.encodings;
        std::vector<int16_t> decoded;
        int channels = 0, rate = 0;
        if (!DecodeOggVorbis(bytes, decoded, channels, rate, error)) return false;
        if (channels != 1 || rate != kSampleRate || decoded.size() != samples.size()) {
            error =
                "the encoded copy does not decode to the same count of samples at the same rate";
            return false;
        }
        const double rms = gate.RmsDb(decoded), peak = PeakDb(decoded);
        const double off = std::fabs(rms - copy.wavActiveRmsDb);
        // The first encoding is stored even when it peaks too high, because the second gain is
        // worked out from its figures. bestError then stays at 1e9, so a later copy under the
        // ceiling replaces it whatever its loudness error.
        if (attempt == 0 || (peak <= kOggPeakCeilingDb && off < bestError)) {
            if (peak <= kOggPeakCeilingDb) bestError = off;
            copy.bytes = std::move(bytes);
            copy.oggActiveRmsDb = rms;
            copy.oggPeakDb = peak;
        }
        if (bestError <= kOggLoudnessTolerance) break;
    }
    // Still at its starting value, bestError shows that no copy stayed under the ceiling. Missing
    // the loudness tolerance alone is no failure: the closest copy is returned.
    if (bestError > 1e8) {
        error = "every encoding peaked above " + std::to_string(kOggPeakCeilingDb) + " dBFS";
        return false;
    }
    return true;
}

bool EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                     uint32_t serial, std::string& bytes, std::string& error) {
    if (channels != 1 && channels != 2) {
        error = "only mono and stereo are encoded";
        return false;
    }
    if (samples.empty()) {
        error = "there are no samples to encode";
        return false;
    }
    VorbisEncoder encoder;
    if (!encoder.Start(channels, rate, quality, serial, error)) return false;
    // Write counts frames, not floats: 88200 stereo floats are 44100 frames.
    encoder.Write(samples.data(), static_cast<int>(samples.size() / channels), channels);
    encoder.Finish();
    bytes = std::move(encoder.bytes);
    return true;
}

bool ReadBakedWav(const std::string& b, std::vector<int16_t>& samples, std::string& error) {
    // Our own writer's layout: the 12-byte RIFF header, a 16-byte fmt chunk, then data.
    constexpr size_t kHeader = 44;
    if (b.size() < kHeader || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
        b.compare(36, 4, "data") != 0) {
        error = "not a WAV file of this baker";
        return false;
    }
    if (Le16(b, 20) != 1 || Le16(b, 22) != 1 || Le32(b, 24) != kSampleRate || Le16(b, 34) != 16) {
        error = "not 16-bit mono PCM at the project's rate";
        return false;
    }
    const uint32_t dataBytes = Le32(b, 40);
    // The size check above guarantees at least kHeader bytes, so this subtraction cannot wrap.
    // Bytes after the data chunk are ignored.
    if (dataBytes > b.size() - kHeader) {
        error = "the WAV file is cut short";
        return false;
    }
    samples.resize(dataBytes / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(Le16(b, kHeader + 2 * i));
    return true;
}

}  // namespace assetbake::sound
