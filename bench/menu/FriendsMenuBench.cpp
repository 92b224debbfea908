// The start menu opening on a gallery of 60 friends, each with a 256 x 256 portrait, on a
// 1080 x 1920 phone: four seconds open, then the row flicked to its far end and back. Reported:
// the longest frame on the frame thread after the first and how many took over 20 ms (every
// update, the row's reads and uploads; no camera is drawn, as in the other scene benchmarks),
// and the most memory the portraits' textures held at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/EditorOnAPhone.h"
#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/FastPng.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/PixelReadback.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/File.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/menu/FriendsRow.h"
#include "src/persistence/FriendGallery.h"
#include "src/persistence/FriendPortrait.h"
#include "src/photo/ScreenShotCamera.h"
#include "src/scenes/StartMenuScene.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFriends = 60;

void SeedGallery(const fs::path& documents) {
    fs::remove_all(documents);
    std::string order;
    for (int i = kFriends; i >= 1; --i) {
        char id[32];
        std::snprintf(id, sizeof id, "Friend_%04d", i);
        fs::create_directories(documents / "Friends" / id);
        std::vector<engine::Color32> pixels(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                pixels[static_cast<size_t>(y) * 256 + x] = engine::Color32(
                    static_cast<uint8_t>(x + i * 9), static_cast<uint8_t>(y * 2 + i),
                    static_cast<uint8_t>((x ^ y) + i * 40), 255);
        engine::File::WriteAllBytes((documents / "Friends" / id / "Portrait.png").string(),
                                    engine::FastPng::Encode(pixels.data(), 256, 256, 3, 1));
        order += (order.empty() ? "" : ",") + std::string(id);
    }
    engine::PlayerPrefs::SetString(tiko::FriendGallery::kOrderKey, order);
}

void BM_MenuWithSixtyFriends(benchmark::State& state) {
    using namespace engine;
    Log::SetConsoleOutput(false);
    std::string error;
    if (!GraphicsDevice::IsReady() && !HeadlessGl::Init(1080, 1920, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double worstAfterFirst = 0, firstFrame = 0;
    int slowFrames = 0, worstFrame = 0;
    float deepest = 0;
    size_t mostPortraitBytes = 0;
    for (auto _ : state) {
        ResetStatics();
        Screen::SetSize(1080, 1920);
        SystemInfo::SetSystemMemorySize(2048);
        SystemInfo::SetGraphicsMemorySize(512);
        Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";
        Application::persistentDataPath = std::string(TIKO_BINARY_DIR) + "/bench-friends";
        PlayerPrefs::DeleteAll();
        SeedGallery(Application::persistentDataPath);
        InstallInputHooks();
        tiko::RegisterStartMenuScene();
        if (!SceneManager::LoadSceneNow("MenuScene")) {
            state.SkipWithError("the menu did not build");
            return;
        }
        // The row comes with the menu's controls, once the camera has slid down.
        tiko::FriendsRow* row = nullptr;
        const float guiPerPixel = 2048.0f / static_cast<float>(Screen::height());
        float y = 0;
        bool towardsTheEnd = true;
        float scrollAtLastFlick = 1.0f;
        for (int frame = 0; frame < 16 * 60; ++frame) {
            if (!row) {
                if (GameObject* g = GameObject::Find("FriendsRow")) {
                    row = g->GetComponent<tiko::FriendsRow>();
                    y = 0.5f * static_cast<float>(Screen::height()) +
                        g->transform()->position().y / guiPerPixel;
                }
            }
            // Flicks, once the menu has settled: to the row's far end, then back to its start.
            if (row && frame >= 4 * 60 && !ScriptedInput::busy()) {
                if (towardsTheEnd && row->scroll() == scrollAtLastFlick) towardsTheEnd = false;
                scrollAtLastFlick = row->scroll();
                const Vector2 a{900, y}, b{150, y};
                ScriptedInput::Append(towardsTheEnd ? GestureScript::Drag(a, b, 0.15f, kFrame)
                                                    : GestureScript::Drag(b, a, 0.15f, kFrame));
            }
            const auto start = std::chrono::steady_clock::now();
            PlayerLoop::RunFrame(kFrame, kFrame);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (frame == 0)
                firstFrame = std::max(firstFrame, ms);
            else if (ms > worstAfterFirst) {
                worstAfterFirst = ms;
                worstFrame = frame;
            }
            if (frame > 0 && ms > 20.0) ++slowFrames;
            if (row) deepest = std::min(deepest, row->scroll());
            if (row) mostPortraitBytes = std::max(mostPortraitBytes, row->PortraitBytes());
        }
    }
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["worst_frame_after_first_ms"] = worstAfterFirst;
    state.counters["frames_over_20ms"] = slowFrames;
    state.counters["worst_frame_number"] = worstFrame;
    state.counters["portraits_MB"] = static_cast<double>(mostPortraitBytes) / (1 << 20);
    state.counters["deepest_scroll_gui"] = deepest;
    ScriptedInput::Clear();
    ResetStatics();
}
BENCHMARK(BM_MenuWithSixtyFriends)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a save adds to the editor's frame for the friend's portrait: the photo camera's render at
// 256 x 256 (argument 1, as the game draws it) or at 512 x 512 scaled down (2, as the photo is
// drawn), and the copy read back for the worker that encodes it.
void BM_PortraitOnTheFrameThread(benchmark::State& state) {
    const std::string error = tiko::bench::OpenEditorOnAPhone();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* camera =
        engine::GameObject::Find("ScreenShotCamera")->GetComponent<tiko::ScreenShotCamera>();
    const int supersampling = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto picture = camera->ReturnPicture(tiko::FriendPortrait::kPortraitSize,
                                             tiko::FriendPortrait::kZoom, supersampling);
        engine::PixelReadback::Start(picture.get(),
                                     [](auto pixels) { benchmark::DoNotOptimize(pixels->data); });
        picture->Release();
        engine::PixelReadback::FinishAll();
    }
    engine::ResetStatics();
}
BENCHMARK(BM_PortraitOnTheFrameThread)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
