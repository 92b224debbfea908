/*
 * Saves, overwrites and restores the stamp surfaces of a large and a small body part, then judges
 * the result by the middle pixel read back from the GPU. SetUp opens the editor, runs two frames
 * and only then takes the surfaces from the parts' materials. The helpers bind a render target and
 * release it again, so a null active target is the normal state between steps.
 */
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

// The editor's stamp surfaces of both sizes, on the head and a leg, as the paint surfaces made
// them.
class StampSnapshotTest : public tiko::test::SceneFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(OpenEditor());
        world().Frames(2);
        head = Surface("Head");
        leg = Surface("LegL");
        ASSERT_TRUE(head && leg);
        // The two parts must differ in size, or the test would not tell the two snapshot textures
        // apart.
        ASSERT_GT(head->width(), leg->width());
    }

    // Gives null when the object or its renderer is missing, which SetUp turns into a failed
    // assertion.
    static std::shared_ptr<RenderTexture> Surface(const std::string& part) {
        GameObject* g = GameObject::Find(part);
        auto* renderer = g ? g->GetComponent<Renderer>() : nullptr;
        return renderer ? renderer->sharedMaterial()->GetTexture<RenderTexture>("_Current")
                        : nullptr;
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
        // Reads from the active target, so it must come before the target is released.
        tex.ReadPixels(Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0, false);
        RenderTexture::SetActive(nullptr);
        // Row times width plus column: a 4 by 4 surface gives 2 * 4 + 2 = 10.
        return tex.GetPixels32()[rt->height() / 2 * rt->width() + rt->width() / 2];
    }

    std::shared_ptr<RenderTexture> head, leg;
};

TEST_F(StampSnapshotTest, RestoreBringsBackWhatWasSavedForEitherSize) {
    tiko::UserInteraction* ui = Controller();
    tiko::StampSurfaceSnapshots& snapshots = ui->stampMemory->snapshots;
    ASSERT_TRUE(snapshots.previousStampTexture && snapshots.previousStampTextureSmall);
    EXPECT_EQ(snapshots.previousStampTexture->width(), head->width());
    EXPECT_EQ(snapshots.previousStampTextureSmall->width(), leg->width());

    for (auto [part, rt] : {std::pair{"Head", head.get()}, std::pair{"LegL", leg.get()}}) {
        SCOPED_TRACE(part);
        Fill(rt, Color(1, 0, 0, 1));
        snapshots.Save(part);
        // Blue replaces the saved red, so red 255 and blue 0 afterwards can only come from
        // Restore.
        Fill(rt, Color(0, 0, 1, 1));
        snapshots.Restore(part);
        EXPECT_EQ(RenderTexture::active(), nullptr);
        Color32 c = Centre(rt);
        EXPECT_EQ(c.r, 255);
        EXPECT_EQ(c.b, 0);
    }
    ui->ClearPreviousStampTextures();
    // The loop left opaque red in this snapshot, so alpha 0 shows that the clear reached it.
    EXPECT_EQ(Centre(snapshots.previousStampTexture.get()).a, 0);
    // A part without a stamp surface is the scene's fault: nothing is drawn, the target is
    // released.
    snapshots.Save("Nose");
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

}  // namespace
}  // namespace editor_test
