// Costs of the surface work the editor does per stamp and per save, on the headless device.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Log.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"

using namespace engine;

namespace {

bool EnsureDevice(benchmark::State& state) {
    if (GraphicsDevice::IsReady()) return true;
    std::string error;
    if (!HeadlessGl::Init(64, 64, &error)) {
        state.SkipWithError(("no headless GL: " + error).c_str());
        return false;
    }
    return true;
}

void BM_ClearAndReadBack2048(benchmark::State& state) {
    if (!EnsureDevice(state)) return;
    RenderTexture rt(2048, 2048, 0);
    Texture2D readback(2048, 2048, TextureFormat::ARGB32, false);
    for (auto _ : state) {
        RenderTexture::SetActive(&rt);
        GL::Clear(false, true, Color(0, 0, 0, 0));
        readback.ReadPixels(Rect(0, 0, 2048, 2048), 0, 0, false);
        benchmark::DoNotOptimize(readback.pixels32()[12345]);
    }
    RenderTexture::SetActive(nullptr);
    state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}
BENCHMARK(BM_ClearAndReadBack2048)->Unit(benchmark::kMillisecond);

// 2,400 textured, alpha-blended triangles as 20 x 20 grids of quads (one stamp each) spread
// over a 2048 x 2048 surface; state.range(0) is the side of each stamp in texels.
void BM_Draw2400TexturedTriangles(benchmark::State& state) {
    if (!EnsureDevice(state)) return;
    RenderTexture rt(2048, 2048, 0);
    auto stamp = Texture2D::Create(256, 256, TextureFormat::RGBA32, true);
    std::vector<Color32> px(256 * 256);
    std::mt19937 rng(3);
    for (auto& c : px) c = Color32(rng() & 255, rng() & 255, rng() & 255, rng() & 255);
    stamp->SetPixels32(px);
    stamp->Apply();
    Material mat("Unlit/Transparent");
    mat.SetMainTexture(stamp);
    const float side = static_cast<float>(state.range(0));
    const int quads = 20, stamps = 3;  // 3 stamps x 400 quads x 2 = 2,400 triangles
    RenderTexture::SetActive(&rt);
    GL::Clear(false, true, Color(0, 0, 0, 0));
    for (auto _ : state) {
        RenderTexture::SetActive(&rt);
        GL::PushMatrix();
        mat.SetPass(0);
        GL::LoadPixelMatrix(0, 2048, 0, 2048);
        GL::Begin(GL::TRIANGLES);
        for (int s = 0; s < stamps; ++s) {
            // Along the diagonal; at 2048 every stamp covers the whole surface.
            float ox = s * (2048 - side) / 2, oy = ox, cell = side / quads;
            for (int j = 0; j < quads; ++j)
                for (int i = 0; i < quads; ++i) {
                    float x0 = ox + i * cell, y0 = oy + j * cell, u0 = i / 20.0f, v0 = j / 20.0f,
                          d = 1 / 20.0f;
                    const float corners[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
                    for (const auto& c : corners) {
                        GL::TexCoord2(u0 + c[0] * d, v0 + c[1] * d);
                        GL::Vertex3(x0 + c[0] * cell, y0 + c[1] * cell, 0);
                    }
                }
        }
        GL::End();
        GL::PopMatrix();
        GraphicsDevice::Finish();  // the cost is in rasterising, not in queueing
    }
    RenderTexture::SetActive(nullptr);
    state.SetItemsProcessed(state.iterations() * stamps * quads * quads * 2);
}
BENCHMARK(BM_Draw2400TexturedTriangles)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_EncodePNG2048(benchmark::State& state) {
    Texture2D tex(2048, 2048, TextureFormat::ARGB32, false);
    // Mostly empty with painted blobs, like a stamp surface.
    std::vector<Color32> px(2048 * 2048, Color32(0, 0, 0, 0));
    for (int y = 500; y < 900; ++y)
        for (int x = 300; x < 1200; ++x) px[y * 2048 + x] = Color32(x & 255, y & 255, 90, 255);
    tex.SetPixels32(px);
    for (auto _ : state) benchmark::DoNotOptimize(tex.EncodeToPNG().size());
}
BENCHMARK(BM_EncodePNG2048)->Unit(benchmark::kMillisecond);

}  // namespace
