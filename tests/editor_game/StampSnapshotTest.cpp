#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "tests/editor_game/EditorFixture.h"

namespace editor_test {
namespace {

// The stamp surfaces of two body parts of different sizes, as the paint surfaces make them.
class StampSnapshotTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::string error;
        if (!GraphicsDevice::IsReady()) {
            ASSERT_TRUE(GraphicsDevice::InitHeadless(64, 64, &error)) << error;
        }
        GL::Reset();
        RenderTexture::SetActive(nullptr);
        buildExtra = [this] {
            head = Surface("Head", 64);
            leg = Surface("LegL", 32);
        };
    }

    std::shared_ptr<RenderTexture> Surface(const std::string& part, int size) {
        auto rt = RenderTexture::New(size, size, 0);
        GameObject* g = GameObject::Create(part);
        auto material = Material::New("Custom/CharacterShader");
        material->SetTexture("_Current", rt);
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        Fill(rt.get(), Color(0, 0, 0, 0));
        return rt;
    }
    static void Fill(RenderTexture* rt, const Color& c) {
        RenderTexture::SetActive(rt);
        GL::Clear(false, true, c);
        RenderTexture::SetActive(nullptr);
    }
    static Color32 Centre(RenderTexture* rt) {
        RenderTexture::SetActive(rt);
        Texture2D tex(rt->width(), rt->height(), TextureFormat::ARGB32, false);
        tex.Fill(Color32(7, 7, 7, 7));
        tex.ReadPixels(Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0, false);
        RenderTexture::SetActive(nullptr);
        return tex.GetPixels32()[rt->height() / 2 * rt->width() + rt->width() / 2];
    }

    std::shared_ptr<RenderTexture> head, leg;
};

TEST_F(StampSnapshotTest, RestoreBringsBackWhatWasSavedForEitherSize) {
    Load();
    ASSERT_TRUE(ui->previousStampTexture && ui->previousStampTextureSmall);
    EXPECT_EQ(ui->previousStampTexture->width(), 64);
    EXPECT_EQ(ui->previousStampTextureSmall->width(), 32);

    for (auto [part, rt] : {std::pair{"Head", head.get()}, std::pair{"LegL", leg.get()}}) {
        SCOPED_TRACE(part);
        Fill(rt, Color(1, 0, 0, 1));
        ui->SavePreviousStampTexture(part);
        Fill(rt, Color(0, 0, 1, 1));
        ui->RestorePreviousStampTexture(part);
        Color32 c = Centre(rt);
        EXPECT_EQ(c.r, 255);
        EXPECT_EQ(c.b, 0);
        EXPECT_EQ(RenderTexture::active(), nullptr);
    }
    ui->ClearPreviousStampTextures();
    EXPECT_EQ(Centre(ui->previousStampTexture.get()).a, 0);
    // A part without a stamp surface is the scene's fault: nothing is drawn, the target is
    // released.
    ui->SavePreviousStampTexture("Nose");
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

}  // namespace
}  // namespace editor_test
