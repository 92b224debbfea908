// Sounds where the platform decodes compressed files itself, as the browser does: a stand-in
// decoder that finishes when the test says, over a resources folder whose files arrive late.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A mono 16-bit WAV of `samples` quiet samples at 44100 Hz.
std::vector<uint8_t> Wav(int samples) {
    // These 40 bytes are the header up to the word "data"; its length follows below, which makes
    // the usual 44. Numbers are little-endian: 0x44, 0xAC is 44100, and 0x88, 0x58, 1 is 88200
    // bytes a second, two for each sample.
    std::vector<uint8_t> out = {'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                                't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x44, 0xAC, 0,   0,
                                0x88, 0x58, 1,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
    uint32_t bytes = static_cast<uint32_t>(samples * 2);
    // Lowest byte first: 441 samples are 882 bytes, 0x372, written as 72 03 00 00.
    for (int i = 0; i < 4; ++i) out.push_back((bytes >> (8 * i)) & 0xFF);
    for (int i = 0; i < samples; ++i) {
        // Low byte, then high byte: even samples are -4096 and odd ones 4096.
        out.push_back(0x00);
        out.push_back(i % 2 ? 0x10 : 0xF0);
    }
    return out;
}

// "Compressed" files are "OGG:" and a frame count; anything else does not decode. Decoding takes
// until Finish, as the browser's takes its time.
class StandInDecoder : public AudioDecoder {
  public:
    // The bytes are copied at Start, so changing the file afterwards does not change a job under
    // way.
    struct Job {
        std::vector<uint8_t> bytes;
        bool finished = false;
    };
    std::vector<std::string> extensions() const override { return {".ogg"}; }
    // Tickets count up from 1 and are not used again, so an old ticket cannot reach a newer job.
    int Start(const std::vector<uint8_t>& bytes) override {
        jobs[next] = {bytes, false};
        ++started;
        return next++;
    }
    // An unfinished job gives back the Result as constructed. A finished one is removed as it is
    // answered, so each ticket yields its outcome once and a further Poll fails as unknown.
    Result Poll(int ticket) override {
        Result r;
        auto it = jobs.find(ticket);
        if (it == jobs.end()) {
            r.status = Status::Failed;
            r.error = "unknown ticket";
            return r;
        }
        if (!it->second.finished) return r;
        // Copied out first, because the erase below destroys the job's bytes.
        const std::string text(it->second.bytes.begin(), it->second.bytes.end());
        jobs.erase(it);
        // Searching back from position 0 can match only at the very start, so this is a prefix
        // test: a cut-off "OG" fails it.
        if (text.rfind("OGG:", 0) != 0) {
            r.status = Status::Failed;
            r.error = "not a sound file";
            return r;
        }
        r.status = Status::Done;
        r.channels = 1;
        r.frequency = 44100;
        // "OGG:4410" leaves "4410" after the first four characters, hence 4410 samples, each 1000.
        // With one channel, samples and frames are the same number.
        r.samples.assign(static_cast<size_t>(std::stoi(text.substr(4))), 1000);
        return r;
    }
    // Counts calls, not jobs removed: a ticket that is no longer there still adds one.
    void Cancel(int ticket) override {
        jobs.erase(ticket);
        ++cancelled;
    }
    // Marks only the jobs present now. One started by a later frame needs another call, which is
    // why several tests alternate this with Frames.
    void FinishAll() {
        for (auto& [ticket, job] : jobs) job.finished = true;
    }

    // Holds the jobs not yet polled to an end, so its size tells how many decodes are under way.
    std::map<int, Job> jobs;
    int next = 1, started = 0, cancelled = 0;
};

class BackgroundLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        RegisterEngineLoaders();
        // The process id keeps test processes running side by side out of each other's folder.
        root = fs::temp_directory_path() / ("tiko-late-sounds-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Resources/Sounds");
        Application::dataPath = root.string();
        auto owned = std::make_unique<StandInDecoder>();
        // The plain pointer is taken before ownership moves away. It is for use only while this
        // decoder stays installed.
        decoder = owned.get();
        AudioDecoder::Install(std::move(owned));
        Log::SetConsoleOutput(false);
        // Keeps everything logged above the plain level, so a test can demand silence or one exact
        // message. It captures the fixture, so TearDown has to remove it before the fixture is
        // gone.
        listener = Log::AddListener([this](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) problems.push_back(m);
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener);
        Log::SetConsoleOutput(true);
        ResetStatics();
        AudioDecoder::Install(nullptr);
        fs::remove_all(root);
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary: it closes at the end of the statement, so the whole file is
        // written when Put returns. An existing file of that name is replaced.
        std::ofstream(root / "Resources/Sounds" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void Put(const std::string& name, const std::string& text) {
        Put(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) PlayerLoop::RunFrame(1.0f / 60.0f, 1.0 / 60.0);
    }

    fs::path root;
    StandInDecoder* decoder = nullptr;
    std::vector<std::string> problems;
    int listener = 0;
};

TEST_F(BackgroundLoadTest, ASoundWhoseFileComesLatePlaysNothingUntilItIsDecoded) {
    auto clip = Resources::Load<AudioClip>("Sounds/ButtonUp");
    ASSERT_TRUE(clip) << "a sound not there yet still gives a clip to hold";
    EXPECT_EQ(clip->name, "ButtonUp");
    EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Loading);
    auto* source = GameObject::Create("Main Camera")->AddComponent<AudioSource>();
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying());
    // A second of frames with no file to be found: the clip goes on waiting and the decoder is not
    // bothered.
    Frames(60);
    EXPECT_EQ(decoder->started, 0);

    Put("ButtonUp.ogg", "OGG:4410");
    // Twenty frames are a third of a second of game time.
    Frames(20);  // found within a look's interval
    ASSERT_EQ(decoder->started, 1);
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying()) << "still decoding";
    EXPECT_EQ(clip->samples(), 0);

    // Finishing a job changes nothing in the clip by itself; the frame that follows polls the
    // decoder and hands over the samples.
    decoder->FinishAll();
    Frames(1);
    EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Loaded);
    EXPECT_EQ(clip->samples(), 4410);
    EXPECT_EQ(clip->frequency(), 44100);
    source->PlayOneShot(clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/ButtonUp"), clip) << "one shared clip";
    EXPECT_EQ(AudioClip::loadingCounts().decoded, 1);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(BackgroundLoadTest, TheMusicAskedForBeforeItIsReadyStartsOnceItIs) {
    Put("MusicLoop.ogg", "OGG:44100");
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->loop = true;
    music->clip = Resources::Load<AudioClip>("Sounds/MusicLoop");
    EXPECT_EQ(decoder->started, 1) << "a file already there goes to the decoder at once";
    music->Play();
    EXPECT_TRUE(music->isPlaying()) << "a loop waiting for its clip counts as playing";
    Frames(10);
    decoder->FinishAll();
    Frames(2);
    EXPECT_TRUE(music->isPlaying());
    // isPlaying was already true while the loop waited, so only a moving time shows that the sound
    // has started.
    EXPECT_GT(music->time(), 0.0f) << "it is really sounding now";

    // Stopped while waiting, it stays stopped.
    auto* other = GameObject::Create("Music2")->AddComponent<AudioSource>();
    other->loop = true;
    Put("Other.ogg", "OGG:44100");
    other->clip = Resources::Load<AudioClip>("Sounds/Other");
    other->Play();
    other->Stop();
    // The decode still runs to its end after Stop; what must not happen is that the finished clip
    // starts the source.
    decoder->FinishAll();
    Frames(2);
    EXPECT_FALSE(other->isPlaying());

    // A one-time sound asked for too early is simply not heard.
    auto* once = GameObject::Create("Box")->AddComponent<AudioSource>();
    Put("Pattern.ogg", "OGG:44100");
    once->clip = Resources::Load<AudioClip>("Sounds/Pattern");
    once->Play();
    EXPECT_FALSE(once->isPlaying());
    decoder->FinishAll();
    Frames(2);
    EXPECT_FALSE(once->isPlaying());
    // The clip is ready by now, so a new Play works where the early one, without loop, was
    // dropped.
    once->Play();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(BackgroundLoadTest, WhichFileAClipComesFrom) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        bool readyAtOnce;  // a WAV is read as it is asked for
        int samples;
        const char* problem;  // logged once, or "" for none
    };
    // The copy gives 300 samples and the WAV 441, so the count alone tells which file was read.
    const std::string ogg = "OGG:300";
    const std::vector<uint8_t> oggBytes(ogg.begin(), ogg.end()), junk = {'j', 'u', 'n', 'k'};
    const Case cases[] = {
        {"the compressed copy before the WAV",
         {{"S.ogg", oggBytes}, {"S.wav", Wav(441)}},
         false,
         300,
         ""},
        {"the WAV where there is no copy", {{"S.wav", Wav(441)}}, true, 441, ""},
        {"a copy that does not decode", {{"S.ogg", junk}}, false, 0, "S.ogg: not a sound file"},
        {"a WAV that does not read", {{"S.wav", junk}}, true, 0, "S.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case loads the same name, so the clip of the case before must be forgotten first.
        // The decoder and the log listener from SetUp are still used after this reset.
        ResetStatics();
        problems.clear();
        fs::remove_all(root / "Resources/Sounds");
        fs::create_directories(root / "Resources/Sounds");
        for (const auto& [name, bytes] : c.files) Put(name, bytes);
        auto clip = Resources::Load<AudioClip>("Sounds/S");
        ASSERT_TRUE(clip);
        // Ready here means no longer loading, which includes failed: the junk WAV is settled at
        // once too.
        EXPECT_EQ(clip->loadState() != AudioClip::LoadState::Loading, c.readyAtOnce);
        decoder->FinishAll();
        Frames(3);
        // A copy that fails may be read and decoded a second time, and that job needs its own
        // finish. Where nothing is waiting, the call does nothing.
        decoder->FinishAll();
        Frames(40);
        EXPECT_EQ(clip->samples(), c.samples);
        if (*c.problem) {
            EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Failed);
            // Stops the test here if the list is empty, before problems[0] is read.
            ASSERT_EQ(problems.size(), 1u) << "logged once";
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        } else {
            EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Loaded);
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
    }
}

TEST_F(BackgroundLoadTest, AFileStillArrivingIsReadAgainNotCondemned) {
    Put("Voice.ogg", "OG");  // the first bytes of it
    auto clip = Resources::Load<AudioClip>("Sounds/Voice");
    Put("Voice.ogg", "OGG:1000");  // all of it, before the decoder gave up on the part
    // The first job still holds "OG" and fails. The file now has other content, so the frames
    // after this start a second decode without logging a problem.
    decoder->FinishAll();
    Frames(2);
    // Finishes that second job, which did not exist at the first call.
    decoder->FinishAll();
    Frames(2);
    EXPECT_EQ(clip->loadState(), AudioClip::LoadState::Loaded);
    EXPECT_EQ(clip->samples(), 1000);
    EXPECT_EQ(decoder->started, 2);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(BackgroundLoadTest, AFewDecodeAtOnceAndAClipLetGoCancelsItsOwn) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 10; ++i) {
        Put("V" + std::to_string(i) + ".ogg", "OGG:100");
        clips.push_back(Resources::Load<AudioClip>("Sounds/V" + std::to_string(i)));
    }
    Frames(2);
    EXPECT_EQ(decoder->jobs.size(), 4u) << "the rest wait for a free slot";
    // Unloading the clip and dropping the test's own pointer let it go; the cancel has to show
    // with no frame in between.
    Resources::UnloadAsset(clips[0]);
    clips[0].reset();
    EXPECT_EQ(decoder->cancelled, 1);
    // Nine clips remain, at most four at a time, so at least three rounds are needed; the fourth
    // is to spare.
    for (int round = 0; round < 4; ++round) {
        decoder->FinishAll();
        Frames(2);
    }
    for (size_t i = 1; i < clips.size(); ++i) EXPECT_TRUE(clips[i]->isReady()) << i;
    // Four at first and the six that waited: the cancelled one counts, and none is decoded twice.
    EXPECT_EQ(decoder->started, 10);
}

// Without a decoder of its own (the desktop), the game reads WAVs as they are asked for, and a
// missing one is a missing resource.
TEST_F(BackgroundLoadTest, WithoutADecoderWavsAreReadAtOnce) {
    // From here on the fixture's decoder pointer must not be used.
    AudioDecoder::Install(nullptr);
    // Lies there to be passed over: 441 samples below, not 300, show that the WAV was read.
    Put("S.ogg", "OGG:300");
    Put("S.wav", Wav(441));
    auto clip = Resources::Load<AudioClip>("Sounds/S");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->isReady());
    EXPECT_EQ(clip->samples(), 441);
    // With a decoder installed, a missing file gave a clip that waits; here the answer is null, at
    // once, with a logged problem.
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Missing"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("there is no resource \"Sounds/Missing\""), std::string::npos);
}

}  // namespace
