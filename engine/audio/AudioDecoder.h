#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A platform's own decoder of compressed sound files, which works in the background: the
// browser's, for the web build's Ogg Vorbis sounds. Where one is installed, clips load through it
// (AudioClip::LoadInBackground); elsewhere they are read from WAV files as they are asked for.
// Main thread only.
class AudioDecoder {
  public:
    enum class Status { Pending, Done, Failed };
    struct Result {
        Status status = Status::Pending;
        int channels = 0;
        int frequency = 0;
        std::vector<int16_t> samples;  // interleaved
        std::string error;
    };

    virtual ~AudioDecoder() = default;
    // The file endings it reads (".ogg"), tried before a clip's WAV.
    virtual std::vector<std::string> extensions() const = 0;
    // Starts decoding a file's bytes. The ticket is for Poll and Cancel.
    virtual int Start(const std::vector<uint8_t>& bytes) = 0;
    // Pending: ask again later. Done and Failed end the ticket.
    virtual Result Poll(int ticket) = 0;
    virtual void Cancel(int ticket) = 0;

    // Null uninstalls. Tickets of an earlier decoder are forgotten.
    static void Install(std::unique_ptr<AudioDecoder> decoder);
    static AudioDecoder* installed();
    // Bumps at every Install: which decoder a ticket belongs to.
    static int generation();
};

}  // namespace engine
