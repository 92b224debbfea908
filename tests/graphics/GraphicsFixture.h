#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/CleanEngine.h"

// A clean engine per test on a headless GL device (made once, remade if a test shut it down),
// and the errors logged during the test.
class GraphicsTest : public ::testing::Test {
  private:
    tiko::test::CleanEngine engine_;

  protected:
    void SetUp() override {
        std::string error;
        if (!engine::GraphicsDevice::IsReady()) {
            ASSERT_TRUE(engine::HeadlessGl::Init(320, 480, &error)) << error;
        }
        engine::Screen::SetSize(320, 480);
        engine::GL::Reset();
        engine::RenderTexture::SetActive(nullptr);
    }
    void TearDown() override { engine::RenderTexture::SetActive(nullptr); }

    // Every texel of a render texture, rows from the bottom, read through Texture2D::ReadPixels.
    static std::vector<engine::Color32> ReadBack(engine::RenderTexture* rt) {
        engine::RenderTexture* previous = engine::RenderTexture::active();
        engine::RenderTexture::SetActive(rt);
        engine::Texture2D tex(rt->width(), rt->height(), engine::TextureFormat::ARGB32, false);
        // Non-zero first, so a read that does nothing cannot pass for a cleared target.
        tex.Fill(engine::Color32(7, 7, 7, 7));
        tex.ReadPixels(
            engine::Rect(0, 0, static_cast<float>(rt->width()), static_cast<float>(rt->height())),
            0, 0, false);
        engine::RenderTexture::SetActive(previous);
        return tex.GetPixels32();
    }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame(dt, dt);
    }

    std::vector<std::string>& errors = engine_.errors();
};

// Channel-wise comparison with a tolerance of `tol` steps.
inline ::testing::AssertionResult Near(const engine::Color32& a, const engine::Color32& b,
                                       int tol = 1) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    if (d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a) << ") vs ("
           << int(b.r) << "," << int(b.g) << "," << int(b.b) << "," << int(b.a) << ")";
}
