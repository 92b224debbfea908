#pragma once

#include "engine/audio/AudioDecoder.h"

namespace engine {

// The browser's own audio decoder (Web Audio's decodeAudioData on an offline context at 44100
// Hz, which every browser has) for the sounds' Ogg Vorbis copies. It decodes off the page's
// main thread; the game asks for the outcome once a frame. The browser resamples what it decodes
// to the context's rate, so every clip comes back at 44100 Hz. A browser whose media stack takes
// no Ogg Vorbis (older Safari) reads no endings: its clips still load in the background, from
// their WAVs, if the page has them.
class WebAudioDecoder : public AudioDecoder {
  public:
    std::vector<std::string> extensions() const override;
    int Start(const std::vector<uint8_t>& bytes) override;
    Result Poll(int ticket) override;
    void Cancel(int ticket) override;

    static void Install();
};

}  // namespace engine
