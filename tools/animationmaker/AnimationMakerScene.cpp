/*
 * Registers a preview scene and a script step that drives it. The scene builder makes a camera,
 * the box, a character with a simple face on its head joint, and a tool object carrying the
 * AnimationMaker and its panel. The step looks that object up by name when it ticks and passes its
 * JSON to the panel's Apply. Registration has to come before the scene or the step is asked for by
 * name.
 */
#include "tools/animationmaker/AnimationMakerScene.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteSheet.h"
#include "src/animation/AnimationMaker.h"
#include "src/content/Content.h"
#include "tools/animationmaker/AnimationMakerPanel.h"

namespace tiko::dev {

namespace {

using engine::GameObject;
using engine::Vector3;

// The name serves as object name and sprite name, and its part before the underscore becomes the
// tag. Mirroring lets one sprite serve both sides of the face.
struct FacePart {
    const char* name;
    Vector3 position;  // from the head joint; the face looks along the joint's +z
    float width;       // world units
    bool mirrored;
};

// A plain face, enough to see every track move: two eyes with brows, a nose and a mouth.
constexpr FacePart kFace[] = {
    {"Eye_1", {0.024f, 0.030f, 0.066f}, 0.030f, false},
    {"Eye_1", {-0.024f, 0.030f, 0.066f}, 0.030f, true},
    {"Eyebrow_1", {0.025f, 0.060f, 0.062f}, 0.030f, false},
    {"Eyebrow_1", {-0.025f, 0.060f, 0.062f}, 0.030f, true},
    {"Nose_1", {0.0f, 0.010f, 0.071f}, 0.020f, false},
    {"Mouth_1", {0.0f, -0.012f, 0.066f}, 0.036f, false},
};

// Without the sheet it logs an error and returns, so the rest of the scene is still built.
void BuildFace(engine::Transform* headJoint) {
    auto sheet = engine::Resources::Load<engine::SpriteSheet>("Textures/FaceParts/FacePartSheet");
    if (!sheet) {
        engine::Log::Error("AnimationMaker: no face-part sheet, the preview has no face");
        return;
    }
    for (const FacePart& part : kFace) {
        GameObject* g = GameObject::Create(part.name, headJoint);
        std::string name = part.name;
        // "Eye_1" gives the tag "Eye", so the left and right parts share one tag.
        g->SetTag(name.substr(0, name.find('_')));
        g->transform()->SetLocalPosition(part.position);
        auto* sprite = g->AddComponent<engine::AnimatedSprite>();
        sprite->SetSheet(sheet);
        sprite->SetSprite(part.name);
        sprite->SetFlipX(part.mirrored);
        // Read after the sprite is set, because the width depends on it. The scale is the wanted
        // width over this one: 0.030 over 1.5 gives 0.02. A width of zero skips the division and
        // leaves the scale alone.
        const float pixels = sprite->GetUntrimmedBounds().size().x;
        if (pixels > 0) g->transform()->SetLocalScale(Vector3(1, 1, 1) * (part.width / pixels));
    }
}

void BuildScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(40);
    camera->SetNearClipPlane(0.05f);
    camera->SetFarClipPlane(20);
    camera->SetBackgroundColor(engine::Color(0.98f, 0.93f, 0.84f, 1));
    // Framed a little lower than the editor, so the panel above leaves the whole character in view.
    cameraObject->transform()->SetLocalPosition({0, 0.36f, -0.9f});
    cameraObject->AddComponent<engine::AudioSource>()->playOnAwake = false;

    content::BoxSet box = content::BuildBox(nullptr);
    // The lookup may find no door, in which case nothing is turned.
    if (auto* door = box.box->transform()->Find("door")) door->SetLocalEulerAngles({-90, 0, 0});
    GameObject* character = GameObject::Create("Character", box.characterMount);
    character->transform()->SetLocalEulerAngles({0, 180.1f, 0});
    content::CharacterRig rig = content::BuildCharacter(character->transform());
    rig.animation->playAutomatically = false;
    BuildFace(rig.headJoint);

    // MakerStep finds the object by this exact name. The maker is added first so that it is
    // already there when the panel's Awake looks for it.
    GameObject* tool = GameObject::Create("AnimationMaker");
    tool->AddComponent<AnimationMaker>();
    tool->AddComponent<AnimationMakerPanel>();
}

// Does its work in a single tick: it either throws or returns true, so it does not wait for a clip
// started by "do": "play" to end.
class MakerStep : public engine::ScriptStep {
  public:
    explicit MakerStep(nlohmann::json value) : value_(std::move(value)) {}
    bool Tick(engine::ScriptContext&) override {
        GameObject* tool = GameObject::Find("AnimationMaker");
        auto* panel = tool ? tool->GetComponent<AnimationMakerPanel>() : nullptr;
        if (!panel) throw engine::ScriptError("maker: this scene has no pose-set maker");
        // Turns Apply's complaints into script errors with a "maker: " prefix. Other exception
        // types pass through unchanged.
        try {
            panel->Apply(value_);
        } catch (const std::invalid_argument& e) {
            throw engine::ScriptError(std::string("maker: ") + e.what());
        }
        return true;
    }

  private:
    nlohmann::json value_;
};

}  // namespace

void RegisterAnimationMaker() {
    engine::RegisterEngineLoaders();
    engine::SceneManager::RegisterScene("AnimationMaker", BuildScene);
    engine::ScriptRunner::RegisterStep(
        "maker", [](const nlohmann::json& value) -> std::unique_ptr<engine::ScriptStep> {
            // Checks the shape when the step is created, so a value that is no object fails before
            // any tick. Keys and names wait for Apply, which needs the panel's lists.
            if (!value.is_object())
                throw engine::ScriptError(
                    "\"maker\" expects an object such as {\"clip\": \"PoseHeadStart\", \"do\": "
                    "\"play\"}");
            return std::make_unique<MakerStep>(value);
        });
}

}  // namespace tiko::dev
