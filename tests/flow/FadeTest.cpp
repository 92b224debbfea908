/*
 * Drives the two fade components frame by frame and checks their alpha, visibility and side
 * effects at chosen moments. The FadeIn tests build a white plane and a music source and read the
 * plane's alpha from its material; the CameraFade test uses a sprite instead. Frame counts stand
 * for time, so the checks at the end of a fade leave some frames to spare.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/gui/UISprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/flow/CameraFade.h"
#include "src/flow/FadeIn.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace tiko;

namespace {

class FadeTest : public CoreTest {
  protected:
    struct Scene {
        FadeIn* fade;
        Renderer* plane;
        AudioSource* music;
    };
    Scene Build() {
        GameObject* music = GameObject::Create("Music");
        auto* source = music->AddComponent<AudioSource>();
        GameObject* plane = GameObject::Create("WhitePlane");
        auto* r = plane->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Color")));
        auto* fade = plane->AddComponent<FadeIn>();
        return {fade, r, source};
    }
    float PlaneAlpha(Renderer* r) { return r->sharedMaterial()->GetColor("_Color").a; }
};

TEST_F(FadeTest, FadesOutFromWhiteOverOneSecondThenHidesThePlane) {
    Scene s = Build();
    Frames(1);  // Start: fading out from white
    EXPECT_TRUE(s.plane->enabled());
    Frames(29);
    // 1 + 29 = 30 frames are half of a one-second fade at 60 frames a second, hence 0.5.
    EXPECT_NEAR(s.fade->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(PlaneAlpha(s.plane), s.fade->alpha, 1e-6f);
    // Makes 62 frames in all, just past the end, so alpha must be exactly 0.
    Frames(32);
    EXPECT_FLOAT_EQ(s.fade->alpha, 0.0f);
    EXPECT_FALSE(s.plane->enabled());
    EXPECT_FALSE(s.fade->shouldFadeOut);
}

TEST_F(FadeTest, FadingToWhiteTurnsTheMusicDownOnlyWhenMusicIsOn) {
    for (int musicEnabled : {1, 0}) {
        SCOPED_TRACE(musicEnabled);
        // Both passes share one test body, so the state of the first is reset before the second
        // builds its scene.
        ResetStatics();
        PlayerPrefs::SetInt("music_enabled", musicEnabled);
        Scene s = Build();
        s.music->volume = 1.1f;
        // Lets the opening fade finish and hide the plane, so the check after FadeToWhite shows
        // that it is switched on again.
        Frames(70);
        s.fade->FadeToWhite();
        EXPECT_TRUE(s.plane->enabled());
        Frames(30);
        if (musicEnabled == 1)
            EXPECT_NEAR(s.music->volume, 0.5f, 0.02f);
        else
            EXPECT_FLOAT_EQ(s.music->volume, 1.1f);
        Frames(40);
        EXPECT_FLOAT_EQ(s.fade->alpha, 1.0f);
        EXPECT_TRUE(s.plane->enabled());  // stays white until the scene goes
        // Keeps the music setting from reaching the next pass or another test.
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(FadeTest, CameraFadeOutWithoutASceneOnlyFades) {
    // Registered only so that the last check has a scene that must not have become active.
    SceneManager::RegisterScene("Elsewhere", [] {});
    GameObject* spriteObject = GameObject::Create("FadeSprite");
    auto* sprite = spriteObject->AddComponent<UISprite>();
    auto* fader = GameObject::Create("Fader")->AddComponent<CameraFade>();
    fader->fadePlane = sprite;
    Frames(20);  // Start fades the sprite away and switches it off
    EXPECT_FALSE(spriteObject->activeSelf());
    EXPECT_TRUE(fader->done);
    fader->FadeOut("", false);
    // `done` falls at once, before any frame runs, so the later true belongs to this fade.
    EXPECT_FALSE(fader->done);
    Frames(20);
    EXPECT_TRUE(fader->done);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    EXPECT_TRUE(spriteObject->activeSelf());
    EXPECT_NE(SceneManager::GetActiveScene().name, "Elsewhere");
}

}  // namespace
