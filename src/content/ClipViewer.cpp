/*
 * Builds a scene that shows the character in its box and replays one chosen clip on whichever
 * object that clip animates. The clip and camera names wait in two file-level strings, set by the
 * setters or the launch option, and the scene builder reads them when the scene is built, so they
 * must be set before that. The builder picks the camera, assembles box and character, then hands a
 * ClipViewer component its target and, for box clips, a companion. From there the component's
 * Start and Update drive the playback.
 */
#include "src/content/ClipViewer.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/File.h"
#include "src/content/ClipCatalogue.h"
#include "src/content/Content.h"
#include "src/content/PartMesh.h"
#include "src/shared/CameraPoses.h"

namespace tiko::content {

using engine::GameObject;
using engine::Vector3;
using tiko::GameState;

namespace {

// Empty, like "none", leaves the scene standing still with no viewer component.
std::string gClip;
// The default doubles as "nothing chosen": for a menu clip BuildViewer turns it into "Menu", even
// if EditCharacter was asked for by name.
std::string gCamera = "EditCharacter";

struct CameraPose {
    Vector3 position, euler;
};
// The editor's camera for each zoom state, by the state's name.
const std::map<std::string, CameraPose>& CameraPoses() {
    // The keys are what GameStateName returns, plus two names of the viewer's own. BuildViewer
    // falls back on the key "EditCharacter", so that one has to exist.
    static const std::map<std::string, CameraPose> poses = [] {
        std::map<std::string, CameraPose> p;
        for (GameState s :
             {GameState::EditCharacter, GameState::ZoomedInHead, GameState::ZoomedInBody,
              GameState::ZoomedInLegs, GameState::ZoomedInLeftArm, GameState::ZoomedInRightArm}) {
            const tiko::CameraPoses::Pose pose = tiko::CameraPoses::For(s);
            p[GameStateName(s)] = {pose.position, pose.euler};
        }
        const tiko::CameraPoses::Pose tall = tiko::CameraPoses::kWholeCharacterTall;
        p["EditCharacterTall"] = {tall.position, tall.euler};
        p["Menu"] = {{0, 0.3f, -1.25f}, {0, 0, 0}};
        return p;
    }();
    return poses;
}

// Returns null when the picture can't be read or decoded, and the caller then keeps the material
// as it was. A missing file is passed over silently, while other read problems are logged.
std::shared_ptr<engine::Texture2D> LoadResourcePng(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    engine::File::Problem problem;
    if (!engine::File::ReadAllBytes(engine::Application::dataPath + "/Resources/" + path + ".png",
                                    bytes, &error, engine::File::kMaxMediaBytes, &problem)) {
        if (problem != engine::File::Problem::Missing)
            engine::Log::Error("Couldn't read a picture: " + error);
        return nullptr;
    }
    auto texture = engine::Texture2D::Create(2, 2);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names)
        if (n == name) return true;
    return false;
}

void BuildViewer() {
    std::string clip = gClip;
    std::string cameraName = gCamera;
    // "PoseHeadStart@ZoomedInHead" picks the camera along with the clip.
    if (auto at = clip.find('@'); at != std::string::npos) {
        // The camera name is taken before the clip is cut, as the cut drops it. In
        // "PoseHeadStart@ZoomedInHead" the sign is at index 13, so the camera is the text from 14
        // on and the clip the first 13 characters. "@ZoomedInHead" alone gives an empty clip: a
        // still view through that camera.
        cameraName = clip.substr(at + 1);
        clip = clip.substr(0, at);
    }
    const bool menuClip = Contains(ClipCatalogue::MenuClips(), clip);
    if (menuClip && cameraName == "EditCharacter") cameraName = "Menu";
    auto pose = CameraPoses().find(cameraName);
    if (pose == CameraPoses().end()) {
        engine::Log::Warning("ClipViewer: no camera " + cameraName + ", using EditCharacter");
        pose = CameraPoses().find("EditCharacter");
    }

    // The menu's camera clips move a pivot above the camera.
    GameObject* pivot = GameObject::Create("CameraPivot");
    GameObject* cameraObject = GameObject::Create("Main Camera", pivot->transform());
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(40);
    camera->SetNearClipPlane(0.05f);
    camera->SetFarClipPlane(20);
    camera->SetBackgroundColor(engine::Color(0.98f, 0.93f, 0.84f, 1));
    // The pose is set on the camera, not the pivot, so a clip that moves the pivot carries the
    // camera along with this offset kept.
    cameraObject->transform()->SetLocalPosition(pose->second.position);
    cameraObject->transform()->SetLocalEulerAngles(pose->second.euler);

    BoxSet box = BuildBox(nullptr);
    // A pattern and its colours, as the editor would show them.
    if (auto pattern = LoadResourcePng("Textures/BoxPatterns/Pattern_8"))
        box.boxInside->SetTexture("_MainTex", pattern);
    box.dishMaterial->SetColor("_LightColor", engine::Color(254 / 255.0f, 169 / 255.0f, 0, 1));
    box.boxOutsideColour->SetColor("_LightColor",
                                   engine::Color(94 / 255.0f, 189 / 255.0f, 198 / 255.0f, 1));

    GameObject* character = GameObject::Create("Character", box.characterMount);
    character->transform()->SetLocalEulerAngles({0, 180.1f, 0});
    CharacterRig rig = BuildCharacter(character->transform());
    // The returned array isn't needed: the colliders stay in the scene as children of the body
    // parts.
    BuildPoseColliders(rig);
    // The box starts open, as it is while the character is on screen.
    if (auto* door = box.box->transform()->Find("door")) door->SetLocalEulerAngles({-90, 0, 0});

    if (clip.empty() || clip == "none") return;
    // The fields are filled in after the component is added, so this relies on Start running only
    // once the builder is done.
    auto* viewer = pivot->AddComponent<ClipViewer>();
    viewer->clipName = clip;
    if (Contains(ClipCatalogue::BoxClips(), clip)) {
        viewer->target = box.animation;
        viewer->companion = rig.animation;
        // "Box_Intro_Namaste" becomes "Intro_Namaste", which the rig has loaded through BodyClips.
        viewer->companionClip = clip.substr(4);
    } else if (clip == "cameraStartSlideDown" || clip == "cameraStartIdle") {
        // The two camera clips are also in MenuClips, so they have to be tested before the general
        // menu branch, which would put them on the card.
        auto* animation = pivot->AddComponent<engine::Animation>();
        animation->playAutomatically = false;
        animation->AddClipFromResources(clip);
        viewer->target = animation;
    } else if (menuClip) {
        // GUI clips scale their object: a card in front of the camera stands in for it.
        GameObject* card = GameObject::Create("StandIn", pivot->transform());
        // At the height of the "Menu" camera and 0.35 in front of it (-0.9 against -1.25), beyond
        // the near plane at 0.05.
        card->transform()->SetLocalPosition({0, 0.3f, -0.9f});
        auto mesh = std::make_shared<engine::Mesh>("StandIn");
        // The corner at -0.08 and edges of 0.16 centre the card on its own origin, so scaling it
        // keeps it in place.
        PartMesh::AppendPanel(*mesh, {-0.08f, -0.08f, 0}, {0.16f, 0, 0}, {0, 0.16f, 0}, 1, 1, 1.0f);
        card->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto material = engine::Material::New("Custom/BoxOutsideShader");
        material->SetColor("_LightColor", engine::Color(0.3f, 0.75f, 0.35f, 1));
        card->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        auto* animation = card->AddComponent<engine::Animation>();
        animation->playAutomatically = false;
        animation->AddClipFromResources(clip);
        viewer->target = animation;
    } else {
        // Unknown names end up here as well; PlayOnce reports them when Play fails.
        viewer->target = rig.animation;
    }
}

}  // namespace

void SetViewerClip(std::string clip) {
    gClip = std::move(clip);
}
void SetViewerCamera(std::string state) {
    gCamera = std::move(state);
}

void RegisterClipViewer() {
    // A second call would otherwise add the start hook again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::SceneManager::RegisterScene("ClipViewer", BuildViewer);
    engine::Runtime::AddStartHook([](const engine::LaunchOptions& options, std::string&) {
        // Without the option, a clip set earlier through SetViewerClip is kept.
        if (options.clip) SetViewerClip(*options.clip);
        return true;
    });
}

void ClipViewer::Start() {
    PlayOnce();
}

void ClipViewer::PlayOnce() {
    if (!target) return;
    if (!target->Play(clipName)) {
        engine::Log::Error("ClipViewer: no clip " + clipName);
        // Dropping the target makes Update return at once, so a missing clip is reported once and
        // not on every frame.
        target.reset();
        return;
    }
    target->Rewind(clipName);
    if (companion && !companionClip.empty()) {
        // The result is not checked: the target alone decides when a run is over, and the box clip
        // goes on without its companion.
        companion->Play(companionClip);
        companion->Rewind(companionClip);
    }
    // A negative value means that the rest has not begun; Update relies on it to load the full
    // rest when the clip stops.
    restLeft_ = -1;
}

void ClipViewer::Update() {
    if (!target) return;
    if (target->IsPlaying(clipName)) return;
    // With a rest of 0.6 and frames of 0.25 the count goes 0.35, 0.1, -0.15, and the third frame
    // starts the next run. PlayOnce then sets -1 again, so the leftover is never carried into the
    // next rest.
    if (restLeft_ < 0) restLeft_ = rest;
    restLeft_ -= engine::Time::deltaTime;
    if (restLeft_ <= 0) PlayOnce();
}

}  // namespace tiko::content
