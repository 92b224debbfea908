/*
 * Builds a character on a simulated device and checks the six stamp surfaces made for it, once for
 * each memory size in the list at the end. The device's memory is set before the world is built
 * from it, and the body parts are handed over before the surfaces are created. The surfaces are
 * then looked up by part name, compared with the component's own fields and read back texel by
 * texel.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/RenderTexture.h"
#include "src/content/Content.h"
#include "src/paint/SetupCharacterTextures.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;
using tiko::SetupCharacterTextures;

// One simulated device and the widths expected on it: small for the arms and legs, large for the
// head and body.
struct MemoryCase {
    const char* name;
    int graphicsMB, systemMB;
    int small, large;
};

class PaintSurfaces : public ::testing::TestWithParam<MemoryCase> {};

// The surfaces on the character as the editor makes them: sized by the device's memory, the head
// and body twice as wide as the limbs, and empty to the last texel.
TEST_P(PaintSurfaces, SizedByMemoryAndTransparentEverywhere) {
    const MemoryCase c = GetParam();
    tiko::test::Device device;
    device.graphicsMemoryMB = c.graphicsMB;
    device.systemMemoryMB = c.systemMB;
    tiko::test::TestWorld world(device);
    GameObject* character = GameObject::Create("Character");
    tiko::content::BuildOptions options;
    options.loadClips = false;
    tiko::content::CharacterRig rig =
        tiko::content::BuildCharacter(character->transform(), options);
    auto* surfaces = character->AddComponent<SetupCharacterTextures>();
    // The parts are taken by position: head, body, left and right arm, left and right leg. The
    // foot fields receive the parts that are looked up below as LegL and LegR.
    surfaces->head = rig.parts[0];
    surfaces->body = rig.parts[1];
    surfaces->leftArm = rig.parts[2];
    surfaces->rightArm = rig.parts[3];
    surfaces->leftFoot = rig.parts[4];
    surfaces->rightFoot = rig.parts[5];
    surfaces->CreateRenderTextures();

    EXPECT_EQ(surfaces->smallTexWidth, c.small);
    EXPECT_EQ(surfaces->largeTexWidth, c.large);
    const struct {
        const char* part;
        RenderTexture* rt;
        int width;
    } parts[] = {
        {"Head", surfaces->rt1.get(), c.large}, {"Body", surfaces->rt2.get(), c.large},
        {"ArmL", surfaces->rt3.get(), c.small}, {"ArmR", surfaces->rt4.get(), c.small},
        {"LegL", surfaces->rt5.get(), c.small}, {"LegR", surfaces->rt6.get(), c.small},
    };
    for (const auto& p : parts) {
        auto onMaterial = SetupCharacterTextures::StampSurfaceOf(p.part);
        ASSERT_TRUE(onMaterial) << p.part;
        EXPECT_EQ(onMaterial.get(), p.rt) << p.part << " carries its own surface as _Current";
        EXPECT_EQ(onMaterial->width(), p.width) << p.part;
        EXPECT_EQ(onMaterial->height(), p.width) << p.part;
        EXPECT_EQ(onMaterial->depth(), 0) << p.part;
        const auto texels = tiko::test::TestWorld::ReadBack(onMaterial.get());
        ASSERT_EQ(texels.size(), static_cast<size_t>(p.width) * p.width) << p.part;
        size_t painted = 0;
        // Or-ing the channels counts a texel when even one of them is set, so a black texel with
        // alpha 1 is caught too.
        for (const Color32& t : texels) painted += (t.r | t.g | t.b | t.a) != 0;
        EXPECT_EQ(painted, 0u) << p.part << " has texels that are not transparent black";
        auto paint = SetupCharacterTextures::PaintTextureOf(p.part);
        ASSERT_TRUE(paint) << p.part;
        EXPECT_TRUE(paint->isReadable()) << p.part << "'s paint texture must stay writable";
    }
    for (const std::string& e : world.errors()) ADD_FAILURE() << e;
}

// The two cases sit on either side of a step in the combined memory: 300 + 399 = 699 gives 512 and
// 1024, one megabyte more gives 1024 and 2048.
INSTANTIATE_TEST_SUITE_P(Devices, PaintSurfaces,
                         ::testing::Values(MemoryCase{"LowMemory699MB", 300, 399, 512, 1024},
                                           MemoryCase{"Enough700MB", 300, 400, 1024, 2048}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
