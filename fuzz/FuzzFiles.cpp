// Every reader of outside files, handed what a careless or hostile user leaves in place of a
// file: a folder, a pipe without a writer, /dev/zero, a link that loops or leads nowhere, a file
// that reads without end (/proc), one whose reading fails, one that grows while it is read, or
// a plain file of the fuzzer's bytes. Each reader returns (a hang is the fuzzer's time-out), and
// the store keeps what can be kept.
//
// Input: byte 0 picks the reader, byte 1 the kind of name (a plain file unless it is one of the
// kinds' numbers), the rest is the file's content. A kind that ignores the content (all but a
// plain and a growing file) gives each reader the same run every time: it runs once per reader
// and process, and later inputs of it return at once (an endless file costs the reader its
// whole limit, up to 128 MiB). The seeds hold every reader with every kind. The files live in
// memory (/dev/shm) where there is one: the store's writes flush to the disk.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/UserFolders.h"
#include "src/platform/PlatformAPI.h"

namespace fs = std::filesystem;
using engine::File;

namespace {

fs::path g_dir;

enum Kind {
    kPlain,
    kFolder,
    kPipe,
    kDevice,
    kLoop,
    kDangling,
    kEndless,
    kUnreadable,
    kGrowing,
    kKinds
};

void Clear(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        fs::remove_all(it->path(), ec);
}

// Puts the kind of name at `path`; a growing file gets a writer that appends until stopped.
void Make(Kind kind, const fs::path& path, const std::string& content) {
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (kind) {
        case kPlain:
        case kGrowing:
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(content.data(), 1, content.size(), f);
                std::fclose(f);
            }
            break;
        case kFolder:
            fs::create_directories(path / "inside", ec);
            break;
        case kPipe:
            ::mkfifo(path.c_str(), 0600);
            break;
        case kDevice:
            fs::create_symlink("/dev/zero", path, ec);
            break;
        case kLoop:
            fs::create_symlink(path, path, ec);
            break;
        case kDangling:
            fs::create_symlink(path.string() + ".gone", path, ec);
            break;
        case kEndless:
            fs::create_symlink("/proc/self/pagemap", path, ec);
            break;
        case kUnreadable:
            fs::create_symlink("/proc/self/mem", path, ec);
            break;
        case kKinds:
            break;
    }
}

// Appends to a file while a reader reads it (the kind kGrowing).
class Grower {
  public:
    Grower(bool on, fs::path path) {
        if (!on) return;
        thread_ = std::thread([this, path = std::move(path)] {
            FILE* f = std::fopen(path.c_str(), "ab");
            if (!f) return;
            const std::string chunk(4096, ' ');
            for (int i = 0; i < 64 && !stop_.load(); ++i) {
                std::fwrite(chunk.data(), 1, chunk.size(), f);
                std::fflush(f);
            }
            std::fclose(f);
        });
    }
    ~Grower() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void ReadStore(const fs::path& path) {
    engine::PlayerPrefs::Open(path.string());
    bool read = engine::PlayerPrefs::HasKey("launchCount");
    engine::PlayerPrefs::SetInt("launchCount", engine::PlayerPrefs::GetInt("launchCount") + 1);
    engine::PlayerPrefs::Save();
    // What was saved reads back, unless the name could not be written at all.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(path.string());
    std::string text;
    if (File::ReadAllText(path.string(), text) && !engine::PlayerPrefs::HasKey("launchCount"))
        std::abort();
    (void)read;
    engine::PlayerPrefs::Close();
}

void ReadScript(const fs::path& path) {
    std::string text, error;
    if (!File::ReadAllText(path.string(), text, &error)) {
        if (error.empty()) std::abort();
        return;
    }
    engine::ScriptRunner runner;
    if (!runner.Load(text, error) && error.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("tiko-fuzz-files-" + std::to_string(::getpid()));
    fs::remove_all(g_dir);
    fs::create_directories(g_dir / "config");
    fs::create_directories(g_dir / "data");
    fs::create_directories(g_dir / "assets" / "Resources");
    ::setenv("XDG_CONFIG_HOME", (g_dir / "config").c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    ::setenv("HOME", g_dir.c_str(), 1);
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineLoaders();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int reader = data[0] % 8;
    const auto kind = data[1] < kKinds ? static_cast<Kind>(data[1]) : kPlain;
    static bool seen[8][kKinds] = {};
    if (kind != kPlain && kind != kGrowing) {
        if (seen[reader][kind]) return 0;
        seen[reader][kind] = true;
    }
    const std::string content(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::Application::dataPath = (g_dir / "assets").string();
    const fs::path resources = g_dir / "assets" / "Resources";
    fs::path path;
    switch (reader) {
        case 0:
            path = g_dir / "data" / "PlayerPrefs.json";
            break;
        case 1:
            path = g_dir / "script.json";
            break;
        case 2:
            path = g_dir / "config" / "user-dirs.dirs";
            break;
        case 3:
            path = resources / "PlatformData.json";
            break;
        case 4:
            path = resources / "Notes.json";
            break;
        case 5:
            path = g_dir / "sound.wav";
            break;
        case 6:
            path = g_dir / "clip.anim.json";
            break;
        default:
            path = g_dir / "Head_paint.png";
            break;
    }
    std::error_code ec;
    Make(kind, path, content);
    {
        Grower grower(kind == kGrowing, path);
        switch (reader) {
            case 0:
                ReadStore(path);
                break;
            case 1:
                ReadScript(path);
                break;
            case 2: {
                std::string pictures = engine::UserFolders::Pictures();
                if (pictures.empty() || pictures.front() != '/') std::abort();
                break;
            }
            case 3:
                // Read once per process: the statics' reset makes the next input read again.
                (void)vumo::platform::PlatformAPI::Instance().GetRuntimePlatformData();
                engine::ResetStatics();
                break;
            case 4: {
                auto text = engine::Resources::Load<engine::TextAsset>("Notes");
                if (text) engine::Resources::UnloadAsset(text);
                break;
            }
            case 5:
                (void)engine::AudioClip::LoadWavFile(path.string());
                break;
            case 6:
                (void)engine::AnimationClip::LoadFile(path.string());
                break;
            default: {
                // The editor's saved picture: read whole, then decoded within its surface's size.
                std::vector<uint8_t> bytes;
                engine::DecodedImage image;
                std::string error;
                if (File::ReadAllBytes(path.string(), bytes, &error))
                    engine::ImageCodec::Decode(bytes.data(), bytes.size(), image, error,
                                               engine::ImageLimits::Exactly(1024, 1024));
                else if (error.empty())
                    std::abort();
                break;
            }
        }
    }
    // The store sets files aside beside itself.
    if (reader == 0) Clear(g_dir / "data");
    fs::remove_all(path, ec);
    return 0;
}
