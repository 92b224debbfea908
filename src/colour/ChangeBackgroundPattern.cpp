/*
 * Switches the box pattern, the dish light and the box's outside colour together. Both public
 * switches go through SwitchTo: the random one applies everything at once, while the next one only
 * sets up a transition that Update carries on frame by frame. A transition is running exactly
 * while currentBoxPattern differs from animateToBoxPattern, so the order in which these two change
 * decides when Update works. The outgoing texture is held in oldPattern until the material no
 * longer needs it.
 */
#include "src/colour/ChangeBackgroundPattern.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Shader.h"
#include "engine/resources/Resources.h"
#include "src/animation/AnimateBox.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(ChangeBackgroundPattern, engine::Behaviour,
                     {"SwitchToNextBoxTexture", &ChangeBackgroundPattern::SwitchToNextBoxTexture},
                     {"SwitchToRandomBoxTexture",
                      &ChangeBackgroundPattern::SwitchToRandomBoxTexture})

namespace {

constexpr const char* kLightColor = "_LightColor";
constexpr const char* kScroll = "_Scroll";
constexpr float kScrollStart = -0.3f;
constexpr float kScrollEnd = 0.2f;
constexpr float kSwitchSeconds = 0.7f;
// The dish colour moves twice as fast as the scroll, so it has arrived halfway through.
constexpr float kColourSpeed = 2.0f;
// Equals the distance from kScrollStart to kScrollEnd, so the scroll takes kSwitchSeconds.
// Changing either end without this changes the duration.
constexpr float kScrollSpeed = 0.5f;

// Truncated, as the dish colour is kept in whole channel steps.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// One channel of the dish colour, one frame nearer its target but never past it.
float StepChannel(float value, uint8_t from, uint8_t to, float t) {
    // Compares the truncated value, since that is what the dish shows. From 49 to 232 with t = 0.1
    // the step is 2 * 0.1 * 183 = 36.6, giving 85.6, shown as 85; the fraction is kept for the
    // next frame.
    if (Byte(value) == to) return value;
    value += kColourSpeed * t * (static_cast<float>(to) - static_cast<float>(from));
    return from < to ? std::min(value, static_cast<float>(to))
                     : std::max(value, static_cast<float>(to));
}

}  // namespace

// Indexed by pattern number, 0 to 20, like the outside colours below. Both tables must keep the
// order of the Pattern_<i> textures.
const std::array<engine::Color32, ChangeBackgroundPattern::numBoxTextures>
    ChangeBackgroundPattern::colorForTexture{{
        {49, 42, 43, 255},    {232, 85, 84, 255},  {23, 134, 105, 255}, {50, 53, 58, 255},
        {146, 150, 58, 255},  {222, 159, 0, 255},  {209, 50, 2, 255},   {126, 160, 46, 255},
        {254, 169, 0, 255},   {44, 151, 141, 255}, {230, 141, 0, 255},  {37, 133, 107, 255},
        {218, 39, 56, 255},   {37, 135, 110, 255}, {28, 111, 70, 255},  {165, 0, 18, 255},
        {168, 186, 115, 255}, {30, 60, 153, 255},  {240, 201, 54, 255}, {232, 75, 52, 255},
        {45, 61, 111, 255},
    }};

const std::array<engine::Color32, ChangeBackgroundPattern::numBoxTextures>
    ChangeBackgroundPattern::outsideColorForTexture{{
        {240, 136, 0, 255},   {248, 112, 109, 255}, {225, 181, 5, 255},   {197, 208, 144, 255},
        {164, 170, 67, 255},  {255, 200, 30, 255},  {244, 163, 105, 255}, {134, 171, 44, 255},
        {94, 189, 198, 255},  {254, 92, 70, 255},   {255, 103, 29, 255},  {255, 171, 173, 255},
        {247, 65, 80, 255},   {59, 192, 147, 255},  {205, 127, 50, 255},  {18, 18, 18, 255},
        {255, 150, 0, 255},   {79, 171, 198, 255},  {127, 220, 210, 255}, {94, 189, 198, 255},
        {255, 108, 107, 255},
    }};

std::shared_ptr<engine::Texture2D> ChangeBackgroundPattern::LoadPattern(int pattern) {
    std::string resource = "Textures/BoxPatterns/Pattern_" + std::to_string(pattern);
    auto texture = engine::Resources::Load<engine::Texture2D>(resource);
    // Callers get null and carry on: the switch still runs its course and changes the colours,
    // with no texture to show.
    if (!texture) {
        engine::Log::Error("Couldn't load " + resource);
        return nullptr;
    }
    // The pattern tiles over the inside of the box.
    texture->SetWrapMode(engine::TextureWrapMode::Repeat);
    return texture;
}

void ChangeBackgroundPattern::UnloadOldPattern() {
    // A random draw can pick the pattern already on show. Old and new may then be the same
    // texture, and unloading it would take away the one in use.
    if (oldPattern && oldPattern != newPattern) engine::Resources::UnloadAsset(oldPattern);
    oldPattern.reset();
}

void ChangeBackgroundPattern::Start() {
    if (engine::GameObject* root = engine::GameObject::Find("root_box"))
        animateBox = root->GetComponent<AnimateBox>();
    regularShader = engine::Shader::Find("Custom/BoxShader");
    transitionShader = engine::Shader::Find("Custom/BoxScrollShader");
    button = engine::GameObject::Find("Button_Pattern");

    if (engine::GameObject* box = engine::GameObject::Find("box")) {
        for (engine::Renderer* r : box->GetComponentsInChildren<engine::Renderer>(true)) {
            // The first material whose name contains "boxInside" wins. The inner break only leaves
            // this renderer's materials, so the outer loop needs its own check.
            for (const auto& m : r->sharedMaterials())
                if (m && m->name.find("boxInside") != std::string::npos) {
                    boxMaterial = m;
                    break;
                }
            if (boxMaterial) break;
        }
    }
    if (!boxMaterial) engine::Log::Error("ERROR!! Couldn't find boxInside material on box");
    if (engine::GameObject* dish = engine::GameObject::Find("cylinder")) {
        engine::Renderer* r = dish->GetComponent<engine::Renderer>();
        if (r && !r->sharedMaterials().empty() && r->sharedMaterials()[0])
            dishMaterial = r->sharedMaterials()[0];
        else
            engine::Log::Error("ERROR!! Couldn't find dish material");
    }

    FillRandomList();
    SwitchToRandomBoxTexture();
}

void ChangeBackgroundPattern::FillRandomList() {
    randomBoxTextures.clear();
    for (int i = 0; i < numBoxTextures; ++i) randomBoxTextures.push_back(i);
}

// Draws without putting back, so a pattern does not return until the list has run out. The refill
// after the last draw means the next round may begin with the pattern just shown.
void ChangeBackgroundPattern::SwitchToRandomBoxTexture() {
    if (randomBoxTextures.empty()) FillRandomList();
    int at = engine::Random::Range(0, static_cast<int>(randomBoxTextures.size()));
    int pattern = randomBoxTextures[at];
    randomBoxTextures.erase(randomBoxTextures.begin() + at);
    if (randomBoxTextures.empty()) FillRandomList();
    SwitchTo(pattern, false);
}

// Taps are shut off until Update finishes the scroll. As currentBoxPattern moves only then, a
// second press midway would aim at the same pattern and start the scroll over.
void ChangeBackgroundPattern::SwitchToNextBoxTexture() {
    SetButtonEnabled(false);
    // Drops the record of earlier random draws, so the next random switch chooses among the full
    // set again.
    FillRandomList();
    // The remainder wraps the last pattern, 20, round to 0.
    SwitchTo((currentBoxPattern + 1) % numBoxTextures, true);
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}

void ChangeBackgroundPattern::SwitchTo(int pattern, bool animated) {
    // A failed load leaves newPattern null; the test keeps that null from replacing a texture
    // still waiting to be unloaded.
    if (newPattern) oldPattern = newPattern;
    newPattern = LoadPattern(pattern);
    // For an animated switch this makes isAnimating() true, which sets Update going.
    animateToBoxPattern = pattern;

    if (animated) {
        // The old texture stays in _MainTex during the scroll; the new one goes into _SwitchTex
        // until Update moves it over.
        scroll_ = kScrollStart;
        if (boxMaterial) {
            boxMaterial->SetShader(transitionShader);
            boxMaterial->SetTexture("_SwitchTex", newPattern);
            boxMaterial->SetFloat(kScroll, kScrollStart);
        }
    } else {
        // Makes both pattern numbers equal, so Update has nothing to animate.
        currentBoxPattern = pattern;
        if (dishMaterial) dishMaterial->SetColor(kLightColor, colorForTexture[pattern]);
        if (boxMaterial) boxMaterial->SetTexture("_MainTex", newPattern);
        UnloadOldPattern();
    }

    if (dishMaterial) {
        // Reads back the colour the dish has now as the start of the fade. After an instant switch
        // that is already the new colour.
        engine::Color32 c = dishMaterial->GetColor(kLightColor);
        prevR = c.r;
        prevG = c.g;
        prevB = c.b;
    }
    if (animateBox) animateBox->SetBoxOutsideColor(outsideColorForTexture[pattern]);
}

void ChangeBackgroundPattern::Update() {
    if (!isAnimating()) return;
    // Both ends stay fixed during the switch, so each channel moves at a steady rate, whatever
    // value it has reached.
    const engine::Color32& from = colorForTexture[currentBoxPattern];
    const engine::Color32& to = colorForTexture[animateToBoxPattern];
    // The share of the whole switch that this frame covers. The shares add up to 1 over 0.7 s, and
    // the colour arrives when they reach 0.5, after 0.35 s.
    float t = engine::Time::deltaTime / kSwitchSeconds;

    prevR = StepChannel(prevR, from.r, to.r, t);
    prevG = StepChannel(prevG, from.g, to.g, t);
    prevB = StepChannel(prevB, from.b, to.b, t);
    if (dishMaterial)
        dishMaterial->SetColor(kLightColor,
                               engine::Color32(Byte(prevR), Byte(prevG), Byte(prevB), 255));

    // Kept here as well as on the material, so a box without its material still finishes the
    // switch.
    scroll_ = std::min(scroll_ + t * kScrollSpeed, kScrollEnd);
    if (boxMaterial) boxMaterial->SetFloat(kScroll, scroll_);
    if (scroll_ < kScrollEnd) return;

    // Ends the animation: from here isAnimating() is false and the next press counts on from this
    // pattern.
    currentBoxPattern = animateToBoxPattern;
    scroll_ = kScrollStart;
    if (boxMaterial) {
        boxMaterial->SetFloat(kScroll, kScrollStart);
        // The new texture must be in _MainTex before the regular shader returns and before the old
        // texture is unloaded below.
        boxMaterial->SetTexture("_MainTex", newPattern);
        boxMaterial->SetTexture("_SwitchTex", nullptr);
        boxMaterial->SetShader(regularShader);
    }
    UnloadOldPattern();
    SetButtonEnabled(true);
}

void ChangeBackgroundPattern::SetButtonEnabled(bool on) {
    if (!button) return;
    // The button's message component is the one that takes its taps.
    for (const auto& c : button->components()) {
        auto* b = dynamic_cast<engine::Behaviour*>(c.get());
        // Only behaviours with a "Tap" message are switched, so the button's other components keep
        // running.
        if (b && b->GetMessageTable().Find("Tap")) b->SetEnabled(on);
    }
}

}  // namespace tiko
