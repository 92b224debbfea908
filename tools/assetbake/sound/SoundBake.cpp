/*
 * Bakes a folder of JSON sound recipes into WAV files and Ogg Vorbis copies, redoing only work
 * whose inputs changed. BakeSounds parses the recipes into one Job per variant, renders the
 * outdated ones on a thread pool, removes sounds that no recipe names any more, and then runs a
 * second pool over the WAVs to refresh their copies. Two stamp files map sound names to hashes and
 * decide what is up to date. The order matters: the copies are hashed from WAV bytes, so rendering
 * has to be finished first. Pool tasks write to their own job, while the log and the stamps are
 * touched on the calling thread.
 */
#include "tools/assetbake/sound/SoundBake.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tools/assetbake/sound/Mastering.h"
#include "tools/assetbake/sound/Music.h"
#include "tools/assetbake/sound/OggVorbis.h"
#include "tools/assetbake/sound/Synth.h"
#include "tools/assetbake/sound/Wav.h"

namespace assetbake {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace assetbake::sound;

// Part of every recipe hash: raise it when the synthesis changes, so every sound is rendered again.
constexpr int kSynthVersion = 3;
constexpr const char* kStampFile = ".sounds.stamp.json";
// The compressed copies keep their own record: per sound, a hash of its WAV's bytes and of the
// encoder's settings. Raise the version when the encoding changes.
constexpr const char* kOggStampFile = ".ogg.stamp.json";
constexpr int kOggVersion = 1;
constexpr int kMaxVariants = 20;

// The result feeds the stamps, the default seeds and the Ogg serial numbers, so changing this
// function makes the recorded hashes stale and alters sounds that give no seed.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Pads to 16 digits, so 255 becomes 00000000000000ff; the 17th char of the buffer holds the
// terminator.
std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Names become file names: letters, digits and underscores only, so no recipe can point outside
// outDir.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 80) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

struct Job {
    std::string name;
    std::string source;  // recipe file, for messages
    // Points into the documents that BakeSounds parsed, which must outlive the job.
    const json* recipe = nullptr;
    uint64_t seed = 0;
    std::string hash;
    // Empty after rendering means success; BakeSounds derives rendered from it.
    std::string error;
    bool rendered = false;
};

// One compressed copy to bring up to date.
struct OggJob {
    std::string name;
    std::string hash;  // of the WAV and the settings, "" until read
    std::string error;
    size_t wavBytes = 0, oggBytes = 0;
    bool encoded = false;
};

// Threads draw indices from a shared counter, so a slow item does not hold up the others, and the
// call returns once all items are done. The work must not let an exception escape, as that would
// end the program from a pool thread.
void RunPool(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) work(i);
    };
    // hardware_concurrency may return 0 when unknown, which the clamp lifts to 1. With 12 hardware
    // threads this gives 6, with 32 it gives 8, and no more threads start than there are items.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::min<size_t>(threads, count); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
}

// The WAV's bytes are hashed rather than the recipe, so a render that comes out identical needs no
// new encoding. kOggPeakCeilingDb is not part of the hash; after changing it, raise kOggVersion.
std::string OggHash(const std::string& wav) {
    return Hex(Fnv1a(std::to_string(kOggVersion) + "|" + std::to_string(kOggQuality) + "|" +
                     std::to_string(kOggLoudnessTolerance) + "|" + wav));
}

// Reads the WAV, and encodes it when its hash is not the one the last encoding recorded (or the
// copy is gone, or force is set).
void BringOggUpToDate(OggJob& job, const fs::path& outDir, const json& oggStamp, bool force) {
    const fs::path wavPath = outDir / (job.name + ".wav");
    const fs::path oggPath = outDir / (job.name + ".ogg");
    std::ifstream in(wavPath, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and leave the stream's own flags alone, so
    // this catches a file that did not open.
    if (!in && !in.eof()) {
        job.error = "cannot read " + wavPath.string();
        return;
    }
    job.wavBytes = wav.size();
    // Set before the check for freshness, because BakeSounds records it for skipped copies as well
    // as for new ones.
    job.hash = OggHash(wav);
    std::error_code ec;
    // The contains test has to come first: reading a missing key from a const json with [] is
    // undefined.
    if (!force && oggStamp.contains(job.name) && oggStamp[job.name] == job.hash &&
        fs::is_regular_file(oggPath, ec)) {
        job.oggBytes = static_cast<size_t>(fs::file_size(oggPath, ec));
        return;
    }
    std::vector<int16_t> samples;
    OggCopy copy;
    // The chain stops at the first failure, whose reason is then in job.error. The serial comes
    // from the name, so baking the same WAV again gives the same bytes.
    if (!ReadBakedWav(wav, samples, job.error) ||
        !EncodeMatchingOgg(samples, static_cast<uint32_t>(Fnv1a(job.name)), copy, job.error) ||
        !WriteFileAtomically(oggPath, copy.bytes, job.error))
        return;
    job.oggBytes = copy.bytes.size();
    job.encoded = true;
}

// A missing or malformed stamp counts as empty, which leads to a full bake instead of an error.
json ReadStamp(const fs::path& path) {
    std::ifstream f(path);
    if (!f) return json::object();
    json j = json::parse(f, nullptr, false);
    return j.is_object() ? j : json::object();
}

// Writes to a temporary file and renames it over the old one, so an interrupted write does not
// leave half a stamp behind.
bool WriteText(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream f(temp, std::ios::trunc);
        f << text;
        // Buffered text may fail to reach the disk only now, so the flush comes before the check.
        // The closing of the scope then closes the file ahead of the rename.
        f.flush();
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// Runs on a pool thread, so exceptions from bad recipe values are caught here and turned into
// job.error.
void Render(Job& job, const fs::path& target) {
    try {
        const json& r = *job.recipe;
        const bool music = r.value("type", "clip") == "music";
        Buffer samples = music ? RenderMusic(r, job.seed) : RenderClip(r, job.seed);
        MasterSettings settings;
        settings.loop = music;
        settings.peakDb = ReadNumber(r, "peakDb", -3.0);
        settings.rmsDb = ReadNumber(r, "rmsDb", music ? -19.0 : -18.0);
        // Exactly -1 is still accepted.
        if (settings.peakDb > -1.0)
            throw RecipeError("\"peakDb\" above -1 dBFS leaves no headroom");
        Master(samples, settings);
        std::string error;
        if (!WriteWav(target, samples, error)) job.error = error;
    } catch (const std::exception& e) {
        job.error = e.what();
    }
}

}  // namespace

bool BakeSounds(const fs::path& recipesDir, const fs::path& outDir, bool force, std::ostream& log) {
    std::error_code ec;
    if (!fs::is_directory(recipesDir, ec)) {
        log << "sounds: no recipe folder " << recipesDir.string() << "\n";
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(recipesDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the log and the choice of which duplicate name
    // wins the same from run to run.
    std::sort(files.begin(), files.end());

    bool ok = true;
    std::vector<json> documents;
    documents.reserve(files.size());
    std::vector<Job> jobs;
    std::set<std::string> names;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("sounds") ||
            !doc["sounds"].is_array()) {
            log << "sounds: " << file.filename().string()
                << ": not a JSON object with a \"sounds\" array\n";
            ok = false;
            continue;
        }
        documents.push_back(std::move(doc));
    }
    for (size_t d = 0; d < documents.size(); ++d) {
        for (const json& recipe : documents[d]["sounds"]) {
            const std::string where = files[d].filename().string();
            if (!recipe.is_object() || !recipe.contains("name") || !recipe["name"].is_string() ||
                !ValidName(recipe["name"])) {
                log << "sounds: " << where
                    << ": every sound needs a \"name\" of letters, digits and _\n";
                ok = false;
                continue;
            }
            const std::string name = recipe["name"];
            const json variantsJson = recipe.value("variants", json(1));
            if (!variantsJson.is_number_integer() || variantsJson.get<int>() < 1 ||
                variantsJson.get<int>() > kMaxVariants) {
                log << "sounds: " << where << ": " << name << ": \"variants\" must be 1 to "
                    << kMaxVariants << "\n";
                ok = false;
                continue;
            }
            const int variants = variantsJson.get<int>();
            // With 3 variants, "click" becomes click_1 to click_3; with one it stays "click".
            // Setting numbered to false with several variants gives them all one name, and the
            // ones after the first are reported as duplicates.
            const bool numbered = recipe.value("numbered", variants > 1);
            // A negative, fractional or non-numeric seed is passed over in favour of the name's
            // hash.
            const uint64_t seed = recipe.contains("seed") && recipe["seed"].is_number_unsigned()
                                      ? recipe["seed"].get<uint64_t>()
                                      : Fnv1a(name);
            for (int v = 1; v <= variants; ++v) {
                Job job;
                job.name = numbered ? name + "_" + std::to_string(v) : name;
                job.source = where;
                job.recipe = &recipe;
                // Spreads the variants of nearby seeds apart: seed 10 gives 79191 and 79192, seed
                // 11 starts at 87110. Overflow merely wraps, as the type is unsigned.
                job.seed = seed * 7919 + static_cast<uint64_t>(v);
                // dump writes the parsed recipe with sorted keys, so changing the spacing or key
                // order in the file does not cause a new render.
                job.hash = Hex(Fnv1a(std::to_string(kSynthVersion) + "|" + std::to_string(v) + "|" +
                                     recipe.dump()));
                if (!names.insert(job.name).second) {
                    log << "sounds: " << where << ": the name " << job.name << " is used twice\n";
                    ok = false;
                    continue;
                }
                jobs.push_back(std::move(job));
            }
        }
    }

    fs::create_directories(outDir, ec);
    if (!fs::is_directory(outDir)) {
        log << "sounds: cannot create " << outDir.string() << "\n";
        return false;
    }
    const fs::path stampPath = outDir / kStampFile;
    json stamp = ReadStamp(stampPath);

    // These pointers stay valid because jobs does not grow any more.
    std::vector<Job*> todo;
    for (Job& job : jobs) {
        const bool fresh = stamp.contains(job.name) && stamp[job.name] == job.hash &&
                           fs::is_regular_file(outDir / (job.name + ".wav"));
        if (force || !fresh) todo.push_back(&job);
    }

    // No lock is needed: names are unique by now, so each task has its own Job and its own WAV
    // file.
    RunPool(todo.size(), [&](size_t i) {
        Job& job = *todo[i];
        Render(job, outDir / (job.name + ".wav"));
        job.rendered = job.error.empty();
    });

    size_t rendered = 0;
    for (Job* job : todo) {
        if (job->rendered) {
            stamp[job->name] = job->hash;
            ++rendered;
        } else {
            log << "sounds: " << job->name << ": " << job->error << "\n";
            // Forgetting the old hash makes the next bake try again, and also keeps this sound out
            // of the compression below.
            stamp.erase(job->name);
            ok = false;
        }
    }
    // Sounds whose recipe is gone are removed, but only files this bake made before.
    std::vector<std::string> stale;
    for (const auto& [name, hash] : stamp.items())
        if (!names.count(name)) stale.push_back(name);
    for (const std::string& name : stale) {
        // The names come from a file on disk, so they are checked again before becoming paths to
        // delete.
        if (ValidName(name)) {
            fs::remove(outDir / (name + ".wav"), ec);
            fs::remove(outDir / (name + ".ogg"), ec);
        }
        stamp.erase(name);
    }
    // Saved before compression starts, so a bake interrupted there does not have to render the
    // sounds again.
    if (!WriteText(stampPath, stamp.dump(1) + "\n")) {
        log << "sounds: cannot write " << stampPath.string() << "\n";
        ok = false;
    }

    // The compressed copies, of every sound whose WAV is there.
    const fs::path oggStampPath = outDir / kOggStampFile;
    const json oldOggStamp = ReadStamp(oggStampPath);
    std::vector<OggJob> oggJobs;
    for (const Job& job : jobs)
        if (stamp.contains(job.name)) {
            OggJob ogg;
            ogg.name = job.name;
            oggJobs.push_back(std::move(ogg));
        }
    RunPool(oggJobs.size(),
            [&](size_t i) { BringOggUpToDate(oggJobs[i], outDir, oldOggStamp, force); });
    // Built from empty rather than from the old stamp, so a failed copy has no entry and is tried
    // again next time.
    json oggStamp = json::object();
    size_t encoded = 0, wavTotal = 0, oggTotal = 0;
    for (const OggJob& job : oggJobs) {
        if (!job.error.empty()) {
            log << "sounds: " << job.name << ".ogg: " << job.error << "\n";
            ok = false;
            continue;
        }
        oggStamp[job.name] = job.hash;
        encoded += job.encoded ? 1 : 0;
        wavTotal += job.wavBytes;
        oggTotal += job.oggBytes;
    }
    // Copies of sounds that are gone, or whose WAV failed, go with them.
    for (const auto& [name, hash] : oldOggStamp.items())
        if (!oggStamp.contains(name) && ValidName(name)) fs::remove(outDir / (name + ".ogg"), ec);
    if (!WriteText(oggStampPath, oggStamp.dump(1) + "\n")) {
        log << "sounds: cannot write " << oggStampPath.string() << "\n";
        ok = false;
    }

    log << "sounds: " << rendered << " rendered, " << jobs.size() - todo.size() << " up to date";
    if (!stale.empty()) log << ", " << stale.size() << " removed";
    log << "; " << encoded << " compressed (WAV " << wavTotal / 1024 << " KiB, Ogg Vorbis "
        << oggTotal / 1024 << " KiB)\n";
    return ok;
}

}  // namespace assetbake
