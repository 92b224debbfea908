#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture2D.h"
#include "src/editor/UserInteraction.h"
#include "tests/support/SceneFixture.h"

namespace editor_test {
namespace {

using namespace engine;

// The editor with stamp surfaces of two sizes on the head and a leg, given to the body parts'
// materials before the controller starts, as the paint surfaces do.
class StampSnapshotTest : public tiko::test::SceneFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(OpenEditor());
        head = Surface("Head", 64);
        leg = Surface("LegL", 32);
        world().Frames(2);
    }

    static std::shared_ptr<RenderTexture> Surface(const std::string& part, int size) {
        auto rt = RenderTexture::New(size, size, 0);
        GameObject* g = GameObject::Find(part);
        EXPECT_NE(g, nullptr) << part;
        auto* renderer = g ? g->GetComponent<Renderer>() : nullptr;
        EXPECT_NE(renderer, nullptr) << part;
        if (renderer) renderer->sharedMaterial()->SetTexture("_Current", rt);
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
        // Non-zero first, so a read that does nothing cannot pass for a cleared target.
        tex.Fill(Color32(7, 7, 7, 7));
        tex.ReadPixels(Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0, false);
        RenderTexture::SetActive(nullptr);
        return tex.GetPixels32()[rt->height() / 2 * rt->width() + rt->width() / 2];
    }

    std::shared_ptr<RenderTexture> head, leg;
};

TEST_F(StampSnapshotTest, RestoreBringsBackWhatWasSavedForEitherSize) {
    tiko::UserInteraction* ui = Controller();
    ASSERT_TRUE(ui->previousStampTexture && ui->previousStampTextureSmall);
    EXPECT_EQ(ui->previousStampTexture->width(), 64);
    EXPECT_EQ(ui->previousStampTextureSmall->width(), 32);

    for (auto [part, rt] : {std::pair{"Head", head.get()}, std::pair{"LegL", leg.get()}}) {
        SCOPED_TRACE(part);
        Fill(rt, Color(1, 0, 0, 1));
        ui->SavePreviousStampTexture(part);
        Fill(rt, Color(0, 0, 1, 1));
        ui->RestorePreviousStampTexture(part);
        EXPECT_EQ(RenderTexture::active(), nullptr);
        Color32 c = Centre(rt);
        EXPECT_EQ(c.r, 255);
        EXPECT_EQ(c.b, 0);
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
