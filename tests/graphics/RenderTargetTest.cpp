/*
 * Draws into off-screen targets on a headless device and compares the texels read back with
 * colours worked out by hand. A test makes a target active, clears or draws, then reads it with
 * ReadBack, which activates the target itself and puts the previous one back, or with
 * PixelReadback, which hands texels to a callback. Texel (x, y) is at y * width + x, with y
 * counted from the bottom. The active target, viewport, matrices and current pass are global
 * state, so a draw depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GraphicsFixture.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PixelReadback.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"

using namespace engine;

namespace {

TEST_F(GraphicsTest, ClearedLargeSurfaceReadsTransparentBlackEverywhere) {
    RenderTexture rt(2048, 2048, 0);
    ASSERT_TRUE(rt.Create());
    RenderTexture::SetActive(&rt);
    // The coloured clear comes first so that the transparent one has something to overwrite; a new
    // target that happened to hold zeros would prove nothing.
    GL::Clear(false, true, Color(1, 0.5f, 0.25f, 1));
    GL::Clear(false, true, Color(0, 0, 0, 0));
    auto px = ReadBack(&rt);
    ASSERT_EQ(px.size(), 2048u * 2048u);
    // Counting gives one failure with a total instead of up to four million separate messages.
    size_t wrong = 0;
    for (const Color32& c : px)
        if (!(c == Color32(0, 0, 0, 0))) ++wrong;
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GraphicsTest, ClearKeepsToTheViewportAndLeavesDepthAloneWhenAsked) {
    RenderTexture rt(8, 8, 24);
    // No Create is needed: making a target active creates it.
    RenderTexture::SetActive(&rt);
    GL::Clear(true, true, Color(0, 0, 1, 1));
    // Covers columns 0 to 3 in all eight rows, so of the two texels probed in row 3, column 1
    // turns red and column 6 keeps the blue of the first clear.
    GL::Viewport(Rect(0, 0, 4, 8));
    GL::Clear(false, true, Color(1, 0, 0, 1));
    auto px = ReadBack(&rt);
    EXPECT_TRUE(Near(px[3 * 8 + 1], Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(px[3 * 8 + 6], Color32(0, 0, 255, 255)));
}

// A 64 x 64 opaque blue target; a half-transparent red triangle over its lower-left corner
// with legs of 32 texels, drawn with a pixel matrix through a shader of the given blend.
struct BlendCase {
    // Forms the shader's name and the test's suffix, so it must be unique and hold only characters
    // that GoogleTest accepts in a test name.
    const char* name;
    BlendMode blend;
    // Alpha counts as well: the blend modes differ in what they leave in the target's alpha.
    Color32 inside;
};

class PixelMatrixTriangles : public GraphicsTest,
                             public ::testing::WithParamInterface<BlendCase> {};

TEST_P(PixelMatrixTriangles, LandOnTheExpectedTexelsWithTheExpectedBlend) {
    const BlendCase& c = GetParam();
    ShaderOptions o;
    o.blend = c.blend;
    // Without culling the winding of the triangle doesn't matter, and the depth settings keep the
    // target's lack of a depth buffer from having a say.
    o.cull = CullMode::Off;
    o.zWrite = false;
    o.zTest = CompareFunction::Always;
    // The sources use a_Color, a_Position, u_MVP and o_Color without declaring them, so they rely
    // on the engine to supply those declarations.
    Shader::Register(std::string("Test/") + c.name, R"(
        out vec4 v_color;
        void main() { v_color = a_Color; gl_Position = u_MVP * vec4(a_Position, 1.0); })",
                     R"(
        in vec4 v_color;
        void main() { o_Color = v_color; })",
                     o);
    Material mat(std::string("Test/") + c.name);

    RenderTexture rt(64, 64, 0);
    RenderTexture::SetActive(&rt);
    GL::Clear(false, true, Color(0, 0, 1, 1));
    GL::PushMatrix();
    // The pass has to be set before Begin, or the draw is reported as an error. The matrix is
    // loaded after it, so the draw must use the matrix current when drawing, not the one at
    // SetPass.
    ASSERT_TRUE(mat.SetPass(0));
    GL::LoadPixelMatrix(0, 64, 0, 64);
    GL::Begin(GL::TRIANGLES);
    GL::Color(Color(1, 0, 0, 0.5f));
    GL::Vertex3(0, 0, 0);
    GL::Vertex3(0, 32, 0);
    GL::Vertex3(32, 0, 0);
    GL::End();
    GL::PopMatrix();
    RenderTexture::SetActive(nullptr);

    auto px = ReadBack(&rt);
    int inside = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Texel centres lie at halves, so the sum is the whole number x + y + 1. Where x + y =
            // 31 the centre is exactly on the hypotenuse and may fall either way, so the margins
            // of 0.1 leave those texels unjudged.
            float edge = (x + 0.5f) + (y + 0.5f);  // the hypotenuse is x + y = 32
            const Color32& got = px[y * 64 + x];
            if (edge < 31.9f) {
                ++inside;
                ASSERT_TRUE(Near(got, c.inside)) << c.name << " at " << x << "," << y;
            } else if (edge > 32.1f) {
                ++outside;
                ASSERT_TRUE(Near(got, Color32(0, 0, 255, 255)))
                    << c.name << " at " << x << "," << y;
            }
        }
    // Rows of 31, 30, down to 1 texels: 31 * 32 / 2 = 496.
    EXPECT_EQ(inside, 496);  // texel centres strictly below the hypotenuse
    EXPECT_TRUE(errors.empty());
}

// The source is red at alpha 0.5, the target opaque blue. Alpha weighs both by a half, in the
// alpha channel too: 0.5 * 0.5 + 0.5 * 1 = 0.75, or 191. AlphaOver adds the source alpha whole:
// 0.5 + 0.5 = 1. Premultiplied takes red unscaled and halves the blue, while Additive halves the
// red and keeps all the blue. Near's tolerance of one step absorbs the rounding of 127.5.
INSTANTIATE_TEST_SUITE_P(
    Blends, PixelMatrixTriangles,
    ::testing::Values(BlendCase{"Off", BlendMode::Off, Color32(255, 0, 0, 128)},
                      BlendCase{"Alpha", BlendMode::Alpha, Color32(128, 0, 128, 191)},
                      BlendCase{"AlphaOver", BlendMode::AlphaOver, Color32(128, 0, 128, 255)},
                      BlendCase{"Premultiplied", BlendMode::Premultiplied,
                                Color32(255, 0, 128, 255)},
                      BlendCase{"Additive", BlendMode::Additive, Color32(128, 0, 255, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicsTest, ImmediateQuadsUseTheTextureCoordinatesGiven) {
    // Left half red, right half green; a quad over the whole target sampling only the right half.
    auto tex = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
    // Linear filtering would mix red into the columns sampled close to the border at 0.5.
    tex->SetFilterMode(FilterMode::Point);
    tex->SetPixels32({Color32(255, 0, 0, 255), Color32(0, 255, 0, 255)});
    tex->Apply();
    Material mat("Custom/SimpleShader");
    mat.SetMainTexture(tex);
    RenderTexture rt(16, 16, 0);
    RenderTexture::SetActive(&rt);
    ASSERT_TRUE(mat.SetPass(0));
    GL::LoadPixelMatrix(0, 16, 0, 16);
    GL::Begin(GL::QUADS);
    // A coordinate applies to the vertex that follows it. The leftmost texel centre samples 0.5 +
    // 0.5 * 0.5 / 16, about 0.516, which is already inside the green texel.
    GL::TexCoord2(0.5f, 0);
    GL::Vertex3(0, 0, 0);
    GL::TexCoord2(0.5f, 1);
    GL::Vertex3(0, 16, 0);
    GL::TexCoord2(1, 1);
    GL::Vertex3(16, 16, 0);
    GL::TexCoord2(1, 0);
    GL::Vertex3(16, 0, 0);
    GL::End();
    auto px = ReadBack(&rt);
    for (int i : {0, 15, 16 * 8 + 3, 255}) EXPECT_TRUE(Near(px[i], Color32(0, 255, 0, 255))) << i;
}

TEST_F(GraphicsTest, BlitScalesASmallTextureOverALargeTarget) {
    // Four texels of distinct colours, drawn without filtering over 512 x 512 texels.
    auto small = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    small->SetFilterMode(FilterMode::Point);
    // The last colour is white with zero alpha, so a blit that blended by alpha would lose it.
    const Color32 bl(255, 0, 0, 255), br(0, 255, 0, 255), tl(0, 0, 255, 255), tr(255, 255, 255, 0);
    small->SetPixels32({bl, br, tl, tr});  // rows from the bottom
    small->Apply();
    RenderTexture big(512, 512, 0);
    ASSERT_TRUE(big.Create());
    Graphics::Blit(small.get(), &big);
    // Blit leaves its destination active, and callers may see that, so it is pinned here.
    EXPECT_EQ(RenderTexture::active(), &big);
    RenderTexture::SetActive(nullptr);
    auto px = ReadBack(&big);
    struct Probe {
        int x, y;
        Color32 expected;
    };
    // Each source texel covers 256 x 256, so the probes at 255 and 256 sit on either side of the
    // seams.
    const Probe probes[] = {{0, 0, bl},   {255, 255, bl}, {256, 0, br},   {511, 255, br},
                            {0, 256, tl}, {255, 511, tl}, {256, 256, tr}, {511, 511, tr}};
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(px[p.y * 512 + p.x], p.expected)) << p.x << "," << p.y;
}

TEST_F(GraphicsTest, SnapshotCopyReplacesTheTargetTexelForTexel) {
    // Taking and restoring a copy of a surface: draw the whole texture under a pixel matrix
    // of its size with "Custom/SimpleShader"; transparent texels must overwrite, not blend.
    RenderTexture surface(32, 32, 0), snapshot(32, 32, 0);
    RenderTexture::SetActive(&surface);
    GL::Clear(false, true, Color(0, 0, 0, 0));
    // Limits the next clear to texels 8 to 15 both ways. The full-size draws below count on this
    // viewport no longer applying once another target is active.
    GL::Viewport(Rect(8, 8, 8, 8));
    GL::Clear(false, true, Color(1, 0, 0, 1));  // a "stamp"
    Material copy("Custom/SimpleShader");

    RenderTexture::SetActive(&snapshot);
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 32, 0, 32);
    GL::Clear(false, true, Color(0, 0, 0, 0));
    Graphics::DrawTexture(Rect(0, 0, 32, 32), &surface, &copy);
    GL::PopMatrix();

    RenderTexture::SetActive(&surface);  // a second stamp over everything
    // Green goes everywhere, so a texel that the restoring draw skipped or blended would show it
    // where transparent black is expected.
    GL::Clear(false, true, Color(0, 1, 0, 1));
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 32, 0, 32);
    Graphics::DrawTexture(Rect(0, 0, 32, 32), &snapshot, Rect(0, 0, 1, 1), &copy);
    GL::PopMatrix();
    RenderTexture::SetActive(nullptr);

    auto px = ReadBack(&surface);
    EXPECT_TRUE(Near(px[10 * 32 + 10], Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(px[2 * 32 + 2], Color32(0, 0, 0, 0)));
    EXPECT_TRUE(Near(px[30 * 32 + 20], Color32(0, 0, 0, 0)));
    EXPECT_TRUE(errors.empty());
}

TEST_F(GraphicsTest, ReleasedTargetsComeBackOnUseAndReleaseClearsActive) {
    RenderTexture rt(4, 4, 0);
    EXPECT_FALSE(rt.IsCreated());
    // The constructor makes nothing on the device; the first use does.
    RenderTexture::SetActive(&rt);
    EXPECT_TRUE(rt.IsCreated());
    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_EQ(RenderTexture::active(), nullptr);
    rt.DiscardContents();  // harmless on a released texture
    {
        // Destroying the active target must clear the active pointer too, or it would dangle.
        auto temp = std::make_unique<RenderTexture>(4, 4, 0);
        RenderTexture::SetActive(temp.get());
    }
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(GraphicsTest, DrawingWithoutAPassOrWithAnUnknownShaderIsReportedNotCrashed) {
    RenderTexture rt(4, 4, 0);
    RenderTexture::SetActive(&rt);
    Shader::SetCurrent(nullptr);
    GL::Begin(GL::TRIANGLES);
    GL::Vertex3(0, 0, 0);
    GL::End();
    EXPECT_FALSE(errors.empty());
    Material broken("No/SuchShader");
    EXPECT_EQ(broken.shader(), nullptr);
    EXPECT_FALSE(broken.SetPass(0));
    // Register accepts source that cannot compile. The log is emptied after it, so the error
    // checked below has to come from SetPass.
    Shader* bad = Shader::Register("Test/DoesNotCompile", "void main() { gl_Position = nonsense; }",
                                   "void main() { o_Color = vec4(1); }");
    errors.clear();
    EXPECT_FALSE(Material(bad).SetPass(0));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Test/DoesNotCompile"), std::string::npos);
}

}  // namespace

// Read-backs of one frame share the buffer made for the largest surface, each in its own region:
// both legs come back with their own texels, and one started while the shared buffer is still
// held (mapped) gets a buffer of its own rather than the one being read.
TEST_F(GraphicsTest, ReadBacksOfOneFrameShareABufferAndEachGetsItsOwnTexels) {
    // Room for 64 x 64 = 4096 texels holds both 32 x 32 legs, 1024 each, at the same time.
    PixelReadback::Prepare(64, 64, 1);
    auto filled = [](int size, const Color& colour) {
        auto rt = std::make_unique<RenderTexture>(size, size, 0);
        RenderTexture::SetActive(rt.get());
        GL::Clear(false, true, colour);
        RenderTexture::SetActive(nullptr);
        return rt;
    };
    auto legL = filled(32, Color(1, 0, 0, 1)), legR = filled(32, Color(0, 0, 1, 1));
    auto head = filled(64, Color(0, 1, 0, 1));
    std::vector<std::shared_ptr<const PixelReadback::Pixels>> got;
    // Keeping the shared pointer is what holds a buffer; clearing the vector lets it go.
    auto keep = [&got](std::shared_ptr<const PixelReadback::Pixels> p) { got.push_back(p); };
    ASSERT_TRUE(PixelReadback::Start(legL.get(), keep));
    ASSERT_TRUE(PixelReadback::Start(legR.get(), keep));
    // The callbacks have run by the time this returns, in the order of the starts, which the
    // indices into the vector rely on.
    PixelReadback::FinishAll();
    ASSERT_EQ(got.size(), 2u);
    // While both are held, the head goes elsewhere.
    ASSERT_TRUE(PixelReadback::Start(head.get(), keep));
    PixelReadback::FinishAll();
    ASSERT_EQ(got.size(), 3u);
    // Exact equality is possible because the clear colours use only 0 and 1.
    auto all = [](const PixelReadback::Pixels& p, Color32 c) {
        for (int i = 0; i < p.width * p.height; ++i)
            if (!(p.data[i] == c)) return false;
        return true;
    };
    EXPECT_EQ(got[0]->width, 32);
    EXPECT_TRUE(all(*got[0], Color32(255, 0, 0, 255)));
    EXPECT_TRUE(all(*got[1], Color32(0, 0, 255, 255)));
    EXPECT_TRUE(all(*got[2], Color32(0, 255, 0, 255)));
    EXPECT_NE(got[0]->data, got[1]->data);
    // Let go of everything: the next frame's legs and head find the buffers again, as new.
    got.clear();
    Frames(1);
    // The legs start in the opposite order from before, so texels left over in a reused region
    // would show as the wrong colour.
    ASSERT_TRUE(PixelReadback::Start(legR.get(), keep));
    ASSERT_TRUE(PixelReadback::Start(legL.get(), keep));
    PixelReadback::FinishAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(all(*got[0], Color32(0, 0, 255, 255)));
    EXPECT_TRUE(all(*got[1], Color32(255, 0, 0, 255)));
    got.clear();
    Frames(1);
    EXPECT_TRUE(errors.empty());
}
