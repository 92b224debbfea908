/*
 * Fits a face-part picture onto a body part while a gesture moves, scales or turns it, and keeps
 * it there afterwards. Setup sizes a grid from the sprite cell; CreateMesh then either projects
 * that grid onto the surface or shows a flat picture in the air. Gesture handlers mostly set
 * flags, and LateUpdate acts on them: it refits a held part, updates the picture coordinates of a
 * resting one, and removes one that nothing keeps. DragEnded decides whether a part is placed, and
 * FaceStamps holds the placed ones. Setup must succeed before CreateMesh or LateUpdate does
 * anything.
 */
#include "src/paint/FaceStampPaint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/tween/Tweens.h"
#include "src/animation/CharacterAnimation.h"
#include "src/paint/FaceStampDrag.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/PaintShaders.h"
#include "src/paint/PaintTables.h"
#include "src/paint/UndoHistory.h"
#include "src/shared/Game.h"

namespace tiko {

using engine::Vector2;
using engine::Vector3;

ENGINE_MESSAGE_TABLE(FaceStampPaint, StampPaintBase, {"Drag", &FaceStampPaint::Drag},
                     {"LongPress", &FaceStampPaint::LongPress}, {"Pinch", &FaceStampPaint::Pinch},
                     {"Twist", &FaceStampPaint::Twist}, {"DragEnded", &FaceStampPaint::DragEnded},
                     {"GestureEnded", &FaceStampPaint::GestureEnded}, {"Tap", &FaceStampPaint::Tap})

namespace {
// Cells of this many texels get the most quads.
constexpr float kFullDetailArea = 13200.0f;
// Must match FacePartPrefabs::kTexelsPerWorldUnit, or the picture and its collider would differ in
// size.
constexpr float kTexelsPerWorldUnit = 6000.0f;
// Coordinates may run this many texels past the cell; the shader cuts at the cell's edge, as
// the sheet packs its cells only two texels apart.
constexpr float kSheetMargin = 10.0f;
// With the fan's centre this far out, the grid rays are almost parallel: a point 0.03 from the
// middle tilts its ray by about 0.003 radians. The ray length is twice the distance, so rays still
// reach well behind the centre hit.
constexpr float kFacePartOriginDistance = 10.0f;
constexpr float kFacePartRayLength = 20.0f;
}  // namespace

// The shaders are registered before they are looked up by name. A finger position of kNotDragged
// means that no finger holds the part.
void FaceStampPaint::Awake() {
    myTrans = transform();
    PaintShaders::Register();
    shader1 = engine::Shader::Find("Custom/FacePartShader");
    shader2 = engine::Shader::Find("Custom/DraggingFaceStampShader");
    fingerPosition = {kNotDragged, kNotDragged};
}

// Shares out a quad budget by the picture's shape. With minQuads 50, maxQuads 400, an area of 3300
// and an aspect of 0.8, q is 100; wide is floor(sqrt(125)) = 11 and high is floor(8.8) = 8, and
// evening out makes the grid 12 by 8.
void FaceStampPaint::QuadsFor(float cellArea, float aspect, int minQuads, int maxQuads, int& wide,
                              int& high) {
    const float q = std::max(static_cast<float>(minQuads),
                             std::min(static_cast<float>(maxQuads),
                                      static_cast<float>(maxQuads) * cellArea / kFullDetailArea));
    wide = static_cast<int>(std::floor(std::sqrt(q / aspect)));
    high = static_cast<int>(std::floor(aspect * static_cast<float>(wide)));
    // Even counts put a grid point exactly in the middle: 12 quads have 13 columns, and column 6
    // has six on either side. The picture coordinates are measured from that point.
    if (wide % 2) ++wide;
    if (high % 2) ++high;
    // An extreme aspect can round a side down to 0, which passes the even test above.
    wide = std::max(wide, 2);
    high = std::max(high, 2);
}

void FaceStampPaint::Setup() {
    StampPaintBase::Setup();
    if (auto* collider = GetComponent<engine::Collider>())
        faceStampColliderHeight = collider->bounds().size().y;
    FindUserInteraction();
    fingerPosition = {kNotDragged, kNotDragged};
    spriteComp = GetComponent<engine::Sprite>();
    const engine::SpriteDefinition* cell = spriteComp ? spriteComp->CurrentSprite() : nullptr;
    // Returns without setting setUp_, so the mesh code has no missing cell to work on.
    if (!cell || !spriteComp->sheet()) {
        engine::Log::Error("ERROR!!!!!");
        return;
    }
    // In the full sheet's texels: a half-size sheet makes the same parts.
    const float TW =
        static_cast<float>(spriteComp->sheet()->width()) / spriteComp->sheet()->texelScale();
    const float TH =
        static_cast<float>(spriteComp->sheet()->height()) / spriteComp->sheet()->texelScale();
    const Vector2 lo = cell->uvMin, hi = cell->uvMax;
    const engine::Bounds B = spriteComp->GetBounds(), U = spriteComp->GetUntrimmedBounds(),
                         M = spriteComp->GetLargestTrimmedBounds();
    // The cell's size in full-sheet texels. A sheet 1024 wide with a texelScale of 0.5 counts as
    // 2048, so the quad count doesn't depend on which sheet is loaded.
    const float area = (TW * (hi.x - lo.x)) * (TH * (hi.y - lo.y));
    const float aspect = M.size().x > 0 ? M.size().y / M.size().x : 1.0f;
    QuadsFor(area, aspect, minMaxQuads, maxMaxQuads, quadsWide, quadsHigh);
    spriteOffsetX = kSheetMargin / TW;
    spriteOffsetY = kSheetMargin / TH;
    // World width of the untrimmed picture. A cell of 300 texels whose untrimmed bounds are twice
    // as wide gives 600 / 6000 = 0.1.
    decalScale =
        TW * (hi.x - lo.x) * (U.size().x / std::max(B.size().x, 1e-6f)) / kTexelsPerWorldUnit;

    // Held half its height plus a margin above the finger.
    if (engine::Camera* camera = selectedCamera.get()) {
        // Half the height of the current picture. Projecting it at the world origin turns it into
        // pixels, the unit of dragOffset.
        const float hh = decalScale * (B.size().y / std::max(U.size().y, 1e-6f)) * 0.5f;
        const float top = camera->WorldToScreenPoint(Vector3(0, hh, 0)).y;
        const float bottom = camera->WorldToScreenPoint(Vector3(0, 0, 0)).y;
        dragOffset = (top - bottom) + (engine::Screen::dpi() >= 260 ? 44.0f : 22.0f);
    }
    // Comes before actualUV is sized, as pointCount depends on the grid. The kNotDragged entries
    // mark points with no coordinates yet, which UpdateUVCoordinates skips.
    decal.SetupMesh(quadsWide, quadsHigh);
    actualUV.assign(static_cast<size_t>(decal.pointCount()), Vector2(kNotDragged, kNotDragged));
    MakeMesh();
    trimmedBounds = M;
    // Sized for the largest frame, so the grid can stay as it is while an animation changes the
    // picture.
    width = decalScale * (M.size().x / std::max(U.size().x, 1e-6f));
    height = decalScale * (M.size().y / std::max(U.size().y, 1e-6f));
    // Set before the call below, which returns at once without it.
    setUp_ = true;
    CreateMesh();
}

// Tests the part's full height against the limits of the current game state; x plays no role. With
// a height of 0.04 and y = 0.1, the upper limit must be at least 0.12 and the lower at most 0.08.
// Without a height or a pair of limits the part counts as in range. The result is also kept for
// CheckIfDecalIsLoose.
bool FaceStampPaint::WithinRange(float, float y) {
    isWithinRange = true;
    if (faceStampColliderHeight > 0) {
        auto hi = maxYValueForState.find(Game::gameState),
             lo = minYValueForState.find(Game::gameState);
        if (hi != maxYValueForState.end() && lo != minYValueForState.end()) {
            const float h = faceStampColliderHeight * 0.5f;
            isWithinRange = y + h <= hi->second && y - h >= lo->second;
        }
    }
    return isWithinRange;
}

// Rebuilds the mesh for the current finger position, or for the place where the part hangs. A hit
// on the current layer within the height range gives a fitted grid; otherwise the part becomes a
// flat picture in the air.
void FaceStampPaint::CreateMesh() {
    if (!setUp_ || !mesh || !spriteComp) return;
    const engine::SpriteDefinition* cell = spriteComp->CurrentSprite();
    if (!cell) return;
    engine::Camera* camera = selectedCamera.get();
    engine::Ray ray;
    const bool dragged = fingerPosition.x != kNotDragged && fingerPosition.y != kNotDragged;
    if (dragged) {
        if (!camera) return;
        ray = camera->ScreenPointToRay({fingerPosition.x, fingerPosition.y, 0});
    } else {
        // Without a finger the ray starts 0.2 in front of the part and goes through it, so
        // scaling, turning or putting back refits the part where it already is.
        ray =
            engine::Ray(myTrans->position() - engine::Vec3::forward * 0.2f, engine::Vec3::forward);
    }
    // The ray cast needs an empty record, but a miss must not lose the last good hit, which the
    // in-the-air branch restores.
    const engine::RaycastHit kept = lastHit;
    lastHit = engine::RaycastHit{};
    auto* renderer = GetComponent<engine::Renderer>();
    engine::Material* material = renderer ? renderer->sharedMaterial().get() : nullptr;

    // The order matters: WithinRange reads the hit, so it may run only after the cast succeeded.
    // Layer 0 stands for no body part.
    if (currentLayer != 0 &&
        engine::Physics::Raycast(ray, lastHit, kRayLength, 1 << currentLayer) &&
        WithinRange(lastHit.point.x, lastHit.point.y)) {
        // Comes before Project, which stores vertices in this object's space: moving the transform
        // after its matrix is read would shift the mesh off the surface.
        const Vector3 n = HangOn(lastHit, PaintTables::kFacePartLayer);
        DecalProjection::Settings settings;
        settings.quadsWide = quadsWide;
        settings.quadsHigh = quadsHigh;
        settings.width = width;
        settings.height = height;
        settings.originDistance = kFacePartOriginDistance;
        settings.spreadOrigins = false;
        settings.gridRayLength = kFacePartRayLength;
        settings.meshOffset = meshOffset;
        settings.recordTexCoords = false;
        decal.SetFrame(lastHit.point, n, settings);
        decal.Project(currentCollider.get(), currentLayer, myTrans->worldToLocalMatrix(), settings);
        // A point whose whole row and column missed has no valid neighbour in the first round; the
        // second finds the ones just filled.
        decal.FillMisses();
        decal.FillMisses();
        CalculateUVCoordinates();
        // The mesh needs one coordinate per vertex, so a mismatch ends the part instead of showing
        // a broken mesh.
        if (decal.uv.size() != decal.vertices.size()) {
            engine::Log::Error("ERROR!!!!!");
            RemoveFaceStamp();
            return;
        }
        ShowFitted();
        if (material) {
            material->SetShader(shader1);
            material->SetVector("_CellRect", engine::Vector4(cell->uvMin.x, cell->uvMin.y,
                                                             cell->uvMax.x, cell->uvMax.y));
        }
        return;
    }

    // In the air: a flat picture of the current frame under the finger.
    gameObject()->SetLayer(PaintTables::kDecalInAirLayer);
    currentCollider.reset();
    lastHit = kept;
    const engine::Bounds B = spriteComp->GetBounds(), U = spriteComp->GetUntrimmedBounds();
    // Uses the current frame and not the largest one, because the flat rectangle shows exactly the
    // cell. With decalScale 0.1 and a frame half as wide as the untrimmed picture, hw is 0.025.
    const float hw = decalScale * B.size().x / std::max(U.size().x, 1e-6f) * 0.5f;
    const float hh = decalScale * B.size().y / std::max(U.size().y, 1e-6f) * 0.5f;
    ShowFlat(DecalProjection::FlatRect(hw, hh, cell->uvMin, cell->uvMax, flipX));
    LayInTheAir(dragged ? &ray : nullptr);
    if (material) {
        material->SetShader(shader2);
        material->SetVector("_CellRect", engine::Vector4(cell->uvMin.x, cell->uvMin.y,
                                                         cell->uvMax.x, cell->uvMax.y));
    }
}

// Turns distances along the surface into sheet coordinates. Take a centred frame with m = 0.05 and
// a cell from u 0.2 to 0.3: startAcross is 0.025, so a point 0.0125 right of the middle gets 0.2 +
// 0.1 * 0.0375 / 0.05 = 0.275.
void FaceStampPaint::CalculateUVCoordinates() {
    const engine::SpriteDefinition* cell = spriteComp ? spriteComp->CurrentSprite() : nullptr;
    if (!cell) return;
    const engine::Bounds B = spriteComp->GetBounds();
    const Vector3 Bc = B.center, Bs = B.size();
    const float uL = cell->uvMin.x, vB = cell->uvMin.y, uR = cell->uvMax.x, vT = cell->uvMax.y;
    // The cell spans the current picture, so lengths are measured against that picture's size on
    // the surface; the grid itself is as large as the largest frame, which then has room.
    const engine::Bounds U = spriteComp->GetUntrimmedBounds();
    const float m = U.size().x > 0 ? decalScale * Bs.x / U.size().x : width;
    const float t = U.size().y > 0 ? decalScale * Bs.y / U.size().y : height;
    // Where the grid's middle lies within the frame. Trimming can move a frame off centre: if its
    // centre lies a quarter of its width to the right, the start is 0.25 * m instead of 0.5 * m. A
    // zero size skips the division.
    const float startAcross = m * (0.5f - (Bs.x != 0 ? Bc.x / Bs.x : 0));
    const float startDown = t * (0.5f - (Bs.y != 0 ? Bc.y / Bs.y : 0));
    std::vector<Vector2> arcs;
    decal.ArcLengths(arcs);
    actualUV.resize(arcs.size());
    for (size_t k = 0; k < arcs.size(); ++k) {
        const float u = uL + (uR - uL) * (startAcross + arcs[k].x) / m;
        const float v = vB + (vT - vB) * (startDown + arcs[k].y) / t;
        // Kept unclamped, since UpdateUVCoordinates needs the true distances between points and
        // clamping would flatten those at the rim.
        actualUV[k] = {u, v};
        decal.uv[k] = {std::clamp(u, uL - spriteOffsetX, uR + spriteOffsetX),
                       std::clamp(v, vB - spriteOffsetY, vT + spriteOffsetY)};
        // Mirrors about the middle of the cell: 0.275 in a cell from 0.2 to 0.3 becomes 0.225. For
        // actualUV a change of sign is enough, because later only differences from the centre
        // point are used.
        if (flipX) {
            decal.uv[k].x = uL + uR - decal.uv[k].x;
            actualUV[k].x = -actualUV[k].x;
        }
    }
}

void FaceStampPaint::UpdateUVCoordinates() {
    const engine::SpriteDefinition* cell = spriteComp ? spriteComp->CurrentSprite() : nullptr;
    if (!cell || !mesh || actualUV.empty()) return;
    const engine::Bounds B = spriteComp->GetBounds();
    const Vector3 Bc = B.center, Bs = B.size();
    const float uL = cell->uvMin.x, vB = cell->uvMin.y, uR = cell->uvMax.x, vT = cell->uvMax.y;
    const Vector2 c(uL + (uR - uL) * (0.5f - (Bs.x != 0 ? Bc.x / Bs.x : 0)),
                    vB + (vT - vB) * (0.5f - (Bs.y != 0 ? Bc.y / Bs.y : 0)));
    const Vector2 centre = actualUV[static_cast<size_t>(decal.index(quadsWide / 2, quadsHigh / 2))];
    // Values beyond a limit are pulled back to it, and the limit itself is cut to 0-1, so a cell
    // at the sheet's edge doesn't wrap round.
    auto limit = [](float x, float lo, float hi) {
        if (x < lo) return std::max(0.0f, lo);
        if (x > hi) return std::min(1.0f, hi);
        return x;
    };
    for (size_t k = 0; k < actualUV.size() && k < decal.uv.size(); ++k) {
        if (actualUV[k].x == kNotDragged || actualUV[k].y == kNotDragged) continue;
        Vector2 uv = c + (actualUV[k] - centre);
        decal.uv[k] = {limit(uv.x, uL - spriteOffsetX, uR + spriteOffsetX),
                       limit(uv.y, vB - spriteOffsetY, vT + spriteOffsetY)};
    }
    if (static_cast<int>(decal.uv.size()) == mesh->vertexCount()) {
        mesh->SetUV(decal.uv);
        if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial())
            r->sharedMaterial()->SetVector("_CellRect", engine::Vector4(uL, vB, uR, vT));
        return;
    }
    // The grid and the mesh no longer match, so the state flags are cleared and the part is
    // removed.
    engine::Log::Error("ERROR in UpdateUVCoordinates");
    isDragging = isScaling = isRotating = false;
    hasLooseDecal = false;
    RemoveFaceStamp();
}

void FaceStampPaint::PutOnTop() {
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial())
        r->sharedMaterial()->SetRenderQueue(FaceStamps::TopQueue());
}

// A part in the hand doesn't count as placed, so it leaves the list until CheckIfDecalIsLoose adds
// it again.
void FaceStampPaint::DragStarted(Vector2 position) {
    StampPaintBase::DragStarted(position);
    FaceStamps::Remove(gameObject());
    PutOnTop();
}

// With hasLooseDecal cleared, a part let go without being moved or placed is removed by
// LateUpdate.
void FaceStampPaint::LongPress(const TFLongPressEvent& e) {
    DragStarted(e.gesture.position);
    hasLooseDecal = false;
}

bool FaceStampPaint::Drag(const TFDragEvent& e) {
    StampPaintBase::Drag(e);
    using Phase = engine::ContinuousGesturePhase;
    // A placed part leaves the list while it is moved; the drag's end may come after the finger
    // has already placed it again.
    if (e.gesture.phase != Phase::Ended && FaceStamps::Contains(gameObject())) {
        // Remembered so that putting an already placed part down again doesn't set off the face
        // reaction.
        draggingOldFaceStamp = true;
        FaceStamps::Remove(gameObject());
    }
    switch (e.gesture.phase) {
        case Phase::Started:
            PutOnTop();
            PlaySound(EditorLink::Sound::FacePartTake2);
            break;
        case Phase::Updated:
            // Keeps the part alive in LateUpdate once isDragging has dropped.
            hasLooseDecal = true;
            break;
        case Phase::Ended:
            isDragging = false;
            DragEnded();
            break;
        default:
            break;
    }
    return isDragging;
}

// Works like Twist: the end of one gesture clears its own flag, and DragEnded settles the part
// only when neither scaling nor turning is still going on.
void FaceStampPaint::Pinch(const TFPinchEvent& e) {
    if (e.gesture.phase != engine::ContinuousGesturePhase::Ended) return;
    isScaling = false;
    DragEnded();
}

void FaceStampPaint::Twist(const TFTwistEvent& e) {
    if (e.gesture.phase != engine::ContinuousGesturePhase::Ended) return;
    isRotating = false;
    DragEnded();
}

void FaceStampPaint::GestureEnded() {
    isDragging = isScaling = isRotating = false;
}

// The finger position is cleared after the check, which reads it. A second call for the same
// release then finds no finger and changes nothing.
void FaceStampPaint::DragEnded() {
    if (isScaling || isRotating) return;
    isDragging = false;
    CheckIfDecalIsLoose();
    fingerPosition = {kNotDragged, kNotDragged};
    draggingOldFaceStamp = false;
}

// Decides a released part's fate: over a body part and in range it is placed, otherwise it falls
// away. Both ways the history is told last, after the list has changed.
void FaceStampPaint::CheckIfDecalIsLoose() {
    if (fingerPosition.x == kNotDragged && fingerPosition.y == kNotDragged) return;
    engine::RaycastHit hit;
    if (PartUnderFinger(hit) && isWithinRange) {
        hasLooseDecal = true;
        Game::editedBodyPart = hit.collider->gameObject()->name();
        const std::string& tag = gameObject()->tag();
        const bool animated = GetComponent<engine::AnimatedSprite>() != nullptr;
        // Reactions are for newly placed animated parts; a nose has none.
        if (animated && !draggingOldFaceStamp && charAnim &&
            (tag == "Eye" || tag == "Mouth" || tag == "Eyebrow"))
            charAnim->PlayFaceReaction(tag);
        FaceStamps::Add(gameObject());
    } else {
        gameObject()->SetLayer(PaintTables::kDecalInAirLayer);
        // Once no flag or animation holds the dropped part, LateUpdate removes it.
        hasLooseDecal = false;
        FaceStamps::Remove(gameObject());
        DropAway();
    }
    if (userInteraction) userInteraction->CheckMaxFaceparts(gameObject()->name());
    if (UndoHistory* history = UndoHistory::Current()) history->FacePartsChanged();
}

// Mirrors a placed part where it hangs. The vertices stay the same, so fresh coordinates are
// enough and no rays are cast.
void FaceStampPaint::Tap(const TFTapEvent&) {
    if (isDragging || isAnimating || !FaceStamps::Contains(gameObject()) ||
        !FaceStampDrag::MirrorsWhenTapped(gameObject()->name()))
        return;
    flipX = !flipX;
    CalculateUVCoordinates();
    if (mesh) mesh->SetUV(decal.uv);
    PlaySound(EditorLink::Sound::StickerJump);
    if (UndoHistory* history = UndoHistory::Current()) history->FacePartsChanged();
}

// The light record: place and mirroring without the mesh. Placed adds the geometry to it.
PlacedFacePart FaceStampPaint::PlaceOnly() const {
    PlacedFacePart p;
    p.object = gameObject();
    p.name = gameObject()->name();
    p.parent = myTrans->parent();
    p.localPosition = myTrans->localPosition();
    p.localRotation = myTrans->localRotation();
    p.flipX = flipX;
    return p;
}

PlacedFacePart FaceStampPaint::Placed() const {
    PlacedFacePart p = PlaceOnly();
    p.vertices = decal.vertices;
    p.normals = decal.normals;
    p.uv = decal.uv;
    // Saved along with the clamped uv, because the next UpdateUVCoordinates after PutBack starts
    // from these values.
    p.actualUV = actualUV;
    if (spriteComp && spriteComp->sheet()) p.assets.push_back(spriteComp->sheet());
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial())
        if (auto picture = r->sharedMaterial()->GetTexture("_MainTex")) p.assets.push_back(picture);
    if (auto asset = engine::Resources::Load<engine::Material>("Materials/FacePartSheet"))
        p.assets.push_back(asset);
    return p;
}

// Restores a saved part without a gesture. A null head leaves no collider and layer 0, which makes
// CreateMesh take its flat branch.
void FaceStampPaint::PutBack(const PlacedFacePart& placed, engine::Collider* head) {
    // A tween still running would move the part away from the restored place.
    engine::Tweens::Kill(myTrans);
    isDragging = isScaling = isRotating = isAnimating = false;
    // With the other flags down, this one keeps LateUpdate from removing the part.
    hasLooseDecal = true;
    fingerPosition = {kNotDragged, kNotDragged};
    flipX = placed.flipX;
    currentCollider = head;
    currentLayer = head ? head->gameObject()->layer() : 0;
    previousCollider = head;
    myTrans->SetParent(placed.parent.get(), false);
    myTrans->SetLocalPosition(placed.localPosition);
    myTrans->SetLocalRotation(placed.localRotation);
    gameObject()->SetLayer(PaintTables::kFacePartLayer);
    // Equal point counts allow the saved mesh to be used as it is, with no ray casts.
    if (placed.vertices.size() == decal.vertices.size()) {
        decal.vertices = placed.vertices;
        decal.normals = placed.normals;
        decal.uv = placed.uv;
        actualUV = placed.actualUV;
        ShowFitted();
    } else {
        // Another grid (a different sheet since): fit it anew where it hangs.
        CreateMesh();
    }
    // The material may still carry the in-the-air shader and an old cell rectangle.
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial()) {
        r->sharedMaterial()->SetShader(shader1);
        if (const engine::SpriteDefinition* cell =
                spriteComp ? spriteComp->CurrentSprite() : nullptr)
            r->sharedMaterial()->SetVector(
                "_CellRect",
                engine::Vector4(cell->uvMin.x, cell->uvMin.y, cell->uvMax.x, cell->uvMax.y));
        r->sharedMaterial()->SetMatrix("_Rotation", engine::Matrix4x4(1.0f));
    }
}

// With both flags down, LateUpdate removes the part as soon as isAnimating is false.
void FaceStampPaint::AnimationFinished() {
    StampPaintBase::AnimationFinished();
    hasLooseDecal = false;
    isDragging = false;
}

// The tag goes before CheckMaxFaceparts is called, so a count by tag no longer includes this part.
// The object is still there at that point, as Destroy comes later.
void FaceStampPaint::RemoveFaceStamp() {
    FaceStamps::Remove(gameObject());
    gameObject()->SetTag("Untagged");
    if (userInteraction) userInteraction->CheckMaxFaceparts(gameObject()->name());
    if (mesh) mesh->Clear();
    engine::Tweens::Kill(myTrans);
    engine::Destroy(gameObject());
    engine::Resources::UnloadUnusedAssets();
}

void FaceStampPaint::LateUpdate() {
    // The second test keeps a part that is waiting to be destroyed from being removed twice.
    if (!setUp_ || gameObject()->IsDestroyPending()) return;
    if (!isDragging && !hasLooseDecal && !isAnimating) {
        RemoveFaceStamp();
        return;
    }
    // At rest the grid stays as it is, and only the picture coordinates follow the animation's
    // frame.
    if (!isDragging && !isScaling && !isRotating) {
        if (spriteComp && !isAnimating) UpdateUVCoordinates();
        return;
    }
    // While held, the part is refitted in each LateUpdate, so the mesh follows the finger and the
    // surface below it.
    CreateMesh();
    if (auto* r = GetComponent<engine::Renderer>(); r && r->sharedMaterial())
        r->sharedMaterial()->SetMatrix("_Rotation", engine::Matrix4x4(1.0f));
}

}  // namespace tiko
