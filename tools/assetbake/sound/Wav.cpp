/*
 * Turns a buffer of float samples into the bytes of a WAV file and puts baked bytes on disk.
 * WriteWav builds header and samples in memory, then hands them to WriteFileAtomically, which
 * fills a sibling file and renames it over the target.
 */
#include "tools/assetbake/sound/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assetbake::sound {

namespace {

// Low byte first whatever the machine's own order, as RIFF wants: 0x1234 goes out as 34 12.
void Put16(std::string& b, uint16_t v) {
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>(v >> 8);
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v & 0xffff));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const Buffer& samples, std::string& error) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out the file's first eight bytes: 44 of header less 8 is 36.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, kSampleRate);
    Put32(bytes, kSampleRate * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (float s : samples) {
        // Clamped before scaling so that loud samples flatten instead of wrapping: 1.5 becomes
        // 32767 and -1.5 becomes -32767.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        Put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32767L, 32767L))));
    }
    return WriteFileAtomically(path, bytes, error);
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         std::string& error) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + temp.string();
            return false;
        }
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the check, since a full disk may only show once the buffered bytes go
        // out.
        f.flush();
        if (!f) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot rename into " + path.string();
        return false;
    }
    return true;
}

}  // namespace assetbake::sound
