/*
 * Holds what a dragged stamp needs whatever it shows: following the finger, finding the part below
 * it, hanging on that part or floating, and falling away. Drag moves previousPosition and looks
 * for a part, then copies the point to fingerPosition, from which derived classes build their
 * mesh. The part is known by currentCollider and currentLayer, where layer 0 means none. The flags
 * isDragging, isScaling and isRotating are shared with the derived class and decide when a gesture
 * begins and ends.
 */
#include "src/paint/StampPaintBase.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "src/animation/CharacterAnimation.h"
#include "src/paint/PaintTables.h"
#include "src/shared/Game.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(StampPaintBase, Behaviour, {"Drag", &StampPaintBase::DragMessage},
                     {"LongPress", &StampPaintBase::LongPress}, {"Pinch", &StampPaintBase::Pinch},
                     {"Twist", &StampPaintBase::Twist},
                     {"AnimationFinished", &StampPaintBase::AnimationFinished},
                     {"PlayAwayClipDelayed", &StampPaintBase::PlayAwayClipDelayed})

namespace {
constexpr float kAwayClipDelay = 0.2f;
constexpr float kHopHeight = 0.01f, kHopSeconds = 0.15f;
constexpr float kFallDepth = 0.3f, kFallSeconds = 0.4f;
}  // namespace

StampPaintBase::StampPaintBase()
    : layerMaskForState(PaintTables::LayerMaskForState()),
      bodyPartForState(PaintTables::BodyPartForState()) {}

void StampPaintBase::Start() {
    Setup();
}

void StampPaintBase::Setup() {
    selectedCamera = engine::Camera::main();
    if (engine::GameObject* character = engine::GameObject::Find("Character"))
        charAnim = character->GetComponent<CharacterAnimation>();
}

namespace {
// A state missing from the table gives 0, so the sizes below become 0 as well.
float Entry(const std::map<GameState, float>& table) {
    auto it = table.find(Game::gameState);
    return it != table.end() ? it->second : 0.0f;
}
}  // namespace

float StampPaintBase::StartSize() const {
    return Entry(originalScaleForState);
}
// The limits are factors of the start size: a start of 0.2 and a factor of 0.5 give a minimum of
// 0.1.
float StampPaintBase::MinSize() const {
    return StartSize() * Entry(minScaleForState);
}
float StampPaintBase::MaxSize() const {
    return StartSize() * Entry(maxScaleForState);
}

void StampPaintBase::DragStarted(engine::Vector2 position) {
    if (isDragging) return;
    gameObject()->SetLayer(PaintTables::kDecalInAirLayer);
    auto mask = layerMaskForState.find(Game::gameState);
    // A mask of 0 matches no layer, so in a state without an entry the stamp finds no part and
    // stays in the air.
    currentLayerMask = mask != layerMaskForState.end() ? mask->second : 0;
    currentLayer = 0;
    currentCollider.reset();
    fingerPosition = previousPosition = position + engine::Vector2(0, dragOffset);
    BeginGesture();
    isDragging = true;
}

// Freezes the character for the first of several overlapping gestures, so callers must call it
// before they raise their own flag. Without a CharacterAnimation the gesture goes on unfrozen.
void StampPaintBase::BeginGesture() {
    if (isDragging || isRotating || isScaling || !charAnim) return;
    auto region = bodyPartForState.find(Game::gameState);
    if (region != bodyPartForState.end()) charAnim->FreezeAnimationInPose(region->second);
}

bool StampPaintBase::Drag(const TFDragEvent& e) {
    using Phase = engine::ContinuousGesturePhase;
    switch (e.gesture.phase) {
        case Phase::Started:
            if (!isScaling && !isRotating) {
                previousPosition = e.gesture.position + engine::Vector2(0, dragOffset);
                BeginGesture();
                isDragging = true;
            } else {
                // A drag that begins during a pinch or twist is refused and stays so for its whole
                // length.
                isDragging = false;
            }
            break;
        case Phase::Updated:
            // Summed from the moves, so the dragOffset added at the start is kept throughout.
            previousPosition += e.gesture.deltaMove;
            if (!isDragging) break;
            // Without a part, all layers allowed in this state are searched. The hit's layer is
            // stored before CheckRange, which may clear it again at once.
            if (!currentCollider) {
                engine::Camera* camera = selectedCamera.get();
                engine::RaycastHit hit;
                if (camera &&
                    engine::Physics::Raycast(
                        camera->ScreenPointToRay({previousPosition.x, previousPosition.y, 0}), hit,
                        kRayLength, currentLayerMask)) {
                    currentLayer = hit.collider->gameObject()->layer();
                    currentCollider = hit.collider;
                    CheckRange(previousPosition);
                }
            } else {
                CheckRange(previousPosition);
            }
            fingerPosition = previousPosition;
            break;
        case Phase::Ended:
            if (!isDragging) break;
            // Lowered before EndGesture, which derived classes may ignore while a gesture flag is
            // up.
            isDragging = false;
            fingerPosition = previousPosition;
            EndGesture();
            break;
        default:
            break;
    }
    return isDragging;
}

void StampPaintBase::FindUserInteraction() {
    userInteraction = EditorLink::Find();
}

void StampPaintBase::PlaySound(EditorLink::Sound sound) {
    if (userInteraction) userInteraction->PlaySound(sound);
}

bool StampPaintBase::PartUnderFinger(engine::RaycastHit& hit) const {
    engine::Camera* camera = selectedCamera.get();
    return camera && currentLayer != 0 &&
           engine::Physics::Raycast(
               camera->ScreenPointToRay({fingerPosition.x, fingerPosition.y, 0}), hit, kRayLength,
               1 << currentLayer);
}

void StampPaintBase::MakeMesh() {
    // Called again on a new grid, it keeps the mesh that the filter already shows.
    if (mesh) return;
    mesh = std::make_shared<engine::Mesh>(gameObject()->name());
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
}

// Reparents before placing, so that the position and rotation set last are the ones that hold.
// Without a current collider the parent stays as it was. The returned normal has unit length.
engine::Vector3 StampPaintBase::HangOn(const engine::RaycastHit& hit, int layer) {
    gameObject()->SetLayer(layer);
    if (currentCollider && myTrans->parent() != currentCollider->transform())
        myTrans->SetParent(currentCollider->transform(), true);
    myTrans->SetPosition(hit.point);
    const engine::Vector3 n = engine::Vec3::Normalize(hit.normal);
    myTrans->SetRotation(engine::Quat::LookRotation(n, engine::Vec3::up));
    return n;
}

void StampPaintBase::ShowFitted() {
    // The old triangles go first, as they could point past the end of a shorter vertex list.
    mesh->Clear();
    mesh->SetVertices(decal.vertices);
    mesh->SetUV(decal.uv);
    mesh->SetNormals(decal.normals);
    mesh->SetTriangles(decal.triangles);
}

void StampPaintBase::ShowFlat(const DecalProjection::FlatMesh& flat) {
    mesh->Clear();
    mesh->SetVertices(flat.vertices);
    mesh->SetUV(flat.uv);
    mesh->SetNormals(flat.normals);
    mesh->SetTriangles(flat.triangles);
}

// Takes the stamp off its part and sets it upright. With a null ray it stays where it is.
void StampPaintBase::LayInTheAir(const engine::Ray* ray) {
    myTrans->SetParent(nullptr, true);
    myTrans->SetRotation(engine::Quat::identity);
    if (!ray) return;
    // The plane z = 0, facing negative z: a ray from (0, 0, -5) straight along z meets it at
    // distance 5.
    const engine::Plane ground(engine::Vector3(0, 0, -1), 0.0f);
    float enter = 0;
    if (ground.Raycast(*ray, enter)) myTrans->SetPosition(ray->GetPoint(enter));
}

// Both moves are measured from the start: from y = 1 up to 1.01, then down to 0.7, 0.55 seconds in
// all. The sound comes after 0.2 seconds, just as the fall has begun.
void StampPaintBase::DropAway() {
    if (userInteraction) Invoke("PlayAwayClipDelayed", kAwayClipDelay);
    isAnimating = true;
    const engine::Vector3 start = myTrans->position();
    auto sequence = engine::Tweens::CreateSequence();
    auto hop =
        engine::Tweens::Move(myTrans, start + engine::Vector3(0, kHopHeight, 0), kHopSeconds);
    hop->SetEase(engine::Ease::InOutSine);
    auto fall =
        engine::Tweens::Move(myTrans, start - engine::Vector3(0, kFallDepth, 0), kFallSeconds);
    fall->SetEase(engine::Ease::InSine);
    // The stamp may be destroyed before the sequence ends, so the callback holds a Ref and tests
    // it.
    engine::Ref<StampPaintBase> self(this);
    sequence->Append(hop).Append(fall).AppendCallback([self] {
        if (self) self->AnimationFinished();
    });
}

void StampPaintBase::AnimationFinished() {
    isAnimating = false;
}

void StampPaintBase::PlayAwayClipDelayed() {
    PlaySound(EditorLink::Sound::FacePartAway);
}

}  // namespace tiko
