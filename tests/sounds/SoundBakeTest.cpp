/*
 * Checks the game's baked sound clips and the baker that makes them. Two readers turn WAV and Ogg
 * Vorbis files into the same plain form, a vector of 16-bit samples, which a measuring step
 * reduces to loudness figures that the tests hold against limits or against each other. One group
 * of tests reads clips that must already be baked and takes the README's list of names as the
 * truth about which should exist. The other group writes small recipes into temporary folders,
 * runs the baker on them, and judges it by its return value, its log and the files it leaves.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetbake/sound/SoundBake.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRecipes = fs::path(TIKO_SOURCE_DIR) / "assets" / "sounds";

// Read independently of the baker's writer, so a fault shared by both cannot hide.
struct Wav {
    // Stays false until a reader has got through the sample data; until then error says what
    // stopped it, and samples may be empty or incomplete.
    bool ok = false;
    std::string error;
    std::vector<int16_t> samples;
    // The fixed rate holds because both readers reject a file that is not mono at 44100 Hz, so one
    // sample is one frame: 8820 samples are 0.2 s.
    double Seconds() const { return samples.size() / 44100.0; }
};

// Builds the value byte by byte, so the result doesn't depend on the host's byte order. Each byte
// goes through uint8_t first, since a negative char would smear its sign over the higher bits; the
// top byte is widened to unsigned before its shift, which could otherwise reach the sign bit of an
// int. The caller makes sure that four bytes exist at the offset.
uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// Walks the chunks in file order and returns at the first data chunk, skipping ids it doesn't
// know. Each failure returns through a comma expression that sets error and yields w with ok still
// false.
Wav ReadWav(const fs::path& path) {
    Wav w;
    std::ifstream f(path, std::ios::binary);
    if (!f) return w.error = "missing", w;
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The size test comes first so that the header's 12 bytes exist; compare gives non-zero when
    // the text differs.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE"))
        return w.error = "not RIFF/WAVE", w;
    // The RIFF size leaves out its own field and the id before it, hence the 8. With a plain
    // 44-byte header, 8820 samples make a file of 17684 bytes, and the field must read 17676.
    if (Le32(b, 4) + 8 != b.size()) return w.error = "RIFF size does not match the file", w;
    bool format = false;
    // Here at points at a chunk's 8-byte header, starting after the 12 bytes of RIFF/WAVE. The
    // condition guarantees a whole header, and the check on size below guarantees the body, so the
    // reads that follow stay within the file.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = Le32(b, at + 4);
        if (at + 8 + size > b.size()) return w.error = "chunk " + id + " runs past the end", w;
        if (id == "fmt ") {
            // Offsets count from the chunk's header, so the body starts at 8: format tag (1 is
            // PCM) at 8, channels at 10, rate at 12, bits per sample at 22. The size test must
            // stay first, as it ensures those fields are there.
            if (size < 16 || Le16(b, at + 8) != 1 || Le16(b, at + 10) != 1 ||
                Le32(b, at + 12) != 44100 || Le16(b, at + 22) != 16)
                return w.error = "not 16-bit mono PCM at 44100 Hz", w;
            format = true;
        } else if (id == "data") {
            // Samples can't be interpreted before the format is known, so a data chunk that comes
            // first is refused.
            if (!format) return w.error = "data before fmt", w;
            for (size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(Le16(b, at + 8 + i)));
            w.ok = true;
            return w;
        }
        // RIFF pads an odd-sized chunk with one byte that its size doesn't count. A body of 5
        // bytes moves on by 8 + 5 + 1 = 14; without the extra byte the next id would be read one
        // byte early.
        at += 8 + size + (size & 1);
    }
    w.error = "no data chunk";
    return w;
}

// The browser's copy, decoded with the reference decoder.
Wav ReadOgg(const fs::path& path) {
    Wav w;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return w.error = "not an Ogg Vorbis file", w;
    // The -1 asks for the current logical bitstream, which is the first one just after opening.
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels != 1 || info->rate != 44100) {
        ov_clear(&vf);
        return w.error = "not mono at 44100 Hz", w;
    }
    // A buffer for raw bytes, not samples: each pair of bytes is joined into one sample in the
    // loop.
    char chunk[8192];
    int section = 0;
    long n = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed output. ov_read returns the
    // number of bytes decoded, 0 at the end and a negative value on an error, so n lives outside
    // the loop to tell the two endings apart afterwards.
    while ((n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0)
        for (long i = 0; i + 1 < n; i += 2)
            w.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(chunk[i]) |
                                                     static_cast<uint8_t>(chunk[i + 1]) << 8));
    ov_clear(&vf);
    if (n < 0) return w.error = "the stream is damaged", w;
    w.ok = true;
    return w;
}

// The dB figures are relative to 32768 as 0 dBFS, with -200 standing for silence. mean is signed
// and a fraction of full scale, while maxAbs is in raw sample steps.
struct Levels {
    double peakDb, rmsDb, activeRmsDb, mean;
    int maxAbs;
};

// `gate`: whose sounding windows count (a copy is measured over its original's, as the baker does:
// its own quiet tails may fall either side of the threshold).
Levels Measure(const std::vector<int16_t>& s, const std::vector<int16_t>* gate = nullptr) {
    Levels l{-200, -200, -200, 0, 0};
    if (s.empty()) return l;
    double sum = 0, sq = 0;
    for (int16_t v : s) {
        // Widened to int, because the magnitude of -32768 is 32768, which int16_t can't hold.
        l.maxAbs = std::max(l.maxAbs, std::abs(static_cast<int>(v)));
        sum += v;
        sq += static_cast<double>(v) * v;
    }
    // Half of full scale, 16384, gives about -6.02. Zero has no logarithm, so it maps to the -200
    // floor.
    auto db = [](double x) { return x > 0 ? 20 * std::log10(x / 32768.0) : -200.0; };
    l.peakDb = db(l.maxAbs);
    l.rmsDb = db(std::sqrt(sq / s.size()));
    // The average offset from zero. A mean of 33 steps comes to about 0.001, the limit the tests
    // use for DC offset.
    l.mean = sum / s.size() / 32768.0;
    // Mean square of each full 10 ms window (441 samples at 44100 Hz). A shorter remainder at the
    // end is dropped, and a clip under 441 samples yields no windows at all, which leaves
    // activeRmsDb at -200.
    const auto windows = [](const std::vector<int16_t>& x) {
        std::vector<double> energy;
        for (size_t i = 0; i + 441 <= x.size(); i += 441) {
            double e = 0;
            for (size_t j = i; j < i + 441; ++j) e += static_cast<double>(x[j]) * x[j];
            energy.push_back(e / 441);
        }
        return energy;
    };
    const std::vector<double> own = windows(s), gating = gate ? windows(*gate) : own;
    // Taking the maximum of an empty list would dereference its end, so a gate without windows
    // gives 0 instead.
    const double loudest = gating.empty() ? 0 : *std::max_element(gating.begin(), gating.end());
    double active = 0;
    int count = 0;
    // A window counts when the gate's energy there is at least a thousandth of its loudest, that
    // is, within 30 dB. This keeps pauses and tails from pulling down the loudness of a short
    // sound. If the lengths differ, only windows present in both are used.
    for (size_t w = 0; w < own.size() && w < gating.size(); ++w)
        if (gating[w] >= loudest * 1e-3) active += own[w], ++count;
    l.activeRmsDb = count ? db(std::sqrt(active / count)) : -200;
    return l;
}

// A file that can't be opened reads as an empty string rather than raising an error.
std::string ReadText(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Names the README promises to the scene authors: every `Sounds/<name>`.
std::vector<std::string> ListedNames() {
    // Kept in a named variable because the regex iterators point into this string while the loop
    // runs.
    const std::string readme = ReadText(kRecipes / "README");
    std::vector<std::string> names;
    const std::regex re("`Sounds/([A-Za-z0-9_]+)`");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), re);
         it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    // Names keep the README's order and any duplicates, which the listing test relies on to notice
    // a name given twice.
    return names;
}

// The process id keeps test processes running at the same time apart. Anything left under the same
// name is deleted first, so the folder starts empty; removing it afterwards is up to the caller.
fs::path MakeTempDir(const std::string& tag) {
    fs::path p =
        fs::temp_directory_path() / ("tiko_sounds_" + tag + "_" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The real recipes as this build baked them (every suite reads the one bake; a recipe that
// does not bake stops the build), or an already baked folder named by TIKO_BAKED_SOUNDS.
class BakedSounds : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, so the tests share one static folder and must treat
    // it as read-only.
    static void SetUpTestSuite() {
        const char* baked = std::getenv("TIKO_BAKED_SOUNDS");
        dir =
            baked ? fs::path(baked) : fs::path(TIKO_BINARY_DIR) / "assets" / "Resources" / "Sounds";
    }
    static inline fs::path dir;
};

// Every clip field and sound list the game plays has a row in the README with at least one name.
TEST_F(BakedSounds, ReadmeCoversEveryFieldTheGamePlays) {
    const std::vector<std::string> fields = {
        // editor controller
        "palettebOpenClip", "palettebCloseClip", "toolsBGInClip", "toolsBGOutClip",
        "toolsButtonsInClip", "toolsButtonsOutClip", "toolsPapersInClip", "toolsPapersOutClip",
        "facepartTakeClip", "facepartTake2Clip", "charTapClip", "facepartAwayClip", "stampTakeClip",
        "stickerJump", "buttonUpClip", "menuButtonClip", "colorPickerButtonClip", "cameraClip",
        // trays, wheel, turning, reactions, start menu
        "swipeClips", "palettebRotateClips", "openClip", "closeClip", "rotateClips", "happyClips",
        "surprisedClips", "pleasedClips", "buttonClip",
        // pose-set sound lists
        "idle5GiggleClip", "idle9Sneeze1Clip", "idle8Breathing2Clip", "idle7Laugh1Clip",
        "poseArmsReactionClip", "characterIdle10SingingClip", "characterIdle11DangleClip",
        "poseHeadReactionClip", "poseHeadReaction2Clip", "poseChestReactionClip",
        "poseChestReaction2Clip", "poseLeftLegReactionClip1", "poseLeftLegReactionClip2",
        "poseRightLegReactionClip", "characterIdle4LegScratchClip", "poseReactionRunDMCClip1",
        "poseReactionRunDMCClip2", "characterIdle2ScratchClip", "characterIdle6WaveRHandClip",
        "poseLeftArmReactionClip", "poseLeftArmReaction2Clip", "poseRightArmReactionClip",
        "poseRightArmReaction2Clip", "rotateReactionSmall1Clip1", "rotateReactionSmall1Clip2",
        "rotateReactionSmall2Clip1", "rotateReactionSmall2Clip2", "rotateReactionSmall3Clip",
        "rotateReactionBig1Clip1", "rotateReactionBig1Clip2", "rotateReactionBig1Clip3",
        "rotateReactionBig2Clip1", "rotateReactionBig2Clip2", "characterIdle12Looking2Clip1",
        "characterIdle12Looking2Clip2", "characterIdle12Looking2Clip3",
        "characterIdle13Looking3Clip1", "characterIdle13Looking3Clip2",
        "characterIdle13Looking3Clip3", "boxEndingHandClip", "boxEndingDoubleHandWaveClip",
        "boxEndingSaluteClip", "boxEndingSadWaveClip", "boxEndingHandWaveClip",
        "boxEndingGrumpyHandClip", "boxIntroBowHandLapClip", "boxIntroNamasteClip",
        "boxIntroBowHandSideClip", "boxIntroStretchLegsClip", "boxIntroStretchBodyClip",
        "boxIntroStretchArmsClip", "boxIntroWaveHandClip", "boxIntroWaveFingerClip",
        "characterIdle14TigerClip", "characterIdle15BoxingClip"};
    std::istringstream readme(ReadText(kRecipes / "README"));
    // Only lines that also name a sound are kept, so a field mentioned elsewhere in the README
    // doesn't count as covered. Field and sound must therefore stand on the same line.
    std::vector<std::string> rows;
    for (std::string line; std::getline(readme, line);)
        if (line.find("`Sounds/") != std::string::npos) rows.push_back(line);
    for (const std::string& field : fields) {
        // The field must follow a dot or a backtick and end at a backtick. So buttonClip matches
        // on its own or as the member of a named type, but not as a piece of a longer identifier.
        const std::regex word("[.`]" + field + "`");
        const bool found = std::any_of(rows.begin(), rows.end(), [&](const std::string& r) {
            return std::regex_search(r, word);
        });
        EXPECT_TRUE(found) << field << " has no row with a sound in assets/sounds/README";
    }
    EXPECT_NE(std::find(ListedNames().begin(), ListedNames().end(), "MusicLoop"),
              ListedNames().end());
}

TEST_F(BakedSounds, ListedAndBakedNamesAgree) {
    // Stops here if the folder is missing, since the directory iterator below would throw.
    ASSERT_TRUE(fs::is_directory(dir)) << dir << " is missing: build the bake_assets target";
    const std::vector<std::string> listed = ListedNames();
    // Duplicates collapse in the set, so the two sizes agree only if no name is repeated.
    const std::set<std::string> unique(listed.begin(), listed.end());
    EXPECT_EQ(unique.size(), listed.size()) << "a name is listed twice";
    std::set<std::string> baked;
    // Only WAV files are collected; the Ogg copies are looked up by name in the test of the
    // compressed copies.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".wav") baked.insert(e.path().stem().string());
    for (const std::string& n : unique)
        EXPECT_TRUE(baked.count(n)) << n << " is listed but was not baked";
    for (const std::string& n : baked)
        EXPECT_TRUE(unique.count(n)) << n << " was baked but is not listed";
}

// Each clip is held to limits of level, offset, length and ends. A clip that can't be read ends
// the whole test, as later measurements would mean nothing, while a missed limit is recorded and
// the loop goes on.
TEST_F(BakedSounds, EveryListedClipIsAShortCleanAudibleSound) {
    std::ostringstream table;
    for (const std::string& name : ListedNames()) {
        SCOPED_TRACE(name);
        const Wav w = ReadWav(dir / (name + ".wav"));
        ASSERT_TRUE(w.ok) << w.error;
        const Levels l = Measure(w.samples);
        table << name << ": " << w.Seconds() << " s, peak " << l.peakDb << " dBFS, RMS " << l.rmsDb
              << " dBFS, sounding RMS " << l.activeRmsDb << " dBFS\n";
        EXPECT_LT(l.maxAbs, 32767) << "reaches full scale";
        // The tenth of a dB above the ceiling leaves room for rounding: -3 dBFS is a peak of about
        // 23198, and this limit allows about 23466.
        EXPECT_LE(l.peakDb, -2.9) << "louder than the -3 dBFS ceiling";
        // In practice this floor decides only for the music, because effects must also meet the
        // narrower range around -18 dBFS at the end of the loop.
        EXPECT_GT(l.activeRmsDb, -30.0) << "too quiet to hear over the music";
        EXPECT_LT(std::fabs(l.mean), 1e-3) << "DC offset";
        // The rest applies to one-shots. The music is long and must not fade at its ends, so it
        // has its own test.
        if (name == "MusicLoop") continue;
        EXPECT_GT(w.Seconds(), 0.03);
        EXPECT_LT(w.Seconds(), 4.0);
        // Faded ends: no click when a one-shot starts or stops.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 64);
        // 64 steps is about -54 dBFS, small enough for a jump from or to silence not to stand out.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 64);
        // Effects stay close to one loudness, so none jumps out of the mix.
        EXPECT_NEAR(l.activeRmsDb, -18.0, 5.0);
    }
    std::cout << table.str();
}

// Treats the samples as a ring and compares the place where the end meets the start with the 31
// steps on each side of it. The clip must hold at least the 22050 samples that are sliced off each
// end below.
void ExpectSeamlessLoop(const Wav& w) {
    EXPECT_GE(w.Seconds(), 60.0);
    const auto& s = w.samples;
    // A click shows as one step much larger than its neighbours: compare the jump from the last
    // sample to the first with the steps on either side of it.
    int around = 0;
    for (size_t i = 1; i < 32; ++i) {
        around = std::max(around, std::abs(s[i] - s[i - 1]));
        around = std::max(around, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    const int joint = std::abs(s.front() - s.back());
    // The limit scales with the music near the joint: if the largest neighbouring step is 100, the
    // wrap may jump by up to 208. The constant 8 keeps near-silent ends, where the steps are about
    // 0, from failing on rounding.
    EXPECT_LE(joint, 2 * around + 8) << "the loop clicks where it wraps round";
    // No fade at either end: the joint must not be a dip into silence.
    const size_t half = 22050;
    const Levels head = Measure({s.begin(), s.begin() + half});
    const Levels tail = Measure({s.end() - half, s.end()});
    const Levels all = Measure(s);
    // 6 dB is about half the amplitude, so either half second may be somewhat quieter than the
    // whole, but a fade to silence pulls it below the limit.
    EXPECT_GT(head.rmsDb, all.rmsDb - 6);
    EXPECT_GT(tail.rmsDb, all.rmsDb - 6);
    // The slope carries on across the joint too: a seam can be level and still bend sharply.
    int bend = 0;
    for (size_t i = 2; i < 32; ++i) {
        // The change between two successive steps: 0, 100, 200 bends by 0, while 0, 100, 0 bends
        // by 200.
        bend = std::max(bend, std::abs((s[i] - s[i - 1]) - (s[i - 1] - s[i - 2])));
        const size_t e = s.size() - i;
        bend = std::max(bend, std::abs((s[e + 1] - s[e]) - (s[e] - s[e - 1])));
    }
    // The same measure taken over the last two samples and the first. A loop ending 200, 300 and
    // starting again at 300 has a joint of 0 and passes the step check, yet bends by 100 here;
    // beside straight slopes the limit would be 8.
    EXPECT_LE(std::abs((s[0] - s.back()) - (s.back() - s[s.size() - 2])), 2 * bend + 8);
}

// The Ogg copy is put through the same check as the WAV, since lossy coding changes samples and a
// smooth WAV doesn't prove a smooth copy.
TEST_F(BakedSounds, MusicLoopsWithoutASeam) {
    for (const char* file : {"MusicLoop.wav", "MusicLoop.ogg"}) {
        SCOPED_TRACE(file);
        const Wav w =
            fs::path(file).extension() == ".ogg" ? ReadOgg(dir / file) : ReadWav(dir / file);
        ASSERT_TRUE(w.ok) << w.error;
        ExpectSeamlessLoop(w);
    }
}

// The web plays the compressed copies: each must be the same clip, as loud as its WAV, a
// fraction of its size.
TEST_F(BakedSounds, EveryCompressedCopyPlaysAsLoudAsItsWav) {
    std::ostringstream table;
    size_t wavBytes = 0, oggBytes = 0;
    double worstRms = 0, worstPeak = 0;
    for (const std::string& name : ListedNames()) {
        SCOPED_TRACE(name);
        const Wav wav = ReadWav(dir / (name + ".wav"));
        const Wav ogg = ReadOgg(dir / (name + ".ogg"));
        ASSERT_TRUE(wav.ok) << wav.error;
        ASSERT_TRUE(ogg.ok) << ogg.error;
        // Equal lengths also make the loudness comparison meaningful, as the WAV's windows then
        // line up one to one with those of the copy.
        EXPECT_EQ(ogg.samples.size(), wav.samples.size()) << "a different length";
        const Levels a = Measure(wav.samples), b = Measure(ogg.samples, &wav.samples);
        table << name << ": sounding RMS " << a.activeRmsDb << " -> " << b.activeRmsDb
              << " dBFS, peak " << a.peakDb << " -> " << b.peakDb << " dBFS\n";
        // Loudness is the sounding RMS the mastering set; the whole clip's follows it.
        EXPECT_NEAR(b.activeRmsDb, a.activeRmsDb, 0.2);
        EXPECT_NEAR(b.rmsDb, a.rmsDb, 0.25);
        // Lossy coding smears clicks a little, so peaks move more, but never to clipping.
        EXPECT_NEAR(b.peakDb, a.peakDb, 1.5);
        // Given the tolerance above, a WAV at the -2.9 dBFS limit can reach at most -1.4, so this
        // bound matters when the WAV itself is too loud.
        EXPECT_LE(b.peakDb, -1.0);
        EXPECT_LT(std::fabs(b.mean), 1e-3) << "DC offset";
        // The worst changes are only printed, to show how near the tolerances the encoder comes.
        worstRms = std::max(worstRms, std::fabs(b.activeRmsDb - a.activeRmsDb));
        worstPeak = std::max(worstPeak, std::fabs(b.peakDb - a.peakDb));
        wavBytes += fs::file_size(dir / (name + ".wav"));
        oggBytes += fs::file_size(dir / (name + ".ogg"));
    }
    std::cout << table.str() << "WAV " << wavBytes / 1024 << " KiB, Ogg Vorbis " << oggBytes / 1024
              << " KiB; worst loudness change " << worstRms << " dB, worst peak change "
              << worstPeak << " dB\n";
    // The copies together must take less than a fifth of the WAVs. Sizes are summed over the
    // clips, so a very short one with relatively large headers may exceed that by itself.
    EXPECT_LT(oggBytes * 5, wavBytes) << "the copies are not much smaller";
}

// A folder of small recipes of our own, to watch what a bake renders and what it refuses.
class SoundBakeRuns : public ::testing::Test {
  protected:
    // The running test's name goes into both folder names, so tests don't see each other's recipes
    // or output.
    void SetUp() override {
        recipes = MakeTempDir(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_in");
        out = MakeTempDir(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_out");
    }
    void TearDown() override {
        fs::remove_all(recipes);
        fs::remove_all(out);
    }
    void Write(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // bake reads it. An existing file of that name is replaced.
        std::ofstream(recipes / file) << text;
    }
    // An empty to means the fixture's own output folder. log is replaced on every call, so it
    // describes the latest bake alone.
    bool Bake(bool force = false, const fs::path& to = {}) {
        std::ostringstream l;
        const bool ok = assetbake::BakeSounds(recipes, to.empty() ? out : to, force, l);
        log = l.str();
        return ok;
    }
    // Gives the JSON of one short tone layer, with the second frequency half as high again:
    // Pop(400) writes 400 and 600. Tests change the argument to make a recipe differ.
    static std::string Pop(double freq) {
        return R"({"type": "tone", "freq": [)" + std::to_string(freq) + ", " +
               std::to_string(freq * 1.5) + R"(], "env": {"attack": 0.003, "decay": 0.05}})";
    }
    fs::path recipes, out;
    std::string log;
};

// Follows one output folder through a series of bakes, each step starting from the files the last
// one left, so the order of the steps matters. The recipe makes three clips: One, and Two in two
// variants. Only One depends on the argument.
TEST_F(SoundBakeRuns, RendersOnlyWhatChangedUnlessForced) {
    const auto recipe = [](double one) {
        return R"({"sounds": [{"name": "One", "duration": 0.2, "layers": [)" + Pop(one) +
               R"(]}, {"name": "Two", "duration": 0.2, "variants": 2, "vary": 1, "layers": [)" +
               Pop(700) + "]}]}";
    };
    // What a bake did: "<rendered> rendered, <fresh> up to date; <encoded> compressed".
    const auto did = [this](int rendered, int fresh, int encoded) {
        const std::string want = std::to_string(rendered) + " rendered, " + std::to_string(fresh) +
                                 " up to date; " + std::to_string(encoded) + " compressed";
        return log.find(want) != std::string::npos;
    };
    Write("a.json", recipe(500));
    ASSERT_TRUE(Bake()) << log;
    EXPECT_TRUE(did(3, 0, 3)) << log;
    for (const char* n : {"One", "Two_1", "Two_2"}) {
        EXPECT_TRUE(ReadWav(out / (std::string(n) + ".wav")).ok) << n;
        EXPECT_TRUE(ReadOgg(out / (std::string(n) + ".ogg")).ok) << n;
    }
    EXPECT_NE(ReadWav(out / "Two_1.wav").samples, ReadWav(out / "Two_2.wav").samples)
        << "variants are identical";

    ASSERT_TRUE(Bake()) << log;
    EXPECT_TRUE(did(0, 3, 0)) << log;

    // Only One's frequency changes, so one clip is rendered and compressed while both variants of
    // Two stay up to date, although they are in the same recipe file.
    Write("a.json", recipe(520));
    ASSERT_TRUE(Bake()) << log;
    EXPECT_TRUE(did(1, 2, 1)) << log;

    // Zero encoded is the point here: the new WAV has the old samples, so the Ogg copy that is
    // still there remains valid.
    fs::remove(out / "Two_2.wav");
    ASSERT_TRUE(Bake()) << log;
    EXPECT_TRUE(did(1, 2, 0)) << "a lost WAV is rendered again, to the same samples: " << log;

    fs::remove(out / "Two_2.ogg");
    ASSERT_TRUE(Bake()) << log;
    EXPECT_TRUE(did(0, 3, 1)) << "a lost copy is made again: " << log;

    // A WAV changed behind the recipes' back: its copy follows the WAV, not the recipe.
    fs::copy_file(out / "Two_1.wav", out / "One.wav", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Bake()) << log;
    // The WAV still counts as up to date although its content was swapped, and only its copy is
    // made again. Whether to compress therefore depends on what is in the WAV.
    EXPECT_TRUE(did(0, 3, 1)) << log;
    EXPECT_EQ(ReadOgg(out / "One.ogg").samples.size(), ReadWav(out / "Two_1.wav").samples.size());

    ASSERT_TRUE(Bake(true)) << log;
    EXPECT_TRUE(did(3, 0, 3)) << log;

    // Two is gone from the recipes and One keeps its 520, so the bake must delete all four files
    // of Two and leave One's pair in place.
    Write("a.json",
          R"({"sounds": [{"name": "One", "duration": 0.2, "layers": [)" + Pop(520) + "]}]}");
    ASSERT_TRUE(Bake()) << log;
    for (const char* gone : {"Two_1.wav", "Two_2.wav", "Two_1.ogg", "Two_2.ogg"})
        EXPECT_FALSE(fs::exists(out / gone)) << gone;
    EXPECT_TRUE(fs::exists(out / "One.wav"));
    EXPECT_TRUE(fs::exists(out / "One.ogg"));
}

TEST_F(SoundBakeRuns, SameRecipeGivesSameBytes) {
    // The voice layer offers a pool of syllables and a range of counts, so the recipe leaves
    // choices to the baker, which must come out the same each time.
    Write("a.json", R"({"sounds": [{"name": "Hi", "duration": 1.0, "layers": [
        {"type": "voice", "pool": ["ba", "li", "do"], "count": [2, 3], "contour": "happy"},
        {"type": "noise", "cutoff": [500, 2000], "length": 0.3, "gain": 0.3}]}]})");
    // The second bake goes to an empty folder, so it can't pass by reusing the first one's files.
    // TearDown doesn't know this folder, hence the removal at the end.
    const fs::path other = MakeTempDir("same_bytes");
    ASSERT_TRUE(Bake()) << log;
    ASSERT_TRUE(Bake(false, other)) << log;
    EXPECT_EQ(ReadText(out / "Hi.wav"), ReadText(other / "Hi.wav"));
    EXPECT_EQ(ReadText(out / "Hi.ogg"), ReadText(other / "Hi.ogg"));
    fs::remove_all(other);
}

// Each case puts one bad entry next to a good one in the same file. The bake must return false and
// log the expected reason, yet still leave a readable WAV for the good entry.
TEST_F(SoundBakeRuns, RefusesBadRecipesAndStillBakesTheGoodOnes) {
    struct Case {
        const char* what;
        std::string recipe;  // one entry of "sounds"
        // Text that must appear somewhere in the log, not the whole message.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"path in the name",
         R"({"name": "../Escape", "duration": 0.2, "layers": [)" + Pop(400) + "]}",
         "needs a \"name\""},
        {"unknown layer", R"({"name": "Bad1", "duration": 0.2, "layers": [{"type": "laser"}]})",
         "unknown layer type"},
        {"silent", R"({"name": "Bad2", "duration": 0.2, "layers": [{"type": "tone", "gain": 0}]})",
         "silent"},
        {"bad syllable",
         R"({"name": "Bad3", "duration": 0.5, "layers": [{"type": "voice", "syllables": ["qx"]}]})",
         "no vowel"},
        {"no duration", R"({"name": "Bad4", "layers": [)" + Pop(400) + "]}", "duration"},
        {"bad note",
         R"({"name": "Bad5", "duration": 0.5, "layers": [{"type": "seq", "notes": ["H9"]}]})",
         "bad note"},
        {"no headroom",
         R"({"name": "Bad6", "duration": 0.2, "peakDb": 0, "layers": [)" + Pop(400) + "]}",
         "headroom"},
        {"too many variants",
         R"({"name": "Bad7", "variants": 500, "duration": 0.2, "layers": [)" + Pop(400) + "]}",
         "variants"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(recipes);
        fs::create_directories(recipes);
        Write("a.json", R"({"sounds": [{"name": "Good", "duration": 0.2, "layers": [)" + Pop(600) +
                            "]}, " + c.recipe + "]}");
        EXPECT_FALSE(Bake()) << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_TRUE(ReadWav(out / "Good.wav").ok);
        // Joined to the output folder, the name ../Escape would land in its parent, so that is
        // where a stray file is looked for.
        EXPECT_FALSE(fs::exists(out.parent_path() / "Escape.wav"));
    }
}

// The same name in two files must be refused, so names are unique across the folder and not just
// within a file. c.json breaks off in the middle of an object. Both complaints are expected from a
// single bake, so neither fault may hide the other.
TEST_F(SoundBakeRuns, RefusesDuplicateNamesAndBrokenFiles) {
    Write("a.json",
          R"({"sounds": [{"name": "Same", "duration": 0.2, "layers": [)" + Pop(600) + "]}]}");
    Write("b.json",
          R"({"sounds": [{"name": "Same", "duration": 0.2, "layers": [)" + Pop(300) + "]}]}");
    Write("c.json", R"({"sounds": [ {"name": )");
    EXPECT_FALSE(Bake()) << log;
    EXPECT_NE(log.find("Same is used twice"), std::string::npos) << log;
    EXPECT_NE(log.find("c.json"), std::string::npos) << log;

    // Calls the baker directly with a log of its own, because the fixture's Bake always reads from
    // the recipes folder, which exists.
    std::ostringstream missingLog;
    EXPECT_FALSE(assetbake::BakeSounds(recipes / "missing", out, false, missingLog));
    EXPECT_NE(missingLog.str().find("no recipe folder"), std::string::npos);
}

}  // namespace
