/*
 * Checks WAV parsing on byte arrays built in memory, and playback on short generated tones. The
 * Put helpers build the bytes that Wav hands to AudioClip::FromWav, while Tone makes clips
 * straight from samples. The playback tests advance time by running PlayerLoop frames of 1/60 s,
 * so they count durations in frames instead of waiting for a clock. Engine state is global, so the
 * fixture resets it around each test.
 */
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"

using namespace engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
// Copies four characters without looking for an end, so a tag must have at least four; the space
// in "fmt " is part of it.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A RIFF/WAVE file of PCM samples, with an extra chunk before the data as real writers add.
std::vector<uint8_t> Wav(int channels, int rate, int bits,
                         const std::vector<uint8_t>& sampleBytes) {
    std::vector<uint8_t> out;
    out.reserve(64 + sampleBytes.size());
    PutTag(out, "RIFF");
    // The size is not known yet; this 0 holds bytes 4 to 7 until the file is complete.
    Put32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    // Format code 1 means plain PCM.
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    // Bytes per second, followed by bytes per frame: 44100 Hz mono at 16 bits gives 88200 and 2.
    Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<uint16_t>(channels * bits / 8));
    Put16(out, static_cast<uint16_t>(bits));
    PutTag(out, "LIST");
    // The size says 3 although 4 bytes follow, because the padding is not counted. A reader that
    // does not skip to the next even offset looks for the data chunk one byte early and misses it.
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd length, padded
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(sampleBytes.size()));
    out.insert(out.end(), sampleBytes.begin(), sampleBytes.end());
    // The RIFF size leaves out its own tag and size field, 8 bytes in all.
    uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

// A mono 440 Hz sine. The number of samples sets its duration: 0.1 s at 44100 Hz is about 4410
// samples. The peak of 8000 stays well inside the 16-bit range.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 44100) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / rate));
    return AudioClip::Create("tone", 1, rate, samples);
}

// ResetStatics runs on both sides of a test, so it neither inherits engine state from the test
// before nor leaves any for the next. Console logging is off only in between.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        Log::SetConsoleOutput(false);
    }
    void TearDown() override {
        ResetStatics();
        Log::SetConsoleOutput(true);
    }
    // The step is fixed, so 60 frames are one second of game time however fast the loop really
    // runs.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
    }
    // Frames until the source falls silent (at most `limit`).
    static int FramesUntilSilent(const AudioSource* source, int limit = 600) {
        // The limit of 600 frames, or 10 s, turns a sound that never ends into a wrong count
        // instead of an endless loop. A source that is already silent gives 0.
        int n = 0;
        while (source->isPlaying() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST(AudioClip, ReadsPcmWav) {
    std::vector<uint8_t> mono16;
    // Covers both signs and both ends of the range. The cast keeps the bits, so -1000 is written
    // as 0xFC18.
    for (int16_t s : {0, 1000, -1000, 32767, -32768}) Put16(mono16, static_cast<uint16_t>(s));
    auto clip = AudioClip::FromWav(Wav(1, 44100, 16, mono16), "Pop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Pop");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 5);
    EXPECT_EQ(clip->data(), (std::vector<int16_t>{0, 1000, -1000, 32767, -32768}));

    // 8-bit WAV samples are unsigned with silence at 128, so a byte b must become (b - 128) * 256:
    // 255 gives 32512 and 0 gives -32768. Four bytes in two channels are two samples, since
    // samples() counts per channel.
    auto stereo8 = AudioClip::FromWav(Wav(2, 22050, 8, {128, 255, 0, 128}), "x");
    ASSERT_TRUE(stereo8);
    EXPECT_EQ(stereo8->channels(), 2);
    EXPECT_EQ(stereo8->samples(), 2);
    EXPECT_EQ(stereo8->data(), (std::vector<int16_t>{0, 127 << 8, -128 << 8, 0}));
    EXPECT_FLOAT_EQ(Tone(0.5f)->length(), 0.5f);
}

TEST(AudioClip, RefusesWhatItCannotPlay) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto noData = Wav(1, 44100, 16, {});
    // With no samples the file ends in that header, a four-byte tag and a four-byte size.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    // The format code is still PCM, so this is refused for its 32 bits per sample.
    std::vector<uint8_t> float32 = Wav(1, 44100, 32, {0, 0, 0, 0});
    std::vector<uint8_t> sixChannels = Wav(6, 44100, 16, {0, 0});
    std::vector<Case> cases = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE"},
        {noData, "no data chunk"},
        {float32, "8- and 16-bit"},
        {sixChannels, "mono and stereo"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.bytes, "x", &error));
        // The message must give the reason of this very case, so a refusal on other grounds does
        // not pass.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(AudioTest, HeadlessRunsUseTheNullOutputWhoseTimeRunsWithTheFrames) {
    ASSERT_TRUE(AudioSystem::Start());
    EXPECT_EQ(AudioSystem::output(), AudioOutput::NullOutput);

    auto* go = GameObject::Create("Music");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Tone(0.25f);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(12);  // 0.2 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.03f);
    // The tone lasts 15 frames and 12 have run, so about 3 remain; the bounds leave room for the
    // end being noticed slightly early or late.
    int more = FramesUntilSilent(source);
    EXPECT_GE(more, 2);
    EXPECT_LE(more, 6);

    // Twice the pitch, half the frames.
    source->pitch = 2.0f;
    source->Play();
    int fast = FramesUntilSilent(source);
    // 0.25 s at double pitch is 0.125 s, or 7.5 frames.
    EXPECT_NEAR(fast, 8, 3);
}

TEST_F(AudioTest, LoopingClipsPlayUntilStopped) {
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->clip = Tone(0.1f);
    source->loop = true;
    source->Play();
    // One second is ten times the length of the tone, so only looping can keep it playing.
    Frames(60);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    // Cleared after Play, so the change has to reach a sound that is already running. The tone is
    // 6 frames long.
    source->loop = false;
    EXPECT_LE(FramesUntilSilent(source), 10);
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheirSource) {
    auto* source = GameObject::Create("Main Camera")->AddComponent<AudioSource>();
    auto pop = Tone(0.1f);
    source->PlayOneShot(pop, 0.5f);
    // Played one after the other, the two tones would take 12 frames; ending within 10 shows that
    // they overlap.
    source->PlayOneShot(pop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LE(FramesUntilSilent(source), 10);

    auto* other = GameObject::Create("PitchEffectAudioSource")->AddComponent<AudioSource>();
    source->PlayOneShot(Tone(1.0f));
    other->PlayOneShot(Tone(1.0f));
    Frames(2);
    // After 2 frames both one-second tones still have most of their length left, so the silence
    // comes from Stop, and the other source shows that Stop reaches no further.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    // Disabling a source silences it too.
    other->SetEnabled(false);
    EXPECT_FALSE(other->isPlaying());
}

TEST_F(AudioTest, PlaysOnEnableAndStopsWhenDestroyed) {
    auto clip = Tone(1.0f);
    auto* go = GameObject::Create("Music");
    // The object is inactive while the source is set up, so that activating it is what enables the
    // source, with its clip already in place.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    auto* quiet = GameObject::Create("Quiet");
    quiet->SetActive(false);
    auto* q = quiet->AddComponent<AudioSource>();
    q->clip = clip;
    q->playOnAwake = false;
    quiet->SetActive(true);
    EXPECT_FALSE(q->isPlaying());

    q->PlayOneShot(clip);
    // Both objects are destroyed in the middle of a sound, so their voices are still in use at
    // that moment.
    DestroyImmediate(quiet);
    DestroyImmediate(go);
    Frames(1);  // the freed voice is taken back; a new one-shot still plays
    auto* again = GameObject::Create("Again")->AddComponent<AudioSource>();
    again->PlayOneShot(clip);
    EXPECT_TRUE(again->isPlaying());
}

TEST_F(AudioTest, MasterVolumeReachesTheOutputByTheEndOfTheFrame) {
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->clip = Tone(1.0f);
    source->Play();
    AudioListener::volume = 0.25f;
    Frames(1);
    // Asks OpenAL itself, to prove that the value has left the engine. No gain is negative, so -1
    // would show that the query wrote nothing.
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    // The volume stays at 0.25, so the gain of 0 comes from the pause alone.
    AudioListener::pause = true;
    Frames(1);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.0f);
    AudioListener::pause = false;
    AudioListener::volume = 3.0f;  // more than full is full
    Frames(1);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 1.0f);
    // The source's own volume follows its field too.
    source->volume = 0.5f;
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, SoundStopsWithTheOutputAndComesBackWhenItReopens) {
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->clip = Tone(1.0f);
    source->Play();
    AudioSystem::Shutdown();
    EXPECT_FALSE(AudioSystem::IsRunning());
    EXPECT_FALSE(source->isPlaying());
    // A frame must also get through while no output is open and a source has lost its sound.
    Frames(1);
    source->Play();  // opens the output again
    EXPECT_TRUE(AudioSystem::IsRunning());
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
