/*
 * Paints a preset's part textures with the game's own brush and decal code. Paint fills an image
 * with the base colour and lays the bands over it. Stamps hangs a fresh surface on the part's
 * material, has Press put each stamp on it, and reads the surface back into an image. Press turns
 * a texture coordinate into a point on the mesh, casts a ray onto the collider there and projects
 * the picture round the hit. One character, built in the constructor, serves all calls, so Stamps
 * takes its surface off the material again when it has read it.
 */
#include "tools/presetbake/PresetPainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"
#include "src/content/Content.h"
#include "src/paint/DecalProjection.h"
#include "src/paint/LinePaint.h"
#include "src/paint/PaintShaders.h"
#include "src/paint/SetupCharacterTextures.h"

namespace presetbake {

using engine::Vector2;
using engine::Vector3;
using tiko::GameState;

namespace {

// The zoom state in which a child paints each part, for the brush's band ends.
GameState StateOf(const std::string& part) {
    if (part == "Head") return GameState::ZoomedInHead;
    if (part == "Body") return GameState::ZoomedInBody;
    if (part == "ArmL") return GameState::ZoomedInLeftArm;
    if (part == "ArmR") return GameState::ZoomedInRightArm;
    // Both legs share one state, and so would a name not listed above.
    return GameState::ZoomedInLegs;
}

engine::Color32 ToColor32(const Rgba& c) {
    return engine::Color32(c[0], c[1], c[2], c[3]);
}
engine::Color ToColor(const Rgba& c) {
    return engine::Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

struct SurfacePoint {
    Vector3 point, normal;  // in the part's own space
};

// Where the part's first texture channel takes the value (u, v): the point and normal there.
// Of the triangles that hold it the one smallest in texture space wins: a triangle bridging the
// seam or a pole spans the whole range of u and holds every point.
bool FindOnSurface(const engine::Mesh& mesh, Vector2 at, SurfacePoint& out) {
    const auto& uv = mesh.uv();
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& tris = mesh.triangles();
    // The triangle indices are used for both arrays, so they must match one to one.
    if (uv.size() != vertices.size()) return false;
    float best = -1;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        const Vector2 p0 = uv[a], p1 = uv[b], p2 = uv[c];
        // Twice the triangle's signed area in texture space. The sign only tells the winding,
        // hence the fabs; near zero the triangle is a sliver and the divisions below would blow
        // up.
        const float d = (p1.y - p2.y) * (p0.x - p2.x) + (p2.x - p1.x) * (p0.y - p2.y);
        if (std::fabs(d) < 1e-12f) continue;
        // A triangle no smaller than the best so far cannot win, so its weights are not worked
        // out; on a tie the first one stays.
        if (best >= 0 && std::fabs(d) >= best) continue;
        // The weights of the three corners at this spot, which add up to 1. With corners (0,0),
        // (1,0) and (0,1), d is 1 and the spot (0.25, 0.25) gives 0.5, 0.25 and 0.25. A negative
        // weight means the spot lies outside.
        const float wa = ((p1.y - p2.y) * (at.x - p2.x) + (p2.x - p1.x) * (at.y - p2.y)) / d;
        const float wb = ((p2.y - p0.y) * (at.x - p2.x) + (p0.x - p2.x) * (at.y - p2.y)) / d;
        const float wc = 1.0f - wa - wb;
        constexpr float kOnEdge = -1e-5f;  // a point on an edge belongs to both triangles
        if (wa < kOnEdge || wb < kOnEdge || wc < kOnEdge) continue;
        best = std::fabs(d);
        out.point = vertices[a] * wa + vertices[b] * wb + vertices[c] * wc;
        Vector3 n = normals.size() == vertices.size()
                        ? normals[a] * wa + normals[b] * wb + normals[c] * wc
                        : Vector3(0, 0, 1);
        // A blend of unit normals comes out shorter than 1, and opposite ones can cancel to
        // nothing, so it is scaled back or replaced by +Z.
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        out.normal = len > 0 ? n / len : Vector3(0, 0, 1);
    }
    return best >= 0;
}

// Looks a part up by the name of the object that carries its renderer; the first match wins, and
// null means there is none.
engine::GameObject* Part(engine::GameObject* character, const std::string& name) {
    for (engine::Renderer* r : character->GetComponentsInChildren<engine::Renderer>())
        if (r->gameObject()->name() == name) return r->gameObject();
    return nullptr;
}

}  // namespace

PresetPainter::PresetPainter() {
    engine::RegisterEngineLoaders();
    tiko::PaintShaders::Register();
    character_ = engine::GameObject::Create("Character");
    // Turned to the camera as in the editor, so stamps stand the way the stamp tool lays them.
    character_->transform()->SetLocalEulerAngles({0, 180.0f, 0});
    tiko::content::BuildOptions options;
    options.loadClips = false;
    tiko::content::BuildCharacter(character_->transform(), options);
    // Without this material Press refuses every stamp, and they all end up in the report as
    // missed.
    stampMaterial_ = engine::Resources::Load<engine::Material>("Materials/StampPaintMaterial");
}

std::shared_ptr<engine::Texture2D> PresetPainter::Paint(const std::string& partName,
                                                        const PartRecipe& part, int width,
                                                        int height) const {
    auto texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, false);
    // The brush's ends for the part's zoom state, from the brush itself.
    const tiko::LinePaint brush;
    const GameState state = StateOf(partName);
    // at() throws std::out_of_range if the brush has no ends for this state.
    const float maxFraction = brush.maxUVForState.at(state),
                minFraction = brush.minUVForState.at(state);
    const float h = static_cast<float>(height);
    // Recipe heights are fractions, the brush works in rows: on a 128-row image a band from 0.25
    // to 0.5 is asked for as 32 to 64, and BandRows settles the rows actually covered.
    auto stroke = [&](float from, float to, const Rgba& colour) {
        const tiko::LinePaint::Band band =
            tiko::LinePaint::BandRows(from * h, to * h, height, maxFraction, minFraction);
        // A band that covers no row is dropped here, before its count is used as a size.
        if (band.count <= 0) return;
        std::vector<engine::Color32> rows(static_cast<size_t>(width) * band.count,
                                          ToColor32(colour));
        texture->SetPixels32(0, band.first, width, band.count, rows);
    };
    // The base is the part painted from end to end: every row, the top one too.
    texture->Fill(ToColor32(part.base));
    // Painted in recipe order, so where two bands overlap the later one shows.
    for (const Band& b : part.bands) stroke(b.from, b.to, b.colour);
    return texture;
}

// Puts one stamp on the surface the part's material holds at the moment, so Stamps must have set
// that first. False means the stamp was not fully pressed; Stamps counts it as missed and goes on
// with the next.
bool PresetPainter::Press(engine::GameObject* part, const Stamp& stamp) const {
    auto* filter = part->GetComponent<engine::MeshFilter>();
    auto* collider = part->GetComponent<engine::Collider>();
    if (!filter || !filter->sharedMesh() || !collider || !stampMaterial_) return false;
    SurfacePoint spot;
    if (!FindOnSurface(*filter->sharedMesh(), {stamp.u, stamp.v}, spot)) return false;
    // A finger's ray onto that spot, straight down its normal.
    const Vector3 point = part->transform()->TransformPoint(spot.point);
    const Vector3 normal = part->transform()->TransformDirection(spot.normal);
    const int layer = part->layer();
    // A ray exactly along the edge between two triangles can slip between them; a hair to
    // the side it finds the surface.
    engine::RaycastHit centre;
    bool found = false;
    for (float side : {0.0f, 1e-5f, -1e-5f}) {
        // Starts 0.3 off the surface and looks back along the normal for a length of 1, so it
        // reaches 0.7 past the expected point. The mask 1 << layer lets only colliders on the
        // part's layer be hit.
        const Vector3 from = point + normal * 0.3f + Vector3(side, side * 0.5f, 0);
        if ((found =
                 engine::Physics::Raycast(engine::Ray(from, -normal), centre, 1.0f, 1 << layer)))
            break;
    }
    if (!found) return false;
    tiko::DecalProjection decal;
    // Most of the work is done on the grid of 20; one that touches the seam is set up again with
    // 40. The decal keeps the state of the last round, and that is what gets pressed below.
    for (int quads : {20, 40}) {
        auto settings = tiko::DecalProjection::StampSettings(stamp.size, quads);
        decal.SetupMesh(quads, quads);
        decal.SetFrame(centre.point, centre.normal, settings);
        // Zero means that the grid found nothing of the part, so there is nothing to press.
        if (decal.Project(collider, layer, engine::Matrix4x4(1.0f), settings) == 0) return false;
        decal.FillMisses();
        decal.FillMisses();
        decal.ComputeStampUv(stamp.size, false);
        // Across the seam the stamp tool presses the finer grid, in two passes.
        if (!decal.StampIsOnSeam()) break;
    }
    auto picture = engine::Resources::Load<engine::Texture2D>("Textures/Stamps/Stamp" +
                                                              std::to_string(stamp.stamp));
    if (!picture) return false;
    bool ok = decal.ApplyDecal(tiko::VKDirection::LeftToRight, collider, stampMaterial_.get(),
                               picture, ToColor(stamp.colour), stamp.turn, false);
    // Asked of the grid that was kept. A stamp on the seam counts as pressed only if both
    // directions succeed, and a failed first pass skips the second.
    if (decal.StampIsOnSeam())
        ok = ok && decal.ApplyDecal(tiko::VKDirection::RightToLeft, collider, stampMaterial_.get(),
                                    picture, ToColor(stamp.colour), stamp.turn, false);
    return ok;
}

std::shared_ptr<engine::Texture2D> PresetPainter::Stamps(const std::string& partName,
                                                         const PartRecipe& part, int size,
                                                         BakeReport& report,
                                                         const std::string& where) const {
    auto result = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, false);
    // Clear to begin with, so a part without stamps can return at once and still gives a valid,
    // fully transparent image.
    result->Fill(engine::Color32(0, 0, 0, 0));
    if (part.stamps.empty()) return result;
    engine::GameObject* target = Part(character_, partName);
    auto* renderer = target ? target->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer || !renderer->sharedMaterial()) {
        // All the part's stamps are lost together: three stamps add three to the count but only
        // one line to the messages.
        report.stampsMissed += static_cast<int>(part.stamps.size());
        report.missed.push_back(where + partName + ": no such part");
        return result;
    }
    // A new surface for each call keeps one preset's stamps from showing up on the next, as the
    // character is shared between them.
    auto surface = tiko::SetupCharacterTextures::CreateRenderTexture(size);
    renderer->sharedMaterial()->SetTexture("_Current", surface);
    for (const Stamp& s : part.stamps) {
        if (Press(target, s)) {
            ++report.stampsPressed;
        } else {
            ++report.stampsMissed;
            report.missed.push_back(where + partName + ": stamp " + std::to_string(s.stamp) +
                                    " at (" + std::to_string(s.u) + ", " + std::to_string(s.v) +
                                    ")");
        }
    }
    // ReadPixels reads from the active render texture, so the surface is made active for the copy
    // and the one before it is put back afterwards.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(surface.get());
    result->ReadPixels(engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), 0, 0,
                       false);
    engine::RenderTexture::SetActive(previous);
    renderer->sharedMaterial()->SetTexture("_Current", nullptr);
    return result;
}

}  // namespace presetbake
