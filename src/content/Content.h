#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "engine/math/Vector.h"

namespace engine {
class Animation;
class GameObject;
class Material;
class Texture2D;
class Transform;
}  // namespace engine

// The game's 3D content, built by code: the character rig with its six body parts, the
// low-detail start-menu rigs, the box with its dish, and their shaders and clips.
//
// The character faces its local +z; the editor turns the object "Character" by 180 degrees so
// that it faces the camera (world -z). Its feet stand at its local origin. Set in the box (below)
// on the dish, its head joint sits at world height 0.35 and the front of its head (0.31-0.46 high)
// lies 0.057-0.068 in front of the head joint, where the preset face parts go.
namespace tiko::content {

// Index order of the six body parts everywhere below.
enum class BodyPart { Head = 0, Body = 1, ArmL = 2, ArmR = 3, LegL = 4, LegR = 5 };
inline constexpr int kBodyPartCount = 6;

struct BodyPartInfo {
    const char* name;          // "Head": the object name the game finds
    const char* colliderName;  // "HeadCollider": the tap and paint target, tagged "BodyColliders"
    const char* poseColliderName;  // "HeadPoseCollider", tagged "BodyPart"
    const char* jointPath;         // below the rig root
    int meshLayer;      // layer of the body part's mesh collider (Layers::kArmL ... kLegR)
    int tapLayer;       // layer of its tap collider and pose collider (Layers::kHeadTap ...)
    bool largeSurface;  // head and body get the large stamp surface
};
const BodyPartInfo& Info(BodyPart part);
// All six, in index order: the order the saved character and its loaders walk them in.
std::span<const BodyPartInfo, kBodyPartCount> BodyParts();

// Joint paths below a rig's root.
inline constexpr const char* kHeadJointPath = "RIG/BIND/spine1_JNT/spine2_JNT/spine3_JNT/head_JNT";

// What BuildCharacter made.
struct CharacterRig {
    engine::GameObject* root =
        nullptr;  // "friends_rig", carrying the Animation with every body clip
    engine::Animation* animation = nullptr;
    std::array<engine::GameObject*, kBodyPartCount> parts{};         // "Head" ... "LegR"
    std::array<engine::GameObject*, kBodyPartCount> tapColliders{};  // "HeadCollider" ...
    engine::Transform* headJoint = nullptr;
};

struct BuildOptions {
    // Loads every body clip from the resources "Animations/<name>" into the rig's Animation.
    // Tests that have no baked resources add clips themselves.
    bool loadClips = true;
};

// The editor's character under `parent` (the object "Character"): "friends_rig" with the joints
// RIG/BIND/spine1_JNT/spine2_JNT/spine3_JNT/head_JNT, shoulderL_JNT/elbowL_JNT and
// shoulderR_JNT/elbowR_JNT under spine3_JNT, hipL_JNT/kneeL_JNT and hipR_JNT/kneeR_JNT under
// BIND. Each body part ("Head" on head_JNT, "Body" on spine1_JNT, "ArmL"/"ArmR" on the shoulders,
// "LegL"/"LegR" on the hips) hangs rigidly on its joint: a child object with its mesh, renderer,
// a material of "Custom/CharacterShader" (its own 256 x 256 opaque white "_MainTex", an empty
// "_Current" until the editor gives it its stamp surface) and a mesh collider on its layer. Each
// carries as a child its tap collider (a mesh collider of its own shape grown a little, tag
// "BodyColliders", on the tap layer), where the brush component goes. Decals that must follow
// a body part become children of the body-part object.
CharacterRig BuildCharacter(engine::Transform* parent, const BuildOptions& options = {});

// The pose colliders (tagged "BodyPart" on the tap layers, named "HeadPoseCollider",
// "BodyPoseCollider", "ArmLPoseCollider", "ArmRPoseCollider", "LegLPoseCollider",
// "LegRPoseCollider"): catchers in each part's shape, a little larger than its tap target, under
// the part so they follow its pose and turn. A ray meets one only just beside its part (it is
// inside out), so that a tap close beside the zoomed part is not taken for empty space while the
// wall a finger's width away is. Returned in body-part order; all start disabled.
std::array<engine::GameObject*, kBodyPartCount> BuildPoseColliders(const CharacterRig& rig);

// A start-menu rig, "friends_rig_low_<number>", under `parent`: the same joints, the Animation
// with every body clip on the root itself, and low-detail meshes "GEO/LOW/<part>_LOW" that follow
// their joints every frame after the animation (LateUpdate). "GEO/LOW/Head_LOW" has a mesh
// collider on the head's layer (Layers::kHead) for the face parts to be fitted to. Faces local +z:
// turn the root by 180 degrees to face a camera looking along +z.
struct LowCharacterRig {
    engine::GameObject* root = nullptr;
    engine::Animation* animation = nullptr;
    std::array<engine::GameObject*, kBodyPartCount> parts{};  // "Head_LOW" ...
    engine::Transform* headJoint = nullptr;
};
LowCharacterRig BuildLowCharacter(int number, engine::Transform* parent,
                                  const BuildOptions& options = {});

// What BuildBox made.
struct BoxSet {
    engine::GameObject* root = nullptr;  // "root_box", carrying the Animation with the "Box_" clips
    engine::Animation* animation = nullptr;
    engine::GameObject* box = nullptr;  // "box": the inside (material "boxInside",
                                        // "Custom/BoxShader") and, below it, the outside parts
    engine::GameObject* dish =
        nullptr;  // "cylinder", material "dish" ("Custom/DishShader", "_LightColor")
    engine::Transform* characterMount =
        nullptr;  // "CharacterMount": on the dish top, where "Character" goes
    std::shared_ptr<engine::Material> boxInside, boxOutsideColour, boxOutsideWhite, doorLogo,
        dishMaterial;
};

// The open cardboard box on its dish, under `parent` (usually none). The box's materials are those
// of the renderers on "box" and its children, named "boxInside", "boxOutsideColour",
// "boxOutsideWhite" and "doorLogo". The box clips move "slide" (the box with its dish and the
// character) in from the left and out to the right and swing "slide/box/door" open and shut;
// their first frame has the box closed off screen. Inside the box the view is all pattern: from
// every zoom camera the walls fill the picture.
BoxSet BuildBox(engine::Transform* parent, const BuildOptions& options = {});

// Shaders of all the above; the builders call it themselves.
void RegisterShaders();

// A fresh paint texture: 256 x 256, opaque white, readable, no mipmaps (the brush writes rows
// and uploads them without regenerating mipmaps).
std::shared_ptr<engine::Texture2D> NewPaintTexture();

// The scene "ClipViewer": the character in its box under the whole-character camera, playing the
// clip named by SetViewerClip (from the command line's --clip) again and again, or the clip's
// box when it is a "Box_" clip, or a camera or GUI clip on a stand-in. Zoom cameras can be chosen
// with SetViewerCamera ("EditCharacter", "ZoomedInHead", ...) to look at the body parts.
void RegisterClipViewer();
void SetViewerClip(std::string clip);
void SetViewerCamera(std::string state);

}  // namespace tiko::content
