/*
 * Turns the entries of bake.json into a list of jobs and runs those whose inputs, description or
 * written files no longer match the record of the last run. Run works in a fixed order: plan the
 * jobs, hash their inputs, delete dropped outputs, run the jobs, then write the manifest, and each
 * step uses what the earlier ones built. A job is a closure that holds its own copies and reports
 * trouble by throwing; Run turns the exception into a log line and a false result. Heavy jobs run
 * one by one and use the threads inside, while light jobs share the threads among themselves.
 */
#include "tools/assetbake/Baker.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/assetbake/AtlasPacker.h"
#include "tools/assetbake/Image.h"
#include "tools/assetbake/SvgDocument.h"
#include "tools/assetbake/sound/SoundBake.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetbake {

namespace {

// Bumped whenever the baker writes something differently, so that old outputs are redone.
constexpr int kBakeVersion = 1;
// Lies directly in outDir_, beside Resources/ and not in it, so the record is not itself a
// resource.
constexpr const char* kManifestName = "bake-manifest.json";

// Binary mode keeps the bytes as they are on disk, which both the hashes and the copied files
// depend on.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot open");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes to a neighbouring .tmp file and renames it over the target, so a reader finds either the
// old text or the complete new one. The inner block closes the stream before the rename.
void WriteFileAtomically(const fs::path& path, const std::string& text) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(path.string() + ": cannot write");
        out << text;
        // The flush brings out write errors such as a full disk while the old file is still in
        // place.
        if (!out.flush()) throw std::runtime_error(path.string() + ": write failed");
    }
    fs::rename(tmp, path);
}

// Passing an earlier result as h continues that hash: Fnv1a(b, Fnv1a(a)) equals the hash of a
// followed by b. Run chains descriptions, names and contents this way, so their order counts.
// Changing a constant here changes the recorded hashes and makes every output count as out of
// date.
std::uint64_t Fnv1a(std::string_view data, std::uint64_t h = 1469598103934665603ULL) {
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Leading zeros are kept, so the text is 16 digits long for every value; the 17th byte holds the
// terminating zero.
std::string Hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Splits at the first star, then tries the rest of the pattern at each later position. For
// "walk*.json" and "walk12.json" the head is "walk", and ".json" is tried against "12.json",
// "2.json" and ".json", where it matches. The loop includes k == text.size(), so a star may stand
// for nothing and a pattern may end in one.
bool WildcardMatch(const std::string& pattern, const std::string& text) {
    size_t star = pattern.find('*');
    if (star == std::string::npos) return pattern == text;
    std::string head = pattern.substr(0, star), rest = pattern.substr(star + 1);
    if (text.compare(0, head.size(), head) != 0) return false;
    for (size_t k = head.size(); k <= text.size(); ++k) {
        if (WildcardMatch(rest, text.substr(k))) return true;
    }
    return false;
}

// Expands "{1-40}" ranges and a '*' in the file name. Every name without '*' must exist.
std::vector<fs::path> Expand(const fs::path& base, const std::string& pattern, bool optional) {
    // Dash and closing brace are searched from the opening brace on, so a dash earlier in the
    // name, as in "a-b{1-3}.svg", is not taken for the range.
    size_t open = pattern.find('{');
    size_t dash = pattern.find('-', open == std::string::npos ? 0 : open);
    size_t close = pattern.find('}', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && dash != std::string::npos && close != std::string::npos &&
        dash < close) {
        // Both ends belong to the range. The numbers are written back without leading zeros, so
        // "{01-03}" gives 1, 2 and 3.
        int from = std::stoi(pattern.substr(open + 1, dash - open - 1));
        int to = std::stoi(pattern.substr(dash + 1, close - dash - 1));
        std::vector<fs::path> out;
        // The recursion expands further ranges in the remaining text: "{1-2}_{1-3}" becomes six
        // names, with the first number changing slowest.
        for (int n = from; n <= to; ++n) {
            auto part = Expand(
                base, pattern.substr(0, open) + std::to_string(n) + pattern.substr(close + 1),
                optional);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    fs::path full = fs::path(pattern).is_absolute() ? fs::path(pattern) : base / pattern;
    std::string fileName = full.filename().string();
    if (fileName.find('*') == std::string::npos) {
        if (fs::exists(full)) return {full};
        if (optional) return {};
        throw std::runtime_error(full.string() + ": no such file");
    }
    // The star is matched against names in this one folder; subfolders are not entered. A missing
    // folder counts as no match.
    std::vector<std::string> names;
    if (fs::is_directory(full.parent_path())) {
        for (const auto& entry : fs::directory_iterator(full.parent_path())) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && WildcardMatch(fileName, name)) names.push_back(name);
        }
    }
    if (names.empty() && !optional) throw std::runtime_error(full.string() + ": matches no file");
    // Directory iteration has no defined order. Sorting keeps the order of sprites and of hashed
    // inputs the same from run to run.
    std::sort(names.begin(), names.end(), NaturalLess);
    std::vector<fs::path> out;
    for (const auto& n : names) out.push_back(full.parent_path() / n);
    return out;
}

// For the source "ui/Cat.svg", {stem} becomes "Cat" and {name} becomes "Cat.svg". This gives each
// file matched by a pattern its own output or sprite name.
std::string Substitute(std::string text, const fs::path& source) {
    auto replace = [&](const std::string& key, const std::string& value) {
        for (size_t p; (p = text.find(key)) != std::string::npos;)
            text.replace(p, key.size(), value);
    };
    replace("{stem}", source.stem().string());
    replace("{name}", source.filename().string());
    return text;
}

// Planned first and run later, perhaps on another thread, so run must own everything it uses. The
// key also names the job's record in the manifest.
struct Job {
    std::string key;                 // the output's resource path (or file path for copies)
    std::vector<fs::path> inputs;    // every file that decides the output
    json description;                // the bake.json entry, hashed with the inputs
    std::vector<std::string> files;  // written files, relative to Resources/
    std::function<void()> run;       // throws std::runtime_error "<file>: <reason>"
    bool heavy = false;              // runs alone and spreads its own work over the threads
};

// One source file of an atlas and how to cut it up. When frames is set, name and frame are not
// used.
struct SpriteSource {
    fs::path file;
    std::string name;     // sprite name, when the file is one picture
    bool frames = false;  // every frame of the file is a sprite, named by its id
    std::string frame;    // otherwise only this frame (empty: the whole picture)
    double scale = 1;
};

// The trims are the pixels cut from each side, so image.width + trimLeft + trimRight is the width
// before trimming, and the same holds for the height.
struct RenderedSprite {
    std::string name;
    Image image;  // trimmed
    int trimLeft = 0, trimRight = 0, trimTop = 0, trimBottom = 0;
};

// Folders that exist already are no error, so each job can call this before it writes.
void EnsureParent(const fs::path& file) {
    fs::create_directories(file.parent_path());
}

}  // namespace

// Walks both strings together, comparing runs of digits by value and other characters one by one.
// "Stamp2" and "Stamp10" agree up to the digits, then 2 < 10 decides. Runs of equal value but
// different length, as in "a01" and "a1", count as equal.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            // A run of digits has to fit in a long long, or stoll throws.
            long long na = std::stoll(a.substr(i, ie - i)), nb = std::stoll(b.substr(j, je - j));
            if (na != nb) return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One string is used up here without a difference, so the one with less left comes first:
    // "Stamp" before "Stamp2". Two equal strings give false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1.
int DefaultThreads() {
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 8u));
}

// Returns when all calls are done. fn is called from several threads at once and must not let an
// exception out, since one that leaves a std::thread ends the program; the callers in Run
// therefore catch inside fn. With n = 0 nothing is called, and with one thread the calls stay on
// the caller's thread, in order.
void ParallelFor(int n, int threads, const std::function<void(int)>& fn) {
    threads = std::max(1, std::min(threads, n));
    if (threads == 1) {
        for (int i = 0; i < n; ++i) fn(i);
        return;
    }
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // fetch_add gives each index to exactly one thread, and a thread that finishes early
            // takes the next one, so a slow item does not hold up the others.
            for (int i; (i = next.fetch_add(1)) < n;) fn(i);
        });
    }
    // The threads refer to next and fn in this call's frame, so they must end before it returns.
    for (auto& th : pool) th.join();
}

// Both folders are made absolute at once, so a later change of the working directory does not
// matter, and input paths can be compared with assetsDir_ as text when they are hashed.
Baker::Baker(fs::path assetsDir, fs::path outDir, BakeOptions options)
    : assetsDir_(fs::absolute(std::move(assetsDir))),
      outDir_(fs::absolute(std::move(outDir))),
      options_(options) {}

bool Baker::Run(std::ostream& log) {
    baked_ = 0;
    const int threads = options_.threads > 0 ? options_.threads : DefaultThreads();
    const fs::path resources = outDir_ / "Resources";
    const fs::path configPath = assetsDir_ / "bake.json";
    // Light jobs can fail on several threads at the same time; the lock keeps their log lines
    // whole.
    std::mutex logMutex;
    auto fail = [&](const std::string& what) {
        std::lock_guard lock(logMutex);
        log << "assetbake: error: " << what << "\n";
    };

    // Without a readable configuration Run stops here, before anything is planned, so existing
    // outputs are not mistaken for dropped ones and removed.
    json config;
    try {
        config = json::parse(ReadFile(configPath));
    } catch (const std::exception& e) {
        fail(std::string(configPath.string()) + ": " + e.what());
        return false;
    }

    std::vector<Job> jobs;
    bool ok = true;

    // Textures: one PNG per SVG.
    auto planTextures = [&](const json& entry) {
        bool bleed = entry.value("bleed", true);
        for (const fs::path& src :
             Expand(assetsDir_, entry.at("source").get<std::string>(), false)) {
            std::string out = Substitute(entry.at("output").get<std::string>(), src);
            Job job;
            job.key = out;
            job.inputs = {src};
            job.description = entry;
            job.files = {out + ".png"};
            fs::path file = resources / (out + ".png");
            // Captured by value, because the job runs after this loop and its variables are gone.
            job.run = [src, file, entry, bleed] {
                SvgDocument doc(src);
                Image image;
                // A "size" of two numbers takes precedence; "scale" is then not read.
                if (entry.contains("size")) {
                    image =
                        doc.RenderSize(entry["size"][0].get<int>(), entry["size"][1].get<int>());
                } else {
                    image = doc.Render(entry.value("scale", 1.0));
                }
                if (bleed) BleedColour(image, 3);
                EnsureParent(file);
                WritePng(image, file);
            };
            jobs.push_back(std::move(job));
        }
    };

    // Atlases and sprite sheets: one job per size variant.
    auto planAtlas = [&](const json& entry) {
        // Collected once and shared by all variants, since they differ only in scale and output
        // name.
        std::vector<SpriteSource> sources;
        std::vector<fs::path> inputs;
        for (const json& s : entry.value("sprites", json::array())) {
            for (const fs::path& src :
                 Expand(assetsDir_, s.at("source").get<std::string>(), false)) {
                SpriteSource ss{src, Substitute(s.value("name", "{stem}"), src),
                                s.value("frames", false), Substitute(s.value("frame", ""), src),
                                s.value("scale", 1.0)};
                sources.push_back(ss);
                inputs.push_back(src);
            }
        }
        json clips = entry.value("clips", json::array());
        if (entry.contains("clipsFile")) {
            fs::path clipsPath = assetsDir_ / entry["clipsFile"].get<std::string>();
            // Counts as an input, so editing only the clips file also makes the sheet out of date.
            // Its content replaces clips written in the entry itself.
            inputs.push_back(clipsPath);
            try {
                clips = json::parse(ReadFile(clipsPath));
            } catch (const std::exception& e) {
                throw std::runtime_error(clipsPath.string() + ": " + e.what());
            }
        }
        const int padding = entry.value("padding", 2);
        const int maxSize = entry.value("maxSize", 4096);
        const bool trim = entry.value("trim", true);
        const bool opaque = entry.value("opaque", false);
        // Variants that stand in for the largest one (a half-size sheet on a low-memory device)
        // say by how much, so that their sprites measure as the largest one's.
        const bool sameSize = entry.value("sameSize", false);
        // The largest scale must be known before the first variant is planned, because the outputs
        // are visited in the order of their names, not of their scales.
        double largestScale = 0;
        for (const auto& [out, scaleJson] : entry.at("outputs").items())
            largestScale = std::max(largestScale, scaleJson.get<double>());
        for (const auto& [out, scaleJson] : entry.at("outputs").items()) {
            const double variantScale = scaleJson.get<double>();
            Job job;
            job.key = out;
            job.inputs = inputs;
            job.description = entry;
            // Puts the variant's name into the hashed description, so variants of one entry hash
            // differently although they share entry and inputs.
            job.description["variant"] = out;
            job.files = {out + ".png", out + ".atlas.json"};
            job.heavy = true;
            fs::path png = resources / (out + ".png");
            fs::path meta = resources / (out + ".atlas.json");
            job.run = [=] {
                // Render every sprite, file by file, across the threads.
                std::vector<std::vector<RenderedSprite>> perFile(sources.size());
                std::vector<std::string> errors(sources.size());
                // Each call writes only to slot i of perFile and errors, so no lock is needed, and
                // the sprites end up in source order whichever thread finishes first. Exceptions
                // are kept as text, because they must not leave a pool thread.
                ParallelFor(static_cast<int>(sources.size()), threads, [&](int i) {
                    try {
                        const SpriteSource& ss = sources[i];
                        SvgDocument doc(ss.file);
                        std::vector<std::pair<std::string, std::string>> pictures;
                        if (ss.frames) {
                            if (doc.frames().empty()) {
                                throw std::runtime_error(ss.file.string() +
                                                         ": has no <g class=\"frame\"> frames");
                            }
                            for (const auto& id : doc.frames()) pictures.push_back({id, id});
                        } else {
                            pictures.push_back({ss.name, ss.frame});
                        }
                        for (const auto& [name, id] : pictures) {
                            // The source's own scale multiplies the variant's: a source at 2 in a
                            // variant at 0.5 is rendered at 1.
                            Image full = doc.Render(variantScale * ss.scale, id);
                            BleedColour(full, 2);
                            PixelRect b = trim ? OpaqueBounds(full)
                                               : PixelRect{0, 0, full.width, full.height};
                            RenderedSprite r;
                            r.name = name;
                            r.image = Crop(full, b);
                            r.trimLeft = b.x;
                            r.trimTop = b.y;
                            // A picture 100 pixels wide whose bounds start at 10 and are 60 wide
                            // gets trimLeft 10 and trimRight 100 - 10 - 60 = 30. Without trimming
                            // all four values are 0.
                            r.trimRight = full.width - b.x - b.width;
                            r.trimBottom = full.height - b.y - b.height;
                            perFile[i].push_back(std::move(r));
                        }
                    } catch (const std::exception& e) {
                        errors[i] = e.what();
                    }
                });
                // Only the first error in source order is reported for a sheet; the others show up
                // once that one is mended.
                for (const auto& e : errors) {
                    if (!e.empty()) throw std::runtime_error(e);
                }
                std::vector<RenderedSprite> sprites;
                std::set<std::string> names;
                for (auto& list : perFile) {
                    for (auto& r : list) {
                        // Names must be unique across all files of the sheet, since clips refer to
                        // sprites by name. The check waits until here because frame names come
                        // from inside the documents.
                        if (!names.insert(r.name).second) {
                            throw std::runtime_error(out + ": sprite name \"" + r.name +
                                                     "\" is used twice");
                        }
                        sprites.push_back(std::move(r));
                    }
                }
                // Checked before packing and writing, so a clip with a wrong frame name leaves the
                // files on disk as they were.
                for (const json& clip : clips) {
                    for (const json& f : clip.at("frames")) {
                        if (!names.count(f.get<std::string>())) {
                            throw std::runtime_error(
                                out + ": clip \"" + clip.at("name").get<std::string>() +
                                "\" names the unknown frame \"" + f.get<std::string>() + "\"");
                        }
                    }
                }
                std::vector<std::pair<int, int>> sizes;
                for (const auto& r : sprites) sizes.push_back({r.image.width, r.image.height});
                // The places come back in the order of sizes, so places[i] belongs to sprites[i]
                // in the loop below.
                auto packed = AtlasPacker::Pack(sizes, padding, maxSize);
                if (!packed) {
                    throw std::runtime_error(out + ": the sprites do not fit in " +
                                             std::to_string(maxSize) + " x " +
                                             std::to_string(maxSize));
                }
                // Keeps the picture at least 1 x 1 even when the packer returns a side of 0.
                Image atlas(std::max(packed->width, 1), std::max(packed->height, 1));
                json list = json::array();
                for (size_t i = 0; i < sprites.size(); ++i) {
                    const PixelRect& p = packed->places[i];
                    // The last argument is 1 for a padding of 2 or more and 0 for a smaller one.
                    Blit(sprites[i].image, atlas, p.x, p.y, std::min(1, padding / 2));
                    // Packed places count rows from the top, while the written y counts from the
                    // bottom edge. In an atlas 256 high, a sprite at p.y = 10 and 40 high gets y =
                    // 256 - 10 - 40 = 206.
                    list.push_back({{"name", sprites[i].name},
                                    {"x", p.x},
                                    {"y", atlas.height - p.y - p.height},
                                    {"width", p.width},
                                    {"height", p.height},
                                    {"trimLeft", sprites[i].trimLeft},
                                    {"trimRight", sprites[i].trimRight},
                                    {"trimTop", sprites[i].trimTop},
                                    {"trimBottom", sprites[i].trimBottom}});
                }
                // The loop sets every alpha byte (3, 7, 11 and so on) to 255. It comes last,
                // because afterwards alpha no longer tells drawn pixels from empty ones.
                if (opaque) {
                    BleedColour(atlas, 4);
                    for (size_t i = 3; i < atlas.pixels.size(); i += 4) atlas.pixels[i] = 255;
                }
                json doc = {{"texture", png.filename().string()},
                            {"width", atlas.width},
                            {"height", atlas.height},
                            {"sprites", list}};
                if (!clips.empty()) doc["clips"] = clips;
                // With outputs at scales 2 and 1, the smaller gets texelScale 0.5; the largest
                // gets no such field.
                if (sameSize && variantScale < largestScale)
                    doc["texelScale"] = variantScale / largestScale;
                EnsureParent(png);
                WritePng(atlas, png);
                WriteFileAtomically(meta, doc.dump(1) + "\n");
            };
            jobs.push_back(std::move(job));
        }
    };

    // Copies: texts, materials, fonts, animation clips. JSON is checked on the way.
    auto planCopies = [&](const json& entry) {
        // Only copies may be optional; textures and atlases fail when a source is missing.
        bool optional = entry.value("optional", false);
        for (const fs::path& src :
             Expand(assetsDir_, entry.at("source").get<std::string>(), optional)) {
            std::string out = Substitute(entry.at("output").get<std::string>(), src);
            Job job;
            job.key = out;
            job.inputs = {src};
            job.description = entry;
            job.files = {out};
            fs::path file = resources / out;
            job.run = [src, file] {
                // The parsed JSON serves as a check and is thrown away. The original text is
                // written, so its layout and key order survive.
                std::string text = ReadFile(src);
                if (src.extension() == ".json") {
                    try {
                        json parsed = json::parse(text);
                        (void)parsed;
                    } catch (const std::exception& e) {
                        throw std::runtime_error(src.string() + ": " + e.what());
                    }
                }
                EnsureParent(file);
                WriteFileAtomically(file, text);
            };
            jobs.push_back(std::move(job));
        }
    };

    // A section that is absent counts as empty. A bad entry is logged and makes the run fail, but
    // the remaining entries are still planned.
    auto plan = [&](const char* section, const std::function<void(const json&)>& fn) {
        for (const json& entry : config.value(section, json::array())) {
            try {
                fn(entry);
            } catch (const std::exception& e) {
                fail(std::string(e.what()) + " (in " + section + " entry " + entry.dump() + ")");
                ok = false;
            }
        }
    };
    plan("textures", planTextures);
    plan("atlases", planAtlas);
    plan("copies", planCopies);

    // The manifest is indexed by key, so two jobs with one key would share a record. The set also
    // tells the removal step which outputs are still planned.
    std::set<std::string> keys;
    for (const Job& j : jobs) {
        if (!keys.insert(j.key).second) {
            fail(configPath.string() + ": \"" + j.key + "\" is made by two entries");
            ok = false;
        }
    }

    // The manifest says what each output was made from last time.
    const fs::path manifestPath = outDir_ / kManifestName;
    json manifest = {{"version", kBakeVersion}, {"outputs", json::object()}};
    if (!options_.force && fs::exists(manifestPath)) {
        try {
            json old = json::parse(ReadFile(manifestPath));
            // A record made with another kBakeVersion is ignored as a whole, so every job finds no
            // hash and is baked.
            if (old.value("version", 0) == kBakeVersion) manifest = old;
        } catch (const std::exception&) {
            // A damaged manifest only costs a full bake.
        }
    }
    // A reference into manifest, taken only after the old record has been loaded; the changes
    // below are saved when manifest is written.
    json& done = manifest["outputs"];

    // Variants of one atlas share their inputs, so each file is read and hashed once and looked up
    // after that.
    std::map<fs::path, std::uint64_t> fileHashes;
    std::vector<std::string> hashes(jobs.size());
    std::vector<int> todo;
    for (size_t i = 0; i < jobs.size(); ++i) {
        // The dump lists keys in sorted order, so rearranging an entry in bake.json changes
        // nothing, while changing a value redoes its outputs.
        std::uint64_t h = Fnv1a(jobs[i].description.dump());
        for (const fs::path& in : jobs[i].inputs) {
            auto it = fileHashes.find(in);
            if (it == fileHashes.end()) {
                std::uint64_t fh = 0;
                try {
                    fh = Fnv1a(ReadFile(in));
                } catch (const std::exception& e) {
                    fail(e.what());
                    ok = false;
                }
                it = fileHashes.emplace(in, fh).first;
            }
            // Relative names, so that the same tree seen through another path is still up to date.
            fs::path rel = in.lexically_relative(assetsDir_);
            // A file outside assetsDir_ yields a relative path that is empty or starts with "..",
            // and is hashed by its full path instead. As the name is part of the hash, renaming a
            // source also redoes the output.
            h = Fnv1a((rel.empty() || *rel.begin() == ".." ? in : rel).string(), h);
            h = Fnv1a(std::string_view(reinterpret_cast<const char*>(&it->second), 8), h);
        }
        hashes[i] = Hex(h);
        // The hash covers only the inputs, so the files are looked up as well: an output deleted
        // by hand is baked again.
        bool upToDate =
            done.contains(jobs[i].key) && done[jobs[i].key].value("hash", "") == hashes[i];
        for (const std::string& f : jobs[i].files) {
            if (!fs::exists(resources / f)) upToDate = false;
        }
        if (!upToDate) todo.push_back(static_cast<int>(i));
    }

    // Outputs no longer planned are removed, so a deleted source does not linger as a resource.
    for (auto it = done.begin(); it != done.end();) {
        if (keys.count(it.key())) {
            ++it;
            continue;
        }
        // Must happen before the jobs run. If a copy "A.png" is replaced by a texture "A", the old
        // record and the new job both name the file A.png, and removing it later would delete the
        // new picture.
        for (const auto& f : it.value().value("files", json::array())) {
            std::error_code ec;
            fs::remove(resources / f.get<std::string>(), ec);
        }
        log << "assetbake: removed " << it.key() << "\n";
        // erase returns the next element, so the iterator is advanced only in the branch that
        // keeps the record.
        it = done.erase(it);
    }

    std::vector<int> heavy, light;
    for (int i : todo) (jobs[i].heavy ? heavy : light).push_back(i);
    // Threads write neighbouring elements at the same time. That is allowed for separate chars but
    // not for vector<bool>, which packs several flags into one byte.
    std::vector<char> succeeded(jobs.size(), 0);
    auto runJob = [&](int i) {
        try {
            jobs[i].run();
            succeeded[i] = 1;
        } catch (const std::exception& e) {
            fail(e.what());
        }
    };
    // One at a time, since each heavy job already uses all the threads.
    for (int i : heavy) runJob(i);
    ParallelFor(static_cast<int>(light.size()), threads, [&](int k) { runJob(light[k]); });

    // The manifest is changed only after all threads have ended, so it needs no lock.
    for (int i : todo) {
        if (succeeded[i]) {
            done[jobs[i].key] = {{"hash", hashes[i]}, {"files", jobs[i].files}};
            ++baked_;
        } else {
            // Without a record the job counts as out of date, so a failed output is tried again
            // next time even if its inputs stay the same.
            done.erase(jobs[i].key);
            ok = false;
        }
    }

    // Reached after failed jobs too, so the ones that succeeded need not be repeated.
    try {
        fs::create_directories(outDir_);
        WriteFileAtomically(manifestPath, manifest.dump(1) + "\n");
    } catch (const std::exception& e) {
        fail(e.what());
        ok = false;
    }

    // Sounds keep their own record of what changed. A tree without sound recipes has none.
    if (fs::is_directory(assetsDir_ / "sounds") &&
        !BakeSounds(assetsDir_ / "sounds", resources / "Sounds", options_.force, log)) {
        ok = false;
    }

    // Both numbers cover only the jobs planned here; sounds are not counted.
    if (baked_ == 0) {
        log << "assetbake: " << jobs.size() << " outputs up to date, nothing to do\n";
    } else {
        log << "assetbake: baked " << baked_ << " of " << jobs.size() << " outputs\n";
    }
    return ok;
}

}  // namespace assetbake
