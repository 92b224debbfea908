#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/Install.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Install.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/PlayerPrefs.h"

namespace tiko::test {

namespace fs = std::filesystem;
using namespace engine;

TestWorld::TestWorld(const Device& device) {
    InstallGraphics();
    SetFrameDrawing(false);
    InstallInputHooks();
    std::string error;
    // A device left by an earlier world is used again, in which case the new size reaches the
    // engine only through Screen::SetSize. A failed Init is recorded without stopping, since a
    // constructor cannot use the ASSERT macros.
    if (!GraphicsDevice::IsReady() && !HeadlessGl::Init(device.width, device.height, &error))
        ADD_FAILURE() << "no headless GL device: " << error;
    Screen::SetSize(device.width, device.height);
    Screen::SetDpi(device.dpi);
    if (device.safeArea) Screen::SetSafeArea(*device.safeArea);
    SystemInfo::SetSystemMemorySize(device.systemMemoryMB);
    SystemInfo::SetGraphicsMemorySize(device.graphicsMemoryMB);
    SystemInfo::SetDeviceModel(device.model);
    GL::Reset();
    RenderTexture::SetActive(nullptr);

    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // worlds of one program apart: "tiko-world-4711-0", then "tiko-world-4711-1".
    documents_ = fs::temp_directory_path() /
                 ("tiko-world-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so an old run may have left a folder of this name. Removing it
    // first makes the documents start empty.
    fs::remove_all(documents_);
    fs::create_directories(documents_);
    Application::persistentDataPath = documents_.string();
    Application::picturesPath = (documents_ / "Pictures").string();
    Application::dataPath = std::string(TIKO_BINARY_DIR) + "/assets";
    Application::isPlaying = true;
}

TestWorld::~TestWorld() {
    ScriptedInput::Clear();
    RenderTexture::SetActive(nullptr);
    SetFrameDrawing(true);
    ResetStatics();
    // The store in memory belongs to this world's documents: the next world starts with its own
    // empty folder, and must not find this one's saved character in memory.
    PlayerPrefs::Close();
    Application::isPlaying = false;
    std::error_code ec;
    fs::remove_all(documents_, ec);
}

bool TestWorld::LoadScene(const std::string& name) {
    return SceneManager::LoadSceneNow(name);
}

void TestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) PlayerLoop::RunFrame(frameTime_, frameTime_);
}

void TestWorld::DrawEveryFrame(bool on) {
    SetFrameDrawing(on);
}

void TestWorld::Seconds(float seconds) {
    // Rounds to the nearest frame: at 60 frames a second, 0.5 s gives 30 and 0.01 s gives 1. Zero
    // seconds would give 0, which the next line raises to 1, so time moves on in each call.
    int n = static_cast<int>(seconds / frameTime_ + 0.5f);
    Frames(n < 1 ? 1 : n);
}

Vector2 TestWorld::PointOf(const std::string& object, Vector2 offset) const {
    ScriptPoint p;
    p.object = object;
    p.offset = offset;
    return p.Resolve();
}

void TestWorld::RunScripted() {
    // Feed every scripted frame, then one more so the last finger-up is handled.
    int guard = 0;
    while (ScriptedInput::busy() && guard++ < 100000) Frames(1);
    Frames(1);
}

void TestWorld::Tap(Vector2 at) {
    ScriptedInput::Append(GestureScript::Tap(at));
    RunScripted();
}

void TestWorld::Tap(const std::string& object) {
    Tap(PointOf(object));
}

void TestWorld::Press(Vector2 at, float seconds) {
    ScriptedInput::Append(GestureScript::Press(at, seconds, frameTime_));
    RunScripted();
}

void TestWorld::Drag(Vector2 from, Vector2 to, float seconds) {
    ScriptedInput::Append(GestureScript::Drag(from, to, seconds, frameTime_));
    RunScripted();
}

void TestWorld::Pinch(Vector2 at, float delta) {
    ScriptedInput::Append(GestureScript::Pinch(at, delta));
    RunScripted();
}

void TestWorld::Twist(Vector2 at, float degrees) {
    ScriptedInput::Append(GestureScript::Twist(at, degrees));
    RunScripted();
}

void TestWorld::Swipe2(Vector2 from, SwipeDirection direction) {
    ScriptedInput::Append(GestureScript::Swipe2(from, direction, frameTime_));
    RunScripted();
}

void TestWorld::Key(KeyCode key) {
    ScriptedInput::Append(GestureScript::Key(key));
    RunScripted();
}

std::vector<Color32> TestWorld::ReadScreen(int& width, int& height) const {
    // Frames normally leave the cameras undrawn, so without this the read would not show the
    // current scene.
    Camera::RenderAll();
    return GraphicsDevice::ReadScreen(width, height);
}

bool TestWorld::Screenshot(const fs::path& path) const {
    int w = 0, h = 0;
    std::vector<Color32> pixels = ReadScreen(w, h);
    Texture2D tex(w, h, TextureFormat::RGBA32, false);
    tex.SetPixels32(pixels);
    std::vector<uint8_t> png = tex.EncodeToPNG();
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // False when the file could not be opened. A folder that cannot be made throws above instead.
    return static_cast<bool>(out);
}

std::vector<Color32> TestWorld::ReadBack(RenderTexture* rt) {
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(rt);
    Texture2D tex(rt->width(), rt->height(), TextureFormat::ARGB32, false);
    tex.ReadPixels(Rect(0, 0, static_cast<float>(rt->width()), static_cast<float>(rt->height())), 0,
                   0, false);
    RenderTexture::SetActive(previous);
    return tex.GetPixels32();
}

fs::path TestWorld::ScreenshotDir() {
    return fs::path(TIKO_BINARY_DIR) / "test-screenshots";
}

}  // namespace tiko::test
