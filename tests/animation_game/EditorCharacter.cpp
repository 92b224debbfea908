/*
 * Opens the editor scene around a saved character for a test and keeps pointers to the pieces the
 * test drives. Load comes before any of them is used: it makes a world, writes the face-part
 * records, starts the editor, looks objects up by name and attaches two recorders that note
 * messages with their game time. Errors gather in the world's log while the test runs.
 * ExpectLoggedError marks some of them as wanted, and TearDown turns the rest into failures.
 */
#include "tests/animation_game/EditorCharacter.h"

#include <cstdint>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/graphics/Renderer.h"
#include "engine/sprites/AnimatedSprite.h"
#include "src/persistence/FacePartRecords.h"

namespace tiko::testing {

ENGINE_MESSAGE_TABLE(MessageRecorder, engine::Behaviour,
                     {"HideAllButtons", &MessageRecorder::HideAllButtons},
                     {"LoadDelayedAtlases", &MessageRecorder::LoadDelayedAtlases},
                     {"Clear", &MessageRecorder::Clear},
                     {"EnableInput", &MessageRecorder::EnableInput},
                     {"DisableInput", &MessageRecorder::DisableInput})

void MessageRecorder::HideAllButtons(bool hide) {
    // The argument becomes part of the recorded name, so Count("HideAllButtons") gives 0; a test
    // has to ask for "HideAllButtons(true)" or "HideAllButtons(false)".
    calls.push_back({hide ? "HideAllButtons(true)" : "HideAllButtons(false)", engine::Time::time});
}
void MessageRecorder::LoadDelayedAtlases() {
    calls.push_back({"LoadDelayedAtlases", engine::Time::time});
}
void MessageRecorder::Clear() {
    calls.push_back({"Clear", engine::Time::time});
}
void MessageRecorder::EnableInput() {
    calls.push_back({"EnableInput", engine::Time::time});
}
void MessageRecorder::DisableInput() {
    calls.push_back({"DisableInput", engine::Time::time});
}

int MessageRecorder::Count(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls) n += c.name == name;
    return n;
}

float MessageRecorder::FirstTime(const std::string& name) const {
    // Calls are appended as they arrive, so the first match is also the earliest.
    for (const Call& c : calls)
        if (c.name == name) return c.time;
    return -1.0f;
}

namespace {

// Returns the very material the renderer holds, not a copy, so a test that keeps it sees later
// changes to it. Empty slots are skipped, and null means that no renderer searched has a material
// of that name.
std::shared_ptr<engine::Material> BoxMaterial(engine::GameObject* root, const std::string& name) {
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m && m->name == name) return m;
    return nullptr;
}

}  // namespace

void EditorCharacter::Load(const SceneOptions& options) {
    NewWorld();
    // Set as soon as the world exists, so that TearDown still reads the log when one of the
    // assertions below ends Load early.
    opened_ = true;
    // Where a preset character wears them.
    std::vector<FacePartRecord> faceParts;
    if (options.withEyes) {
        faceParts.push_back({"Eye_1", {0.035843f, 0.032476f, 0.057944f}});
        faceParts.push_back({"Eyebrow_1", {-0.037289f, 0.05722f, 0.05514f}});
    }
    if (options.withMouth) faceParts.push_back({"Mouth_1", {-0.002999f, 0.002526f, 0.058164f}});
    faceParts.push_back({"Nose_1", {0.000303f, 0.026352f, 0.06267f}});
    // The records have to be written before LoadEditor, since the editor opens with the character
    // they describe.
    WriteFacePartEntries(faceParts);
    ASSERT_TRUE(LoadEditor(options.earlierLaunches));

    character = engine::GameObject::Find("Character");
    rig = engine::GameObject::Find("friends_rig");
    root = engine::GameObject::Find("root_box");
    dish = engine::GameObject::Find("cylinder");
    ASSERT_TRUE(character && rig && root && dish);
    charAnim = character->GetComponent<CharacterAnimation>();
    animControl = character->GetComponent<AnimControl>();
    animateBox = root->GetComponent<AnimateBox>();
    turner = engine::GameObject::Find("Main Camera")->GetComponent<RotationManager3D>();
    pattern = engine::GameObject::Find("UI")->GetComponent<ChangeBackgroundPattern>();
    // The recorders join after the editor has loaded, so messages sent during loading are not
    // among their calls.
    ui = engine::GameObject::Find("UI")->AddComponent<MessageRecorder>();
    router = engine::GameObject::Find("Main Camera")->AddComponent<MessageRecorder>();
    boxInside = BoxMaterial(root, "boxInside");
    outsideColour = BoxMaterial(root, "boxOutsideColour");
    outsideWhite = BoxMaterial(root, "boxOutsideWhite");
    logo = BoxMaterial(root, "doorLogo");
    dishMaterial = BoxMaterial(root, "dish");

    for (const std::string& clip : options.missingBoxClips)
        root->GetComponent<engine::Animation>()->RemoveClip(clip);
    // Empties each sound list in place instead of replacing it, so a beep that a test pushes later
    // still reaches the set. A set may have no list at all, hence the null check.
    for (const auto& [field, sets] : Animation3D::Catalogue())
        for (const PoseSet& set : sets)
            if (set->sound) set->sound->clear();

    // Comes last, so the arrival is wound on with the unwanted box clips already gone and the pose
    // sets already silent.
    if (options.arrived) {
        ASSERT_TRUE(SkipArrival());
    }
}

void EditorCharacter::TearDown() {
    // A test that never called Load has no world whose log could be read.
    if (!opened_) return;
    for (const std::string& e : world().errors()) {
        bool expected = false;
        // A part of the message is enough, so one expected text excuses each error that contains
        // it, however often it was logged.
        for (const std::string& text : expectedErrors_)
            expected |= e.find(text) != std::string::npos;
        if (!expected) ADD_FAILURE() << e;
    }
}

// Looks at the log at once, so call it after the step that provokes the error, not before.
void EditorCharacter::ExpectLoggedError(const std::string& text) {
    EXPECT_TRUE(Logged(text)) << text;
    expectedErrors_.push_back(text);
}

std::shared_ptr<engine::AudioClip> EditorCharacter::Sound(const std::string& name, float seconds) {
    constexpr int kRate = 8000;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    // A sawtooth from 0 to 15000, well inside 16 bits, that repeats every 16 samples: 500 Hz at
    // this rate. The default 0.1 s gives 800 samples.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 16) * 1000);
    return engine::AudioClip::Create(name, 1, kRate, std::move(samples));
}

engine::AudioSource* EditorCharacter::SourceOn(const std::string& object) {
    engine::GameObject* o = engine::GameObject::Find(object);
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}

int EditorCharacter::LaunchCount() {
    // The default of -1 tells a count that was never stored from a stored 0.
    return engine::PlayerPrefs::GetInt("launchCount", -1);
}

std::string EditorCharacter::ShownClip(const std::string& facePart) const {
    engine::GameObject* fp = engine::GameObject::Find(facePart);
    auto* sprite = fp ? fp->GetComponent<engine::AnimatedSprite>() : nullptr;
    const engine::SpriteClip* clip = sprite ? sprite->CurrentClip() : nullptr;
    return clip ? clip->name : "";
}

}  // namespace tiko::testing
