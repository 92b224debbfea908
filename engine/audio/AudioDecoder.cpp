/*
 * Holds the one installed decoder and a count that every Install raises, so that a clip can tell
 * when its ticket's decoder was replaced.
 */
#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

struct State {
    std::unique_ptr<AudioDecoder> decoder;
    int generation = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void AudioDecoder::Install(std::unique_ptr<AudioDecoder> decoder) {
    S().decoder = std::move(decoder);
    ++S().generation;
}

AudioDecoder* AudioDecoder::installed() {
    return S().decoder.get();
}

int AudioDecoder::generation() {
    return S().generation;
}

}  // namespace engine
