/*
 * Checks that the interface and camera adapt to the screen: offsets from the safe area, objects
 * lifted by them, and field of view or position blended by aspect ratio. The tests set the screen
 * first, then build the objects, and where a component does its work over time they run one frame
 * before reading the result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "src/flow/AspectRatioFOV.h"
#include "src/flow/AspectRatioMover.h"
#include "src/flow/GuiNotchPositioner.h"
#include "src/flow/NotchPositionAdjuster.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace tiko;

namespace {

class ScreenFitTest : public CoreTest {
  protected:
    // A GUI camera 2048 units high, centred on the origin, as the editor has it.
    Camera* GuiCamera() {
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->SetOrthographic(true);
        // The orthographic size is half the height, hence 2048 units from 1024.
        cam->SetOrthographicSize(1024);
        cam->transform()->SetPosition({0, 0, -10});
        return cam;
    }
};

TEST_F(ScreenFitTest, NotchOffsetIsTheSafeAreasBottomInsetAndRaisesTheAdjustedObject) {
    struct Case {
        Rect safe;
        GuiNotchPositioner::Mode mode;
        float pixels;
    };
    const Case cases[] = {
        {{0, 0, 1080, 1920}, GuiNotchPositioner::Mode::Portrait, 0},
        {{0, 96, 1080, 1728}, GuiNotchPositioner::Mode::Portrait, 96},
        {{80, 0, 1840, 1080}, GuiNotchPositioner::Mode::Landscape, 80},
    };
    for (const auto& c : cases) {
        // The rows share one test body, so static state is reset by hand between them.
        ResetStatics();
        Screen::SetSize(c.mode == GuiNotchPositioner::Mode::Portrait ? 1080 : 1920,
                        c.mode == GuiNotchPositioner::Mode::Portrait ? 1920 : 1080);
        Screen::SetSafeArea(c.safe);
        GameObject* root = GameObject::Create("UI");
        auto* notch = root->AddComponent<GuiNotchPositioner>();
        notch->mode = c.mode;
        notch->guiCamera = GuiCamera();
        GameObject* lifted = GameObject::Create("Lifted", root->transform());
        lifted->transform()->SetLocalPosition({0, -790, 0});
        lifted->AddComponent<NotchPositionAdjuster>()->moveFactor = 0.5f;
        Frames(1);
        // The portrait row expects the rectangle's y, 96; the landscape row expects its x, 80.
        EXPECT_FLOAT_EQ(notch->GetNotchOffsetInPixels(), c.pixels);
        EXPECT_FALSE(notch->debug);
        // The factor applies to pixels directly, with no conversion to GUI units: 96 gives -790 +
        // 48 = -742.
        EXPECT_FLOAT_EQ(lifted->transform()->localPosition().y, -790 + c.pixels * 0.5f);
    }
}

TEST_F(ScreenFitTest, SafeAreaOffsetsInGuiUnits) {
    Screen::SetSize(1024, 2048);  // one pixel per GUI unit
    // The rectangle is x, y, width, height from the bottom left, so the insets are 10 left, 40
    // bottom, 20 right and 60 top.
    Screen::SetSafeArea({10, 40, 1024 - 10 - 20, 2048 - 40 - 60});
    auto* notch = GameObject::Create("UI")->AddComponent<GuiNotchPositioner>();
    notch->guiCamera = GuiCamera();
    EXPECT_NEAR(notch->GetOffsetLeft(), 10, 1e-3);
    // Right and top offsets are negative because they point inwards, ready to be added to a
    // position.
    EXPECT_NEAR(notch->GetOffsetRight(), -20, 1e-3);
    EXPECT_NEAR(notch->GetOffsetTop(), -60, 1e-3);
    EXPECT_NEAR(notch->GetOffsetBottom(), 40, 1e-3);
    // The sign of the coordinate picks the edge: x = 300 uses the right offset, y = -300 below
    // uses the bottom one.
    EXPECT_NEAR(notch->GetXOffset({300, 0, 0}), -20, 1e-3);
    EXPECT_NEAR(notch->GetYoffset({0, -300, 0}), 40, 1e-3);
    EXPECT_NEAR(notch->GetWidthSafeArePercentage(), (1024 - 30) / 1024.0f, 1e-5);
}

TEST_F(ScreenFitTest, FieldOfViewAndMoverInterpolateBetweenTheReferenceAspects) {
    struct Case {
        int w, h;
        float fov;
    };
    // Landscape references: 1.5 gives the base, 2.164251 or more the maximum.
    const Case cases[] = {
        {1500, 1000, 40}, {1200, 1000, 40}, {2200, 1000, 60}, {3000, 1000, 60}, {1832, 1000, 50}};
    // 1832x1000 is a ratio of 1.832, so (1.832 - 1.5) / 0.664251 is about 0.5 and the result 40 +
    // 0.5 * 20 = 50. Ratios of 1.2 and 3.0 lie outside the references and are clamped to 40 and
    // 60.
    for (const auto& c : cases) {
        ResetStatics();
        Screen::SetSize(c.w, c.h);
        auto* cam = GameObject::Create("Main")->AddComponent<Camera>();
        auto* fit = cam->gameObject()->AddComponent<AspectRatioFOV>();
        fit->maxFov = 60;
        Frames(1);
        EXPECT_NEAR(cam->fieldOfView(), c.fov, 0.05f) << c.w << "x" << c.h;
    }

    // Portrait mover: a 3:4 tablet takes the reference, a 9:19.5 phone the maximum offset.
    const struct {
        int w, h;
        float y;
    } movers[] = {{1536, 2048, 0}, {1080, 2340, 100}};
    // 1536 / 2048 = 0.75 leaves the object in place, while 1080 / 2340 = 0.46 gives the full
    // offset of 100.
    for (const auto& m : movers) {
        ResetStatics();
        Screen::SetSize(m.w, m.h);
        auto* mover = GameObject::Create("Mover")->AddComponent<AspectRatioMover>();
        mover->fix = AspectRatioMover::Fix::POSITION;
        mover->maxOffsetPosition = {0, 100, 0};
        Frames(1);
        EXPECT_NEAR(mover->transform()->localPosition().y, m.y, 0.01f) << m.w << "x" << m.h;
    }
}

}  // namespace
