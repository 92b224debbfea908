/*
 * Takes presets out of a shared list and puts their images and face parts on the scene's rigs.
 * Start fills the idle bag, picks the season's list and runs LoadCharacter once per rig;
 * HiddenButtonClicked strips the rigs first and then runs it again. The steps pass state through
 * members instead of arguments: charId must be set before LoadCharacter, and currentChar and
 * character before LoadTextures or LoadFaceParts.
 */
#include "src/menu/LoadCharacter_StartMenu.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "src/animation/Animation3D.h"
#include "src/content/Content.h"
#include "src/menu/StartCharacters.h"
#include "src/paint/FaceStampPaint.h"
#include "src/shared/FacePartKinds.h"

namespace tiko {

using engine::GameObject;

ENGINE_MESSAGE_TABLE(LoadCharacter_StartMenu, engine::Behaviour,
                     {"HiddenButtonClicked", &LoadCharacter_StartMenu::HiddenButtonClicked})

namespace {

// Follows the same "GEO/LOW/<part>_LOW" pattern that PartRenderer builds, so a renamed rig mesh
// must change in both places.
constexpr const char* kHeadMesh = "GEO/LOW/Head_LOW";
constexpr int kFacePartQueue = 3000;
// The shelf's characters are small on screen: their face parts need fewer quads.
constexpr int kShelfMaxQuads = 90;
constexpr int kShelfMinQuads = 36;

// Id 7, part "Head" and kind "_paint" give "Textures/Characters/Char7_Head_paint".
std::string ImagePath(int id, const std::string& part, const char* kind) {
    return "Textures/Characters/Char" + std::to_string(id) + "_" + part + kind;
}

// An empty list gives null, which BuildIdleBag then leaves out.
PoseSet FirstOf(const PoseSetList& list) {
    return list.empty() ? nullptr : list.front();
}

}  // namespace

bool LoadCharacter_StartMenu::IsChristmas(int month, int day) {
    return month == 12 && day >= 24 && day <= 31;
}

void LoadCharacter_StartMenu::Start() {
    // Both lists are static and outlive this component, so they need a reset of their own.
    engine::RegisterStaticReset(&idleAnimations, [] {
        idleAnimations.clear();
        orgIdleAnimations.clear();
    });
    if (StartCharacters::characters->empty()) StartCharacters::Build();
    // Taken before the season's list is chosen and before the first draw, so it can later lie past
    // the end; LoadCharacter brings it back into range.
    showCaseCount = static_cast<int>(StartCharacters::characters->size()) - 1;
    BuildIdleBag();
    ChoosePresetList();
    // LoadCharacter reads the member charId, so the loop has to count with it and not with a
    // local.
    for (charId = 1; charId <= NUM_CHARACTERS; ++charId) LoadCharacter();
}

void LoadCharacter_StartMenu::BuildIdleBag() {
    using A = Animation3D;
    const PoseSet sets[] = {
        FirstOf(A::CharacterIdle1Looking),
        FirstOf(A::CharacterIdle2Scratch),
        A::CharacterIdle4LegScratch,
        A::CharacterIdle5Giggle,
        FirstOf(A::CharacterIdle6WaveRHand),
        A::CharacterIdle7Laugh1,
        A::CharacterIdle9Sneeze1,
        A::CharacterIdle10Singing1,
        A::CharacterIdle11Dangle1,
        FirstOf(A::CharacterIdle12Looking2),
        FirstOf(A::CharacterIdle13Looking3),
        A::CharacterIdle14Tiger,
        A::CharacterIdle15Boxing,
    };
    idleAnimations.clear();
    // Null sets stay out of the bag, so a size below the table's shows that some were absent.
    for (const PoseSet& set : sets)
        if (set) idleAnimations.push_back(set);
    if (idleAnimations.size() != std::size(sets))
        engine::Log::Error("Shelf: the pose-set catalogue is not built; some idles are missing");
    // Copied after the filter, so a refill brings no null sets back.
    orgIdleAnimations = idleAnimations;
}

// On days outside the Christmas range, characters keeps the list it already points to.
void LoadCharacter_StartMenu::ChoosePresetList() {
    const engine::Date today = engine::DateTime::Today();
    if (IsChristmas(today.month, today.day))
        StartCharacters::characters = StartCharacters::christmasCharacters;
}

void LoadCharacter_StartMenu::LoadCharacter() {
    currentChar = GameObject::Find("friends_rig_low_" + std::to_string(charId));
    StartCharacterList& presets = *StartCharacters::characters;
    if (presets.empty()) {
        // Every preset is on the shelf or was shown: the lists start again, in the same season.
        StartCharacters::Build();
        ChoosePresetList();
    }
    // Fetched again because the refill above may have pointed characters at another list than the
    // one presets refers to.
    StartCharacterList& list = *StartCharacters::characters;
    const int count = static_cast<int>(list.size());
    if (secretButtonWasClicked) {
        // The showcase walks down the list; each rig takes the next one and the walk starts
        // again at the end when it has passed the front.
        if (showCaseCount < 0 || showCaseCount >= count) showCaseCount = count - 1;
        // If Start counts 10 presets and draws three of them, 7 are left and showCaseCount is 9.
        // The first click finds 9 out of range, makes it 6 and takes index 6; then 6 presets are
        // left and the count is 5, again the last index.
        randValue = showCaseCount--;
    } else {
        randValue = engine::Random::Range(0, count);
    }
    character = list[static_cast<size_t>(randValue)];
    // Taking the preset out keeps the next rigs from drawing it until the list is refilled.
    list.erase(list.begin() + randValue);
    if (charId >= 1 && charId <= NUM_CHARACTERS)
        dressed[static_cast<size_t>(charId - 1)] = character.id;
    // By now the preset is spent and noted in dressed, even when its rig is missing.
    if (!currentChar) {
        engine::Log::Error("Shelf: there is no rig friends_rig_low_" + std::to_string(charId));
        return;
    }
    for (const content::BodyPartInfo& part : content::BodyParts()) LoadTextures(part.name);
    LoadFaceParts();
}

// Gives null when there is no rig, no such mesh under it or no renderer on the mesh, so callers
// test the result.
engine::Renderer* LoadCharacter_StartMenu::PartRenderer(const std::string& part) const {
    if (!currentChar) return nullptr;
    engine::Transform* mesh = currentChar->transform()->Find("GEO/LOW/" + part + "_LOW");
    return mesh ? mesh->gameObject()->GetComponent<engine::Renderer>() : nullptr;
}

void LoadCharacter_StartMenu::LoadTextures(const std::string& part) {
    partRenderer = PartRenderer(part);
    if (!partRenderer || !partRenderer->sharedMaterial()) return;
    // The images go into the shared material, so whatever else uses that material shows them too.
    engine::Material* material = partRenderer->sharedMaterial().get();
    material->SetTexture("_MainTex", engine::Resources::Load<engine::Texture2D>(
                                         ImagePath(character.id, part, "_paint")));
    material->SetTexture("_Current", engine::Resources::Load<engine::Texture2D>(
                                         ImagePath(character.id, part, "_stamps")));
}

void LoadCharacter_StartMenu::UnloadTextures(const std::string& part) {
    partRenderer = PartRenderer(part);
    if (partRenderer && partRenderer->sharedMaterial()) {
        partRenderer->sharedMaterial()->SetTexture("_MainTex", nullptr);
        partRenderer->sharedMaterial()->SetTexture("_Current", nullptr);
    }
    // Runs after the material has let go of both images, since an asset still referenced doesn't
    // count as unused.
    engine::Resources::UnloadUnusedAssets();
}

void LoadCharacter_StartMenu::LoadFaceParts() {
    if (!currentChar) return;
    engine::Transform* headJoint = currentChar->transform()->Find(content::kHeadJointPath);
    engine::Transform* headMesh = currentChar->transform()->Find(kHeadMesh);
    if (!headJoint || !headMesh) {
        engine::Log::Error("Shelf: rig " + currentChar->name() + " has no head to dress");
        return;
    }
    // One index reads all three lists, so the shortest sets the limit: 5 names, 5 positions and 4
    // flips dress 4 parts.
    const size_t n = std::min(
        {character.partNames.size(), character.partPos.size(), character.partFlipX.size()});
    for (size_t i = 0; i < n; ++i) {
        const std::string& name = character.partNames[i];
        const std::string prefab = "Prefabs/" + name;
        if (!engine::Resources::HasPrefab(prefab)) {
            engine::Log::Error("Shelf: there is no face part " + prefab);
            continue;
        }
        GameObject* part = engine::Resources::Instantiate(prefab);
        if (!part) continue;
        part->SetName(name);
        // Shelf face parts can't be touched (the engine has no rigid bodies to remove).
        for (auto* collider : part->GetComponents<engine::Collider>())
            engine::DestroyImmediate(collider);
        if (auto* renderer = part->GetComponent<engine::Renderer>())
            if (renderer->sharedMaterial())
                renderer->sharedMaterial()->SetRenderQueue(kFacePartQueue);
        auto* tool = part->GetComponent<FaceStampPaint>();
        if (!tool) continue;
        tool->flipX = character.partFlipX[i];
        tool->maxMaxQuads = kShelfMaxQuads;
        tool->minMaxQuads = kShelfMinQuads;
        tool->Setup();
        tool->selectedCamera = engine::Camera::main();
        part->transform()->SetParent(headJoint, true);
        // The preset's positions are relative to the head joint, so the part gets its parent
        // first.
        part->transform()->SetLocalPosition(character.partPos[i]);
        tool->currentCollider = headMesh->gameObject()->GetComponent<engine::Collider>();
        tool->currentLayer = headMesh->gameObject()->layer();
        // Multiplies the tool's own scale, so differences between prefabs remain: 0.5 becomes 0.4
        // at the default faceStampScale.
        tool->decalScale *= faceStampScale;
        tool->meshOffset = 0.001f;
        // The mesh is made only once the collider, layer, scale and offset are set.
        tool->CreateMesh();
    }
}

void LoadCharacter_StartMenu::UnloadFaceParts(const std::string& theTag) {
    for (GameObject* g : GameObject::FindGameObjectsWithTag(theTag)) {
        // Untagged at once, so the animator no longer finds it before it goes.
        g->SetTag("Untagged");
        engine::Destroy(g);
    }
}

void LoadCharacter_StartMenu::HiddenButtonClicked() {
    secretButtonWasClicked = true;
    // The sweep finds parts by tag, not by rig, so it runs before the first rig is dressed; later
    // it could take new parts too.
    for (const FacePartKinds::Kind& kind : FacePartKinds::kAll)
        UnloadFaceParts(std::string(kind.name));
    for (charId = 1; charId <= NUM_CHARACTERS; ++charId) {
        if (StartCharacters::characters->empty()) {
            StartCharacters::Build();
            ChoosePresetList();
        }
        // UnloadTextures looks under currentChar, which would otherwise still be the rig dressed
        // before this one.
        currentChar = GameObject::Find("friends_rig_low_" + std::to_string(charId));
        for (const content::BodyPartInfo& part : content::BodyParts()) UnloadTextures(part.name);
        LoadCharacter();
    }
    // Later LoadCharacter calls draw at random again.
    secretButtonWasClicked = false;
}

}  // namespace tiko
