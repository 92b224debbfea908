#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "src/content/ClipCatalogue.h"
#include "src/content/Content.h"
#include "src/content/ContentShaders.h"
#include "src/content/PartMesh.h"
#include "src/content/RigLayout.h"
#include "src/content/RigidBinding.h"
#include "src/shared/Layers.h"

namespace tiko::content {

using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;
using L = RigLayout;

namespace {

constexpr BodyPartInfo kParts[kBodyPartCount] = {
    {"Head", "HeadCollider", "HeadPoseCollider", kHeadJointPath, Layers::kHead, Layers::kHeadTap,
     true},
    {"Body", "BodyCollider", "BodyPoseCollider", "RIG/BIND/spine1_JNT", Layers::kBody,
     Layers::kBodyTap, true},
    {"ArmL", "ArmLCollider", "ArmLPoseCollider",
     "RIG/BIND/spine1_JNT/spine2_JNT/spine3_JNT/shoulderL_JNT", Layers::kArmL, Layers::kArmLTap,
     false},
    {"ArmR", "ArmRCollider", "ArmRPoseCollider",
     "RIG/BIND/spine1_JNT/spine2_JNT/spine3_JNT/shoulderR_JNT", Layers::kArmR, Layers::kArmRTap,
     false},
    {"LegL", "LegLCollider", "LegLPoseCollider", "RIG/BIND/hipL_JNT", Layers::kLegL,
     Layers::kLegsTap, false},
    {"LegR", "LegRCollider", "LegRPoseCollider", "RIG/BIND/hipR_JNT", Layers::kLegR,
     Layers::kLegsTap, false},
};

constexpr int kPaintTextureSize = 256;

// How far the tap target and the pose catcher reach beyond each part's surface. The catcher
// keeps a tap just off the zoomed part from counting as empty space; its reach is about the
// same few millimetres of screen in each part's zoom, and stays well short of the finger's
// width that a child leaves between the part and a tap meant for the background.
struct Margins {
    float tap, catcher;
};
constexpr Margins kMargins[kBodyPartCount] = {
    {0.003f, 0.008f},  // head
    {0.003f, 0.007f},  // body
    {0.002f, 0.005f},  // left arm
    {0.002f, 0.005f},  // right arm
    {0.002f, 0.004f},  // left leg
    {0.002f, 0.004f},  // right leg
};

Transform* Joint(const char* name, Transform* parent, const Vector3& position, float restZ = 0) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(position);
    if (restZ != 0) g->transform()->SetLocalEulerAngles({0, 0, restZ});
    return g->transform();
}

// RIG/BIND and the joints below it, under a rig root.
void BuildJoints(Transform* root) {
    Transform* rig = Joint("RIG", root, {0, 0, 0});
    Transform* bind = Joint("BIND", rig, {0, 0, 0});
    Transform* spine1 = Joint("spine1_JNT", bind, L::kSpine1);
    Transform* spine2 = Joint("spine2_JNT", spine1, L::kSpine2);
    Transform* spine3 = Joint("spine3_JNT", spine2, L::kSpine3);
    Joint("head_JNT", spine3, L::kHead);
    // The character's left is its -x (it faces +z); a negative turn about z swings a hanging
    // limb outwards on that side.
    Joint("elbowL_JNT", Joint("shoulderL_JNT", spine3, L::kShoulderL, -L::kArmSplay), L::kElbow);
    Joint("elbowR_JNT", Joint("shoulderR_JNT", spine3, L::kShoulderR, L::kArmSplay), L::kElbow);
    Joint("kneeL_JNT", Joint("hipL_JNT", bind, L::kHipL, -L::kLegSplay), L::kKnee);
    Joint("kneeR_JNT", Joint("hipR_JNT", bind, L::kHipR, L::kLegSplay), L::kKnee);
}

struct Detail {
    int headSegments, headRings, bodySegments, bodyRings, limbSegments, limbRings;
};
constexpr Detail kFull{48, 32, 40, 28, 28, 22};
constexpr Detail kLow{22, 14, 18, 12, 12, 10};

// Each mesh in its joint's space.
std::shared_ptr<Mesh> MakePartMesh(BodyPart part, const Detail& d, const std::string& name) {
    switch (part) {
        case BodyPart::Head:
            return PartMesh::Lathe(
                name, PartMesh::Ellipsoid(L::kHeadCentreY, L::kHeadHalfHeight, d.headRings),
                d.headSegments, {L::kHeadHalfWidth, L::kHeadFront, L::kHeadBack});
        case BodyPart::Body:
            return PartMesh::Lathe(name,
                                   PartMesh::Pear(L::kBodyBottom, L::kBodyTop, L::kBodyBottomWeight,
                                                  L::kBodyTopWeight, d.bodyRings),
                                   d.bodySegments, {1.0f, L::kBodyFront, L::kBodyBack});
        case BodyPart::ArmL:
        case BodyPart::ArmR:
            return PartMesh::Lathe(name,
                                   PartMesh::Capsule(L::kArmBottom, L::kArmTop, L::kArmBottomRadius,
                                                     L::kArmTopRadius, d.limbRings),
                                   d.limbSegments, {});
        case BodyPart::LegL:
        case BodyPart::LegR:
            return PartMesh::Lathe(
                name,
                PartMesh::Leg(L::kLegBottom, L::kLegTop, L::kLegRadius, L::kLegTopRadius,
                              L::kFootRadius, L::kFootHeight, L::kFootForward, d.limbRings),
                d.limbSegments, {});
    }
    return nullptr;
}

std::shared_ptr<engine::Texture2D> EmptyStampSurface() {
    auto t = engine::Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, false);
    t->Fill(engine::Color32(0, 0, 0, 0));
    t->Apply(false);
    return t;
}

GameObject* MakePartObject(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                           int layer) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(layer);
    g->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto material = engine::Material::New("Custom/CharacterShader");
    material->name = name;
    material->SetTexture("_MainTex", NewPaintTexture());
    material->SetTexture("_Current", EmptyStampSurface());
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    g->AddComponent<engine::MeshCollider>()->SetSharedMesh(std::move(mesh));
    return g;
}

engine::Animation* AddBodyAnimation(GameObject* root, const BuildOptions& options) {
    auto* animation = root->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    if (options.loadClips)
        for (const auto& name : ClipCatalogue::BodyClips()) animation->AddClipFromResources(name);
    return animation;
}

}  // namespace

const BodyPartInfo& Info(BodyPart part) {
    return kParts[static_cast<int>(part)];
}
std::span<const BodyPartInfo, kBodyPartCount> BodyParts() {
    return kParts;
}

void RegisterShaders() {
    RegisterContentShaders();
}

std::shared_ptr<engine::Texture2D> NewPaintTexture() {
    auto t = engine::Texture2D::Create(kPaintTextureSize, kPaintTextureSize,
                                       engine::TextureFormat::RGBA32, false);
    t->Fill(engine::Color32(255, 255, 255, 255));
    // Rows are bands around the part: clamp so the top and bottom rows do not bleed into each
    // other; along u the seam at the back wraps.
    t->SetWrapMode(engine::TextureWrapMode::Clamp);
    t->Apply(false);
    return t;
}

CharacterRig BuildCharacter(Transform* parent, const BuildOptions& options) {
    RegisterContentShaders();
    CharacterRig rig;
    rig.root = GameObject::Create("friends_rig", parent);
    BuildJoints(rig.root->transform());
    rig.headJoint = rig.root->transform()->Find(kHeadJointPath);
    for (int i = 0; i < kBodyPartCount; ++i) {
        auto part = static_cast<BodyPart>(i);
        const BodyPartInfo& info = Info(part);
        Transform* joint = rig.root->transform()->Find(info.jointPath);
        auto mesh = MakePartMesh(part, kFull, info.name);
        GameObject* g = MakePartObject(info.name, joint, mesh, info.meshLayer);
        rig.parts[i] = g;

        // The tap target takes the part's own shape, a finger's edge larger: a box round a
        // round head would take taps on the wall beside it, and one round the body the tops of
        // the arms.
        GameObject* tap = GameObject::Create(info.colliderName, g->transform());
        tap->SetTag("BodyColliders");
        tap->SetLayer(info.tapLayer);
        tap->AddComponent<engine::MeshCollider>()->SetSharedMesh(
            PartMesh::Inflated(*mesh, info.colliderName, kMargins[i].tap));
        rig.tapColliders[i] = tap;
    }
    rig.animation = AddBodyAnimation(rig.root, options);
    return rig;
}

std::array<GameObject*, kBodyPartCount> BuildPoseColliders(const CharacterRig& rig) {
    std::array<GameObject*, kBodyPartCount> out{};
    for (int i = 0; i < kBodyPartCount; ++i) {
        const BodyPartInfo& info = kParts[i];
        GameObject* part = rig.parts[i];
        auto* filter = part ? part->GetComponent<engine::MeshFilter>() : nullptr;
        if (!filter || !filter->sharedMesh()) continue;
        GameObject* g = GameObject::Create(info.poseColliderName, part->transform());
        g->SetTag("BodyPart");
        g->SetLayer(info.tapLayer);
        // Inside out, so that a ray through the part meets the tap target in front first and
        // the catcher only behind it; beside the part the catcher's far side is all it meets.
        auto* collider = g->AddComponent<engine::MeshCollider>();
        collider->SetSharedMesh(PartMesh::Inflated(*filter->sharedMesh(), info.poseColliderName,
                                                   kMargins[i].catcher,
                                                   /*insideOut=*/true));
        collider->SetEnabled(false);
        out[i] = g;
    }
    return out;
}

LowCharacterRig BuildLowCharacter(int number, Transform* parent, const BuildOptions& options) {
    RegisterContentShaders();
    LowCharacterRig rig;
    rig.root = GameObject::Create("friends_rig_low_" + std::to_string(number), parent);
    BuildJoints(rig.root->transform());
    rig.headJoint = rig.root->transform()->Find(kHeadJointPath);
    Transform* geo = GameObject::Create("GEO", rig.root->transform())->transform();
    Transform* low = GameObject::Create("LOW", geo)->transform();
    for (int i = 0; i < kBodyPartCount; ++i) {
        auto part = static_cast<BodyPart>(i);
        const BodyPartInfo& info = Info(part);
        std::string name = std::string(info.name) + "_LOW";
        GameObject* g = MakePartObject(name, low, MakePartMesh(part, kLow, name), info.meshLayer);
        // Only the head takes part in ray casts (face parts are fitted to it).
        if (part != BodyPart::Head) g->GetComponent<engine::MeshCollider>()->SetEnabled(false);
        g->AddComponent<RigidBinding>()->rootBone = rig.root->transform()->Find(info.jointPath);
        g->GetComponent<RigidBinding>()->Follow();
        rig.parts[i] = g;
    }
    rig.animation = AddBodyAnimation(rig.root, options);
    return rig;
}

}  // namespace tiko::content
