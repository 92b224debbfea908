/*
 * Checks how the box changes its pattern in the editor scene, from the button's tap to the
 * textures, shader and colours on the materials. A tap starts a scroll: the new picture waits in
 * _SwitchTex while _MainTex keeps the old one, and currentBoxPattern moves on only when the scroll
 * ends. The dish fades during the scroll, while the outside colour changes at once. Taps during a
 * scroll are ignored, so the tests step past its end before they press again.
 */
#include <any>

#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/resources/Resources.h"
#include "src/shared/Game.h"
#include "src/shared/TFButtonMessage.h"
#include "tests/animation_game/EditorCharacter.h"

namespace tiko::testing {
namespace {

class BoxPatternTest : public EditorCharacter {
  protected:
    void SetUp() override {
        SceneOptions options;
        options.earlierLaunches = 5;
        options.arrived = false;
        // The button is looked up after the load because it belongs to the loaded scene.
        Load(options);
        Step();
        button = engine::GameObject::Find("Button_Pattern");
    }
    // As the router hands the button a tap.
    void Press() { button->SendMessage("Tap", std::any(TFTapEvent{})); }
    bool ButtonTakesTaps() const { return button->GetComponent<TFButtonMessage>()->enabled(); }
    // The number of the pattern picture "Pattern_<n>" the box shows.
    int ShownPattern(const char* property = "_MainTex") const {
        auto t = boxInside->GetTexture<engine::Texture2D>(property);
        const std::string prefix = "Pattern_";
        // Gives -1 when there is no texture or its name starts otherwise. "Pattern_20" is cut
        // after its 8-character prefix and gives 20.
        return t && t->name.rfind(prefix, 0) == 0 ? std::stoi(t->name.substr(prefix.size())) : -1;
    }
    engine::Color32 Dish() const { return dishMaterial->GetColor("_LightColor"); }
    engine::Color32 Outside() const { return outsideColour->GetColor("_LightColor"); }
    engine::GameObject* button = nullptr;
};

TEST_F(BoxPatternTest, TheEditorStartsWithARandomPatternAtOnceAndSilently) {
    int p = pattern->currentBoxPattern;
    EXPECT_EQ(pattern->animateToBoxPattern, p);
    EXPECT_EQ(ShownPattern(), p);
    EXPECT_EQ(Dish(), ChangeBackgroundPattern::colorForTexture[p]);
    EXPECT_EQ(Outside(), ChangeBackgroundPattern::outsideColorForTexture[p]);
    EXPECT_EQ(boxInside->shader()->name(), "Custom/BoxShader");
    // Patterns run from 0 to 20, which makes 21, so the list is one short after the start.
    EXPECT_EQ(pattern->randomBoxTextures.size(), 20u);
    EXPECT_FALSE(SourceOn("UI")->isPlaying());
}

TEST_F(BoxPatternTest, TheButtonScrollsFromTwentyToZeroWhileTheDishFadesToItsColour) {
    // The start is random, so the test taps its way to 20, the last pattern before the wrap. From
    // 0 that takes 20 taps, within the limit of 21. Each wait of 0.75 s outlasts a scroll.
    for (int i = 0; i < 21 && pattern->currentBoxPattern != 20; ++i) {
        Press();
        StepSeconds(0.75f);
    }
    ASSERT_EQ(pattern->currentBoxPattern, 20);
    engine::AudioSource* sound = SourceOn("UI");
    // Lets the sound of the last tap run out, so that the sound heard later can only come from the
    // next one.
    StepSeconds(0.2f);
    EXPECT_FALSE(sound->isPlaying());

    Press();
    EXPECT_EQ(pattern->animateToBoxPattern, 0);
    EXPECT_EQ(boxInside->shader()->name(), "Custom/BoxScrollShader");
    EXPECT_EQ(ShownPattern("_SwitchTex"), 0);
    EXPECT_FLOAT_EQ(boxInside->GetFloat("_Scroll"), -0.3f);
    EXPECT_EQ(Outside(), ChangeBackgroundPattern::outsideColorForTexture[0]);  // at once
    Step();
    EXPECT_TRUE(sound->isPlaying());

    // The button does nothing while the pattern scrolls.
    EXPECT_FALSE(ButtonTakesTaps());
    Press();
    EXPECT_EQ(pattern->animateToBoxPattern, 0);

    const engine::Color32 from = ChangeBackgroundPattern::colorForTexture[20];
    const engine::Color32 to = ChangeBackgroundPattern::colorForTexture[0];
    StepSeconds(0.2f);
    // About 0.22 s into the 0.35 s fade, blue must lie strictly between the two colours.
    engine::Color32 midway = Dish();
    EXPECT_LT(midway.b, from.b);
    EXPECT_GT(midway.b, to.b);
    StepSeconds(0.17f);  // past 0.35 s the dish has arrived and stays
    EXPECT_EQ(Dish(), to);
    // The dish has its final colour, but the scroll is still running, so the old pattern remains
    // the current one.
    EXPECT_EQ(ShownPattern(), 20);
    EXPECT_EQ(pattern->currentBoxPattern, 20);

    StepSeconds(0.35f);
    EXPECT_EQ(pattern->currentBoxPattern, 0);
    EXPECT_EQ(Dish(), to);
    EXPECT_EQ(ShownPattern(), 0);
    EXPECT_FALSE(boxInside->GetTexture("_SwitchTex"));
    // The scroll value is back at its starting point, ready for the next tap.
    EXPECT_FLOAT_EQ(boxInside->GetFloat("_Scroll"), -0.3f);
    EXPECT_EQ(boxInside->shader()->name(), "Custom/BoxShader");
    EXPECT_EQ(pattern->randomBoxTextures.size(), 21u);
    EXPECT_TRUE(ButtonTakesTaps());
    Press();
    EXPECT_EQ(pattern->animateToBoxPattern, 1);
}

TEST_F(BoxPatternTest, PatternsAreSharedResourcesAndTheScrolledAwayOneIsGivenBack) {
    auto resource = [](int p) {
        return engine::Resources::Load<engine::Texture2D>("Textures/BoxPatterns/Pattern_" +
                                                          std::to_string(p));
    };
    const int from = pattern->currentBoxPattern;
    // The remainder wraps the last pattern round to 0, as the button does.
    const int to = (from + 1) % ChangeBackgroundPattern::numBoxTextures;
    // A weak pointer, so that the test does not itself keep the old texture loaded and spoil the
    // check at the end.
    std::weak_ptr<engine::Texture> shown = boxInside->GetTexture("_MainTex");
    ASSERT_FALSE(shown.expired());
    EXPECT_EQ(shown.lock(), resource(from));

    Press();
    EXPECT_EQ(boxInside->GetTexture("_SwitchTex"), resource(to));
    StepSeconds(0.75f);
    ASSERT_EQ(pattern->currentBoxPattern, to);
    EXPECT_EQ(boxInside->GetTexture("_MainTex"), resource(to));
    // Holds only if nothing keeps a shared pointer to the old texture once the material has let go
    // of it.
    EXPECT_TRUE(shown.expired()) << "the pattern scrolled away is still loaded";
    EXPECT_EQ(ShownPattern(), to);
}

}  // namespace
}  // namespace tiko::testing
