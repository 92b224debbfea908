// A whole saved character coming back: twelve pictures (six stamp surfaces, two of them
// 2048 x 2048, and six paint textures) written by the game's encoder into the documents folder.
// BM_LoadingACharacter: the editor open and settled on a phone, its loader then asked for all
// six parts as it does when it starts; the worst frame until they are all back, how long that
// took, and how far the process's resident memory rose meanwhile (sampled every frame: the
// decoded pictures the loader holds).
// BM_OpeningTheEditor: the editor opened on a phone with the character saved. The worst frame of
// the first four seconds on the frame thread, beside the same with nothing saved; and the worst
// after the editor's own first two frames (its scene starting: atlases, sounds, shaders), which
// cost as much without a saved character. Frames are not drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/EditorOnAPhone.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/FastPng.h"
#include "engine/storage/BackgroundFileWriter.h"
#include "src/persistence/FriendGallery.h"
#include "src/persistence/LoadCharacter.h"

namespace {

using namespace engine;
using tiko::bench::kFrame;

// Transparent, with discs of colour pressed here and there, as stamps leave a surface.
std::vector<Color32> Surface(int size, unsigned seed) {
    std::vector<Color32> s(static_cast<size_t>(size) * size, Color32(0, 0, 0, 0));
    for (int disc = 0; disc < 8; ++disc) {
        const int cx = static_cast<int>((seed * 7919u + disc * 104729u) % size);
        const int cy = static_cast<int>((seed * 15485863u + disc * 32452843u) % size);
        const int r = size / 16 + disc * size / 128;
        for (int y = std::max(0, cy - r); y < std::min(size, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(size, cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                    s[static_cast<size_t>(y) * size + x] =
                        Color32(static_cast<uint8_t>(40 * disc), static_cast<uint8_t>(x & 0xFF),
                                static_cast<uint8_t>(y & 0xFF), 255);
    }
    return s;
}

// Brush strokes over white.
std::vector<Color32> Paint(int size, unsigned seed) {
    std::vector<Color32> p(static_cast<size_t>(size) * size, Color32(255, 255, 255, 255));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::sin(0.05 * x + seed) * 20 + size / 2 > y && y > size / 3)
                p[static_cast<size_t>(y) * size + x] =
                    Color32(30, static_cast<uint8_t>(seed * 40), 200, 255);
    return p;
}

void Write(const std::string& path, const std::vector<Color32>& pixels, int size) {
    const std::vector<uint8_t> png = FastPng::Encode(pixels.data(), size, size, 4);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void WriteCharacter(const std::string& docs) {
    const char* parts[] = {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"};
    for (unsigned i = 0; i < 6; ++i) {
        const int size = i < 2 ? 2048 : 1024;
        Write(docs + "/" + parts[i] + "_stamps.png", Surface(size, i + 1), size);
        Write(docs + "/" + parts[i] + "_paint.png", Paint(256, i + 1), 256);
    }
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

void BM_LoadingACharacter(benchmark::State& state) {
    const std::string docs = std::string(TIKO_BINARY_DIR) + "/bench-documents";
    std::filesystem::remove_all(docs);
    std::filesystem::create_directories(docs);
    const std::string error = tiko::bench::OpenEditorOnAPhone();
    if (!error.empty()) return state.SkipWithError(error.c_str());
    GameObject* character = GameObject::Find("Character");
    auto* loader = character ? character->GetComponent<tiko::LoadCharacter>() : nullptr;
    if (!loader) return state.SkipWithError("the editor has no character loader");
    // A friend of the gallery, loaded again and again onto the open editor.
    const std::string id = "Friend_0001";
    std::filesystem::create_directories(tiko::FriendGallery::FolderOf(id));
    WriteCharacter(tiko::FriendGallery::FolderOf(id));
    // With its portrait, as the game saves a friend: one without (an older save's) has its
    // portrait drawn as it comes back, a frame of drawing the whole character.
    Write(tiko::FriendGallery::FolderOf(id) + "/" + tiko::FriendGallery::kPortraitFile,
          Paint(512, 9), 512);
    double worstOfAll = 0, longest = 0, rise = 0;
    for (auto _ : state) {
        const double before = ResidentMiB();
        const auto start = std::chrono::steady_clock::now();
        loader->Load(id);
        double worst = 0, most = before;
        // Real time passes between frames, as on a phone at 60 frames a second.
        for (int f = 0; f < 4 * 60 && loader->IsLoading(); ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            PlayerLoop::RunFrame(kFrame, kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(t1 - t0).count());
            most = std::max(most, ResidentMiB());
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        }
        if (loader->IsLoading()) return state.SkipWithError("the character took over 4 s");
        longest = std::max(
            longest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rise = std::max(rise, most - before);
        state.SetIterationTime(worst / 1000.0);
        worstOfAll = std::max(worstOfAll, worst);
    }
    state.counters["worst_frame_ms"] = worstOfAll;
    state.counters["back_after_s"] = longest;
    state.counters["resident_rise_MiB"] = rise;
    ResetStatics();
}
BENCHMARK(BM_LoadingACharacter)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpeningTheEditor(benchmark::State& state) {
    const bool saved = state.range(0) != 0;
    const std::string docs = std::string(TIKO_BINARY_DIR) + "/bench-documents";
    double worstOfAll = 0, worstAfterStart = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs);
        if (saved) WriteCharacter(docs);
        const std::string error = tiko::bench::OpenEditorOnAPhone(0);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        double worst = 0;
        for (int f = 0; f < 4 * 60; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            PlayerLoop::RunFrame(kFrame, kFrame);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            worst = std::max(worst, ms);
            if (f >= 2) worstAfterStart = std::max(worstAfterStart, ms);
        }
        state.SetIterationTime(worst / 1000.0);
        worstOfAll = std::max(worstOfAll, worst);
        BackgroundFileWriter::WaitIdle();
        ResetStatics();
    }
    state.counters["worst_frame_ms"] = worstOfAll;
    state.counters["worst_after_start_ms"] = worstAfterStart;
}
BENCHMARK(BM_OpeningTheEditor)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("saved_character")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
