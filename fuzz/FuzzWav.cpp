// Sounds (WAV): any bytes are a clip of whole sample frames or an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto clip = engine::AudioClip::FromWav(bytes, "fuzz", &error);
    if (!clip) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (clip->channels() < 1 || clip->channels() > 2 || clip->frequency() <= 0 ||
        clip->data().size() % clip->channels() != 0)
        std::abort();
    (void)clip->length();
    return 0;
}
