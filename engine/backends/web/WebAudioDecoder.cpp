#include "engine/backends/web/WebAudioDecoder.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace {

// The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
// clang-format off

// Copies the bytes (the decoder takes its buffer over) and starts decoding them. Module.tikoAudio
// keeps the jobs by ticket, and counts for a test reading the page: started, decoded, failed.
EM_JS(int, tiko_audio_decode_start, (const uint8_t* bytes, int length), {
    var a = Module.tikoAudio;
    if (!a) a = Module.tikoAudio = {next : 1, jobs : {}, started : 0, decoded : 0, failed : 0,
                                    context : null};
    var id = a.next++;
    var job = a.jobs[id] = {state : 0};
    a.started++;
    var fail = function(e) {
        if (job.state !== 0) return;
        a.failed++;
        job.state = -1;
        job.error = String(e && e.message ? e.message : (e && e.name ? e.name : e));
        if (job.cancelled) delete a.jobs[id];
    };
    var done = function(buffer) {
        if (job.state !== 0) return;
        var channels = Math.min(buffer.numberOfChannels, 2);
        var frames = buffer.length;
        var pcm = new Int16Array(frames * channels);
        for (var c = 0; c < channels; c++) {
            var data = buffer.getChannelData(c);
            for (var i = 0; i < frames; i++) {
                var s = data[i];
                s = s < -1 ? -1 : s > 1 ? 1 : s;
                pcm[i * channels + c] = Math.round(s < 0 ? s * 32768 : s * 32767);
            }
        }
        a.decoded++;
        job.state = 1;
        job.pcm = pcm;
        job.channels = channels;
        job.rate = buffer.sampleRate;
        if (job.cancelled) delete a.jobs[id];
    };
    try {
        if (!a.context) {
            var Offline = self.OfflineAudioContext || self.webkitOfflineAudioContext;
            a.context = new Offline(1, 1, 44100);
        }
        var copy = HEAPU8.slice(bytes, bytes + length);
        // Older Safari knows only the callbacks; the others also give a promise, whose rejection
        // the failure callback has already taken.
        var p = a.context.decodeAudioData(copy.buffer, done, fail);
        if (p && p.catch) p.catch(function() {});
    } catch (e) {
        fail(e);
    }
    return id;
});

// Whether the browser's media stack takes Ogg Vorbis (older Safari does not); decodeAudioData
// reads what its media elements can play.
EM_JS(int, tiko_audio_can_decode_ogg, (), {
    try {
        var probe = document.createElement("audio");
        return probe.canPlayType && probe.canPlayType('audio/ogg; codecs="vorbis"') !== "" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// 0 while decoding, 1 when done (channels, rate and frames written to info), -1 on failure,
// -2 for an unknown ticket.
EM_JS(int, tiko_audio_decode_poll, (int id, int* info), {
    var job = Module.tikoAudio && Module.tikoAudio.jobs[id];
    if (!job) return -2;
    if (job.state === 1) {
        HEAP32[info >> 2] = job.channels;
        HEAP32[(info >> 2) + 1] = job.rate;
        HEAP32[(info >> 2) + 2] = job.pcm.length / job.channels;
    }
    return job.state;
});

// The samples of a finished job, into `out` (as many as the poll said); forgets the job.
EM_JS(void, tiko_audio_decode_take, (int id, int16_t* out), {
    var job = Module.tikoAudio.jobs[id];
    HEAP16.set(job.pcm, out >> 1);
    delete Module.tikoAudio.jobs[id];
});

// The reason of a failed job, as plain ASCII into `out`; forgets the job.
EM_JS(void, tiko_audio_decode_error, (int id, char* out, int size), {
    var job = Module.tikoAudio.jobs[id];
    var text = job.error || "the browser could not decode it";
    var n = Math.min(text.length, size - 1);
    for (var i = 0; i < n; i++) {
        var c = text.charCodeAt(i);
        HEAPU8[out + i] = c >= 32 && c < 127 ? c : 63;
    }
    HEAPU8[out + n] = 0;
    delete Module.tikoAudio.jobs[id];
});

EM_JS(void, tiko_audio_decode_cancel, (int id), {
    var job = Module.tikoAudio && Module.tikoAudio.jobs[id];
    if (!job) return;
    if (job.state === 0) job.cancelled = true;
    else delete Module.tikoAudio.jobs[id];
});

// clang-format on

}  // namespace

namespace engine {

std::vector<std::string> WebAudioDecoder::extensions() const {
    static const bool ogg = tiko_audio_can_decode_ogg() != 0;
    if (ogg) return {".ogg"};
    return {};
}

int WebAudioDecoder::Start(const std::vector<uint8_t>& bytes) {
    return tiko_audio_decode_start(bytes.data(), static_cast<int>(bytes.size()));
}

AudioDecoder::Result WebAudioDecoder::Poll(int ticket) {
    Result result;
    int info[3] = {0, 0, 0};
    const int state = tiko_audio_decode_poll(ticket, info);
    if (state == 0) return result;
    if (state == 1) {
        result.status = Status::Done;
        result.channels = info[0];
        result.frequency = info[1];
        result.samples.resize(static_cast<size_t>(info[0]) * static_cast<size_t>(info[2]));
        tiko_audio_decode_take(ticket, result.samples.data());
        return result;
    }
    result.status = Status::Failed;
    if (state == -1) {
        char reason[200];
        tiko_audio_decode_error(ticket, reason, sizeof reason);
        result.error = reason;
    } else {
        result.error = "the decoder lost it";
    }
    return result;
}

void WebAudioDecoder::Cancel(int ticket) {
    tiko_audio_decode_cancel(ticket);
}

void WebAudioDecoder::Install() {
    AudioDecoder::Install(std::make_unique<WebAudioDecoder>());
}

}  // namespace engine

// How the game's background sound loading stands, for a test reading the page:
// {"loading": .., "loaded": .., "decoded": .., "failed": ..}. The page frees it with _free.
extern "C" EMSCRIPTEN_KEEPALIVE char* tiko_web_audio_clips() {
    const engine::AudioClip::LoadingCounts c = engine::AudioClip::loadingCounts();
    const std::string text = nlohmann::json{
        {"loading", c.loading},
        {"loaded", c.loaded},
        {"decoded", c.decoded},
        {"failed", c.failed}}.dump();
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
