#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "src/content/ClipCatalogue.h"
#include "src/content/Content.h"
#include "src/shared/CameraPoses.h"
#include "src/shared/Layers.h"
#include "tests/support/CleanEngine.h"

using namespace engine;
using namespace tiko::content;

namespace {

std::string ClipFile(const std::string& name) {
    return std::string(TIKO_SOURCE_DIR) + "/assets/animations/" + name + ".anim.json";
}

// The editor's set: the box, the character on its dish turned to face the camera, the pose
// colliders; clips are read from the source folder.
class ContentTest : public ::testing::Test {
  private:
    tiko::test::CleanEngine engine_;

  protected:
    void SetUp() override {
        Screen::SetSize(1920, 1080);
        box = BuildBox(nullptr, {false});
        character = GameObject::Create("Character", box.characterMount);
        character->transform()->SetLocalEulerAngles({0, 180.1f, 0});
        rig = BuildCharacter(character->transform(), {false});
        poseColliders = BuildPoseColliders(rig);
    }
    // Poses the rig as the clip leaves it at `time` (its end when negative).
    void PoseAt(const std::string& name, float time = -1) {
        auto clip = AnimationClip::LoadFile(ClipFile(name));
        ASSERT_TRUE(clip) << name;
        rig.animation->AddClip(clip, name);
        ASSERT_TRUE(rig.animation->Play(name));
        rig.animation->GetState(name)->time = time < 0 ? clip->length : time;
        rig.animation->Sample();
    }

    Camera* MakeCamera(const Vector3& position, const Vector3& euler) {
        GameObject* g = GameObject::Create("Main Camera");
        g->SetTag("MainCamera");
        auto* camera = g->AddComponent<Camera>();
        camera->SetFieldOfView(40);
        camera->SetNearClipPlane(0.05f);
        g->transform()->SetPosition(position);
        g->transform()->SetEulerAngles(euler);
        return camera;
    }

    std::vector<std::string>& errors = engine_.errors();
    BoxSet box;
    GameObject* character = nullptr;
    CharacterRig rig;
    std::array<GameObject*, kBodyPartCount> poseColliders{};
};

// The camera of each zoom state looks at its body part, held in that state's pose.
struct ZoomCase {
    tiko::GameState state;
    const char* pose;  // the clip whose end pose the zoom holds
    int mask;
    std::set<std::string> parts;
    Vector3 aim{0, 0, 0};  // where the part stands from the middle of the picture, at the character
};

namespace Layers = tiko::Layers;
const ZoomCase kZooms[] = {
    {tiko::GameState::ZoomedInHead, "PoseHeadStart", Layers::Mask(Layers::kHead), {"Head"}},
    {tiko::GameState::ZoomedInBody, "PoseChestStart", Layers::Mask(Layers::kBody), {"Body"}},
    // The middle of the picture falls between the two legs.
    {tiko::GameState::ZoomedInLegs,
     "PoseLegsLoop",
     Layers::Mask(Layers::kLegL) | Layers::Mask(Layers::kLegR),
     {"LegL", "LegR"},
     {0.022f, 0, 0}},
    // The arm held out in front stands in the middle of what the tool paper leaves free.
    {tiko::GameState::ZoomedInLeftArm,
     "PoseLeftArmStart",
     Layers::Mask(Layers::kArmL),
     {"ArmL"},
     {0.03f, 0.06f, 0}},
    {tiko::GameState::ZoomedInRightArm,
     "PoseRightArmStart",
     Layers::Mask(Layers::kArmR),
     {"ArmR"},
     {-0.03f, 0.06f, 0}},
};

TEST_F(ContentTest, EachZoomCameraLooksThroughItsScreenCentreAtItsBodyPart) {
    for (const ZoomCase& z : kZooms) {
        SCOPED_TRACE(tiko::GameStateName(z.state));
        PoseAt(z.pose);
        const tiko::CameraPoses::Pose pose = tiko::CameraPoses::For(z.state);
        Camera* camera = MakeCamera(pose.position, pose.euler);
        Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
        if (z.aim != Vector3(0, 0, 0)) {
            const Vector3 at = ray.GetPoint(-pose.position.z) + z.aim;
            ray = Ray(ray.origin, glm::normalize(at - ray.origin));
        }
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, 10, z.mask));
        EXPECT_TRUE(z.parts.count(hit.collider->gameObject()->name()))
            << hit.collider->gameObject()->name();
        // Nothing of the character stands between the camera and that part, except the part's
        // own tap target.
        RaycastHit first;
        ASSERT_TRUE(Physics::Raycast(ray, first, 10, Layers::kBodyPartMask));
        EXPECT_TRUE(z.parts.count(first.collider->gameObject()->name()))
            << first.collider->gameObject()->name();
        // The freeze held while painting is the same pose, so the part stays under the finger.
        std::string region = std::string(z.pose).substr(4, std::string(z.pose).find("Start") - 4);
        if (region == "LegsLoop") region = "Legs";
        PoseAt("Pose" + region + "Freeze");
        RaycastHit frozen;
        ASSERT_TRUE(Physics::Raycast(ray, frozen, 10, z.mask));
        EXPECT_NEAR(frozen.distance, hit.distance, 0.004f);
        camera->gameObject()->SetActive(false);
    }
}

TEST_F(ContentTest, WholeCharacterCameraSeesTheWholeCharacterInsideTheBox) {
    Camera* camera = MakeCamera(tiko::CameraPoses::kWholeCharacter.position,
                                tiko::CameraPoses::kWholeCharacter.euler);
    for (GameObject* part : rig.parts) {
        Bounds b = part->GetComponent<MeshRenderer>()->bounds();
        for (Vector3 corner : {b.min(), b.max()}) {
            Vector3 v = camera->WorldToViewportPoint(corner);
            EXPECT_GT(v.y, 0.04f) << part->name();
            EXPECT_LT(v.y, 0.96f) << part->name();
        }
    }
    // Every ray through the picture ends on the inside of the box: no edge of it shows.
    MeshCollider* inside = box.box->AddComponent<MeshCollider>();
    inside->SetSharedMesh(box.box->GetComponent<MeshFilter>()->sharedMesh());
    for (float x : {0.0f, 1.0f})
        for (float y : {0.0f, 1.0f}) {
            RaycastHit hit;
            EXPECT_TRUE(inside->Raycast(camera->ViewportPointToRay({x, y, 0}), hit, 10))
                << x << "," << y;
        }
}

TEST_F(ContentTest, FaceBandLiesOnTheFrontOfTheHead) {
    // Straight at the face from in front, across the band's whole height.
    for (float y = 0.31f; y <= 0.4601f; y += 0.01f)
        for (float x : {-0.025f, 0.0f, 0.025f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray({x, y, -1}, {0, 0, 1}), hit, 2, 2048))
                << x << "," << y;
            EXPECT_EQ(hit.collider->gameObject()->name(), "Head");
            EXPECT_LT(hit.normal.z, -0.25f) << "faces the camera at " << x << "," << y;
            // On the front: the first channel's u is near the middle, away from the seam.
            EXPECT_NEAR(hit.textureCoord.x, 0.5f, 0.2f);
        }
    // The head ends just beyond the band, so the band is all face.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0.50f, -1}, {0, 0, 1}), hit, 2, 2048));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0.28f, -1}, {0, 0, 1}), hit, 2, 2048));
}

TEST_F(ContentTest, PresetFacePartPositionsSitOnTheHeadsFront) {
    // Positions of placed face parts relative to the head joint, and the corners of their range.
    const Vector3 positions[] = {
        {0.03720068f, 0.03491111f, 0.05685641f},
        {-0.03385935f, 0.03559117f, 0.05813959f},
        {0.001367479f, 0.02785383f, 0.06154121f},
        {-0.03398502f, 0.0594327f, 0.05809546f},
        {0.03770858f, 0.06117494f, 0.05650996f},
        {-0.0002294696f, 0.01064899f, 0.06343157f},
        {-0.0001030634f, 0.01160922f, 0.06310811f},
        {-0.04437211f, 0.0345f, 0.055f},
        {0.04750518f, 0.0345f, 0.055f},
        {0.0f, -0.01074434f, 0.06f},
        {0.0f, 0.06887795f, 0.058f},
    };
    for (const Vector3& p : positions) {
        Vector3 world = rig.headJoint->TransformPoint(p);
        // As a face part is fitted: from 0.2 in front of it, along the world's forward axis.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(world - Vector3(0, 0, 0.2f), {0, 0, 1}), hit, 1, 2048))
            << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR(hit.distance, 0.2f, 0.015f) << p.x << "," << p.y << "," << p.z;
        EXPECT_GE(hit.point.y, 0.31f);
        EXPECT_LE(hit.point.y, 0.46f);
    }
}

TEST_F(ContentTest, SecondChannelRowsAreBandsAroundEachPart) {
    // From the front and from the back at the same height along the part's own axis, a ray
    // finds the same paint-texture row; rows grow upwards; the first channel's seam is at the
    // back and its u grows to the viewer's right on the front.
    for (int i = 0; i < kBodyPartCount; ++i) {
        GameObject* part = rig.parts[i];
        SCOPED_TRACE(part->name());
        const Bounds local = part->GetComponent<MeshFilter>()->sharedMesh()->bounds();
        Transform* t = part->transform();
        const int mask = 1 << part->layer();
        int previousRow = -1;
        for (float f = 0.15f; f <= 0.86f; f += 0.1f) {
            float y = local.min().y + local.size().y * f;
            RaycastHit front, back;
            Vector3 c(local.center.x, y, local.center.z);
            ASSERT_TRUE(Physics::Raycast(
                Ray(t->TransformPoint(c + Vector3(0, 0, 1)), t->TransformDirection({0, 0, -1})),
                front, 3, mask));
            ASSERT_TRUE(Physics::Raycast(
                Ray(t->TransformPoint(c + Vector3(0, 0, -1)), t->TransformDirection({0, 0, 1})),
                back, 3, mask));
            int frontRow = static_cast<int>(front.textureCoord2.y * 256);
            int backRow = static_cast<int>(back.textureCoord2.y * 256);
            EXPECT_NEAR(frontRow, backRow, 1) << "at " << f;
            EXPECT_GT(frontRow, previousRow);
            previousRow = frontRow;
            EXPECT_NEAR(front.textureCoord.x, 0.5f, 0.02f);
            EXPECT_TRUE(back.textureCoord.x < 0.02f || back.textureCoord.x > 0.98f)
                << back.textureCoord.x;
        }
        // Seen from the front (the camera's side), u grows to the right on screen.
        float y = local.center.y;
        RaycastHit left, right;
        Vector3 c(local.center.x, y, local.center.z);
        Vector3 toViewer = t->TransformDirection({0, 0, 1});
        Vector3 screenRight =
            Vec3::Normalize(Vec3::Cross(t->TransformDirection({0, 1, 0}), -toViewer));
        Vector3 origin = t->TransformPoint(c) + toViewer;
        float step = local.extents.x * 0.4f;
        ASSERT_TRUE(Physics::Raycast(Ray(origin - screenRight * step, -toViewer), left, 3, mask));
        ASSERT_TRUE(Physics::Raycast(Ray(origin + screenRight * step, -toViewer), right, 3, mask));
        EXPECT_LT(left.textureCoord.x, right.textureCoord.x);
    }
}

TEST_F(ContentTest, BodyPartsCarryTheirSurfacesLayersAndTargets) {
    const char* names[] = {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"};
    const int layers[] = {11, 10, 8, 9, 12, 13};
    const char* taps[] = {"HeadCollider", "BodyCollider", "ArmLCollider",
                          "ArmRCollider", "LegLCollider", "LegRCollider"};
    const int tapLayers[] = {25, 26, 27, 28, 29, 29};
    for (int i = 0; i < kBodyPartCount; ++i) {
        GameObject* part = GameObject::Find(names[i]);
        ASSERT_TRUE(part) << names[i];
        EXPECT_EQ(part->layer(), layers[i]);
        auto* renderer = part->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer);
        auto material = renderer->sharedMaterial();
        EXPECT_EQ(material->shader(), Shader::Find("Custom/CharacterShader"));
        auto paint = material->GetTexture<Texture2D>("_MainTex");
        ASSERT_TRUE(paint);
        EXPECT_EQ(paint->width(), 256);
        EXPECT_EQ(paint->height(), 256);
        EXPECT_TRUE(paint->isReadable());
        for (const Color32& c : paint->GetPixels32())
            ASSERT_TRUE(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255);
        // Each part paints on its own texture.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(paint,
                      rig.parts[j]->GetComponent<MeshRenderer>()->sharedMaterial()->GetTexture(
                          "_MainTex"));
        auto stamps = material->GetTexture<Texture2D>("_Current");
        ASSERT_TRUE(stamps);
        EXPECT_EQ(stamps->GetPixel(0, 0).a, 0.0f);
        auto* collider = part->GetComponent<MeshCollider>();
        ASSERT_TRUE(collider);
        EXPECT_EQ(collider->sharedMesh(), part->GetComponent<MeshFilter>()->sharedMesh());
        EXPECT_FALSE(collider->sharedMesh()->uv2().empty());

        GameObject* tap = GameObject::Find(taps[i]);
        ASSERT_TRUE(tap) << taps[i];
        EXPECT_EQ(tap->tag(), "BodyColliders");
        EXPECT_EQ(tap->layer(), tapLayers[i]);
        EXPECT_EQ(tap->transform()->parent(), part->transform());
        EXPECT_TRUE(tap->GetComponent<Collider>());

        EXPECT_EQ(poseColliders[i]->tag(), "BodyPart");
        EXPECT_EQ(poseColliders[i]->layer(), tapLayers[i]);
        EXPECT_FALSE(poseColliders[i]->GetComponent<Collider>()->enabled());
        EXPECT_EQ(poseColliders[i]->transform()->parent(), part->transform());
    }
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("BodyPart").size(), 6u);
    ASSERT_TRUE(rig.root->transform()->Find(kHeadJointPath));
    EXPECT_EQ(GameObject::Find("Head")->transform()->parent(), rig.headJoint);
}

TEST_F(ContentTest, PoseCollidersCatchTapsBesideTheZoomedPartButNotOnIt) {
    for (GameObject* g : poseColliders) g->GetComponent<Collider>()->SetEnabled(true);
    PoseAt("PoseHeadStart");
    const int tapLayers = Layers::kTapMask;
    RaycastHit hit;
    // Through the face: the head's tap target comes first.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0.38f, -1}, {0, 0, 1}), hit, 3, tapLayers));
    EXPECT_EQ(hit.collider->gameObject()->name(), "HeadCollider");
    // Just beside the head, outside its tap target: the catcher behind it.
    const Vector3 side = GameObject::Find("Head")->GetComponent<MeshRenderer>()->bounds().max();
    ASSERT_TRUE(Physics::Raycast(Ray({side.x + 0.006f, 0.385f, -1}, {0, 0, 1}), hit, 3, tapLayers));
    EXPECT_EQ(hit.collider->gameObject()->name(), "HeadPoseCollider");
    EXPECT_GT(hit.point.z, 0.0f) << "the catcher is met behind the head";
    // A finger's width beside it is the wall.
    EXPECT_FALSE(Physics::Raycast(Ray({side.x + 0.025f, 0.385f, -1}, {0, 0, 1}), hit, 3, tapLayers))
        << hit.collider->gameObject()->name();
    // Well above the head, still inside a phone's head zoom, is empty space to tap.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0.53f, -1}, {0, 0, 1}), hit, 3, tapLayers))
        << hit.collider->gameObject()->name() << " at " << hit.point.y;
}

TEST_F(ContentTest, BoxHasItsNamedMaterialsAndDish) {
    std::set<std::string> names;
    for (auto* r : box.box->GetComponentsInChildren<MeshRenderer>(true))
        for (const auto& m : r->sharedMaterials()) names.insert(m->name);
    for (const char* want : {"boxInside", "boxOutsideColour", "boxOutsideWhite", "doorLogo"})
        EXPECT_TRUE(names.count(want)) << want;
    EXPECT_EQ(box.boxInside->shader(), Shader::Find("Custom/BoxShader"));
    EXPECT_TRUE(Shader::Find("Custom/BoxScrollShader"));
    GameObject* dish = GameObject::Find("cylinder");
    ASSERT_TRUE(dish);
    EXPECT_TRUE(dish->GetComponent<MeshRenderer>()->sharedMaterial()->HasProperty("_LightColor"));
    EXPECT_EQ(GameObject::Find("root_box"), box.root);
    // Taking the shaders off hides the outside without touching the inside.
    box.boxOutsideColour->SetShader(nullptr);
    EXPECT_TRUE(box.boxInside->shader());
}

TEST_F(ContentTest, EveryClipLoadsWithALengthAndAnimatesOnlyWhatExists) {
    GameObject* lowParent = GameObject::Create("Shelf");
    LowCharacterRig low = BuildLowCharacter(1, lowParent->transform(), {false});
    std::vector<std::string> all = ClipCatalogue::AllClips();
    // Every clip file is one the game plays (a renamed clip leaves its old file behind), and the
    // box plays "Box_" + the character's arrival or farewell clip, so each has its twin.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TIKO_SOURCE_DIR) + "/assets/animations")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".anim.json";
        if (file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix))
            continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end())
            << file << " is in no catalogue";
    }
    const std::vector<std::string>& body = ClipCatalogue::BodyClips();
    for (const std::string& boxClip : ClipCatalogue::BoxClips()) {
        ASSERT_EQ(boxClip.rfind("Box_", 0), 0u) << boxClip;
        EXPECT_NE(std::find(body.begin(), body.end(), boxClip.substr(4)), body.end())
            << boxClip << " has no body clip";
    }
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        auto clip = AnimationClip::LoadFile(ClipFile(name));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length, 0.0f);
        EXPECT_FALSE(clip->transforms.empty());
        bool body = std::find(ClipCatalogue::BodyClips().begin(), ClipCatalogue::BodyClips().end(),
                              name) != ClipCatalogue::BodyClips().end();
        bool boxClip = name.rfind("Box_", 0) == 0;
        for (const auto& curves : clip->transforms) {
            if (body) {
                EXPECT_TRUE(rig.root->transform()->Find(curves.path)) << curves.path;
                EXPECT_TRUE(low.root->transform()->Find(curves.path)) << curves.path;
            } else if (boxClip) {
                EXPECT_TRUE(box.root->transform()->Find(curves.path)) << curves.path;
            } else {
                EXPECT_EQ(curves.path, "");
            }
        }
    }
    // A box clip runs exactly as long as the character's clip it goes with.
    for (const std::string& name : ClipCatalogue::BoxClips()) {
        auto boxClip = AnimationClip::LoadFile(ClipFile(name));
        auto characterClip = AnimationClip::LoadFile(ClipFile(name.substr(4)));
        ASSERT_TRUE(boxClip && characterClip) << name;
        EXPECT_FLOAT_EQ(boxClip->length, characterClip->length) << name;
        // Long enough for the editor's buttons to come in before the arrival ends.
        EXPECT_GT(boxClip->length, 2.5f) << name;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ContentTest, BodyClipsStartAndEndWhereTheGameExpects) {
    // Idles and reactions stand at rest at both ends, so one can follow another; the zoom idles
    // come back to the zoom pose; the loops close.
    auto poseOf = [&](const std::string& name, float time) {
        PoseAt(name, time);
        std::vector<Quaternion> out;
        for (const char* path : {"RIG/BIND/spine1_JNT", kHeadJointPath,
                                 Info(BodyPart::ArmL).jointPath, Info(BodyPart::ArmR).jointPath,
                                 Info(BodyPart::LegL).jointPath, Info(BodyPart::LegR).jointPath})
            out.push_back(rig.root->transform()->Find(path)->localRotation());
        out.push_back(Quat::Euler(rig.root->transform()->Find("RIG")->localPosition() * 1000.0f));
        return out;
    };
    auto same = [](const std::vector<Quaternion>& a, const std::vector<Quaternion>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (Quat::Angle(a[i], b[i]) > 0.5f) return false;
        return true;
    };
    const auto rest = poseOf("CharacterIdle3Breathing1", 0);
    for (const char* name :
         {"CharacterIdle1Looking", "CharacterIdle9Sneeze1", "PoseReactionApplause",
          "RotateReactionBig2", "Intro_WaveHand", "Ending_SadWave", "PoseHeadStop"}) {
        auto clip = AnimationClip::LoadFile(ClipFile(name));
        EXPECT_TRUE(same(poseOf(name, 0), rest) || std::string(name) == "PoseHeadStop") << name;
        EXPECT_TRUE(same(poseOf(name, clip->length), rest)) << name;
        // Somewhere in between it moves.
        EXPECT_FALSE(same(poseOf(name, clip->length * 0.5f), rest)) << name;
    }
    const auto held = poseOf("PoseHeadStart", 1e6f);
    for (const char* name : {"PoseHeadLoop2", "PoseHeadLoop6", "Standby", "PoseHeadFreeze"}) {
        auto clip = AnimationClip::LoadFile(ClipFile(name));
        EXPECT_TRUE(same(poseOf(name, 0), held)) << name;
        EXPECT_TRUE(same(poseOf(name, clip->length), held)) << name;
    }
    for (const char* name : {"PoseLegsLoop", "Rotate1Loop", "Rotate3Loop", "cameraStartIdle"}) {
        auto clip = AnimationClip::LoadFile(ClipFile(name));
        EXPECT_EQ(clip->wrapMode, WrapMode::Loop) << name;
    }
    auto wave = AnimationClip::LoadFile(ClipFile("CharacterIdle6WaveRHand"));
    EXPECT_EQ(wave->wrapMode, WrapMode::Once);
}

TEST_F(ContentTest, LowRigMeshesFollowTheirJointsAfterTheAnimation) {
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->transform()->SetPosition({1, 0, 0});
    LowCharacterRig low = BuildLowCharacter(2, shelf->transform(), {false});
    EXPECT_EQ(low.root->name(), "friends_rig_low_2");
    Transform* head = low.root->transform()->Find("GEO/LOW/Head_LOW");
    ASSERT_TRUE(head);
    for (const char* part : {"Body", "ArmL", "ArmR", "LegL", "LegR"})
        EXPECT_TRUE(low.root->transform()->Find(std::string("GEO/LOW/") + part + "_LOW")) << part;
    EXPECT_EQ(low.headJoint, low.root->transform()->Find(kHeadJointPath));
    EXPECT_TRUE(head->GetComponent<MeshCollider>()->enabled());
    EXPECT_EQ(head->gameObject()->layer(), 11);
    EXPECT_LT(Vec3::Distance(head->position(), low.headJoint->position()), 1e-5f);

    auto clip = AnimationClip::LoadFile(ClipFile("CharacterIdle9Sneeze1"));
    ASSERT_TRUE(clip);
    low.animation->AddClip(clip, clip->name);
    ASSERT_TRUE(low.animation->Play(clip->name));
    PlayerLoop::RunFrame(1.2f, 1.2f);
    PlayerLoop::RunFrame(0.05f, 0.05f);
    EXPECT_GT(Quat::Angle(low.headJoint->localRotation(), Quat::identity), 5.0f);
    EXPECT_LT(Vec3::Distance(head->position(), low.headJoint->position()), 1e-5f);
    EXPECT_LT(Quat::Angle(head->rotation(), low.headJoint->rotation()), 0.01f);
}

}  // namespace
