/*
 * Keeps the widgets' meshes up to date, once per frame, just ahead of the cameras. Constructors
 * enter widgets in a shared registry, and a render hook walks it through RebuildAll. Rebuild
 * gathers the colour, panels and clip into a Placement and returns early if neither that nor the
 * subclass's content changed; otherwise it takes quads from Fill, adds clip coordinates and
 * colours, and uploads only if the resulting arrays differ. The bounds helpers work apart from the
 * meshes, from LocalBounds alone.
 */
#include "engine/gui/UIWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/gui/UIPanel.h"
#include "engine/physics/BoxCollider.h"

namespace engine {
namespace {

// Before the cameras (order 0), after every LateUpdate has moved what it moves.
constexpr int kRebuildOrder = -50;

// Every widget alive, in the order made; a destroyed widget leaves a gap until the next rebuild.
std::vector<UIWidget*>& Registry() {
    static std::vector<UIWidget*> all;
    return all;
}

// The first widget made installs the hook; the static flag keeps later ones from adding it again,
// which would run RebuildAll several times a frame.
void EnsureHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    PlayerLoop::AddHook(
        FramePhase::Render, [] { UIWidget::RebuildAll(); }, kRebuildOrder);
}

}  // namespace

UIWidget::UIWidget() {
    EnsureHook();
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

UIWidget::~UIWidget() {
    auto& all = Registry();
    // Leaves a null instead of erasing, so a widget destroyed in the middle of RebuildAll doesn't
    // shift the others under the loop or spoil their stored indices.
    if (registryIndex_ < all.size() && all[registryIndex_] == this) all[registryIndex_] = nullptr;
}

void UIWidget::Awake() {
    // Components already on the object are kept, so Awake adds only what is missing.
    if (!GetComponent<MeshFilter>()) gameObject()->AddComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
}

float UIWidget::FinalAlpha() const {
    float a = color_.a;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* p = t->gameObject()->GetComponent<UIPanel>()) a *= p->alpha();
    return a;
}

// Geometry is made around the origin, and this shift brings the pivot point there. For TopLeft and
// an area of 100 x 40 the result is (50, -20): the centre goes right and down, and the top-left
// corner lands on the origin.
Vector2 UIWidget::PivotOffset(float w, float h) const {
    float px = 0.5f, py = 0.5f;
    switch (pivot) {
        case UIPivot::TopLeft:
            px = 0;
            py = 1;
            break;
        case UIPivot::Top:
            py = 1;
            break;
        case UIPivot::TopRight:
            px = 1;
            py = 1;
            break;
        case UIPivot::Left:
            px = 0;
            break;
        case UIPivot::Center:
            break;
        case UIPivot::Right:
            px = 1;
            break;
        case UIPivot::BottomLeft:
            px = 0;
            py = 0;
            break;
        case UIPivot::Bottom:
            py = 0;
            break;
        case UIPivot::BottomRight:
            px = 1;
            py = 0;
            break;
    }
    return {(0.5f - px) * w, (0.5f - py) * h};
}

void UIWidget::RebuildAll() {
    auto& all = Registry();
    // By index: a rebuild may make widgets, which join at the end.
    for (size_t i = 0; i < all.size(); ++i)
        if (UIWidget* w = all[i]; w && w->isActiveAndEnabled()) w->Rebuild();
    if (std::find(all.begin(), all.end(), nullptr) == all.end()) return;
    // Compacting waits until the loop is over, and the indices must be renumbered with it, since
    // the destructor finds its slot by them.
    std::erase(all, nullptr);
    for (size_t i = 0; i < all.size(); ++i) all[i]->registryIndex_ = i;
}

bool UIWidget::Placement::operator==(const Placement& o) const {
    if (!(color == o.color) || depth != o.depth || pivot != o.pivot || clipped != o.clipped)
        return false;
    // Without clipping the world matrix doesn't affect the mesh, so moving such a widget costs no
    // rebuild.
    if (!clipped) return true;
    return clip == o.clip && world == o.world;
}

const std::vector<Ref<UIPanel>>& UIWidget::Panels() {
    // The counters start at all ones, which makes the first call look the panels up. The check for
    // dead references keeps CurrentPlacement from dereferencing a destroyed panel.
    const bool stale =
        panelsHierarchy_ != Transform::hierarchyChanges() ||
        panelsPopulation_ != UIPanel::population() ||
        std::any_of(panels_.begin(), panels_.end(), [](const Ref<UIPanel>& p) { return !p; });
    if (stale) {
        panels_.clear();
        for (Transform* t = transform(); t; t = t->parent())
            if (auto* p = t->gameObject()->GetComponent<UIPanel>()) panels_.emplace_back(p);
        panelsHierarchy_ = Transform::hierarchyChanges();
        panelsPopulation_ = UIPanel::population();
    }
    return panels_;
}

UIWidget::Placement UIWidget::CurrentPlacement() {
    Placement p;
    p.color = color_;
    p.depth = depth_;
    p.pivot = pivot;
    // The panels' alpha, and their clip rectangles overlapped, in world x and y.
    for (const Ref<UIPanel>& ref : Panels()) {
        UIPanel* panel = ref.get();
        p.color.a *= panel->alpha();
        if (panel->clipping == UIClipping::None) continue;
        Rect r = panel->WorldClipRect();
        if (!p.clipped) {
            p.clip = r;
            p.clipped = true;
        } else {
            // Clips from x 0 to 100 and from 60 to 200 overlap in 60 to 100. Rectangles that don't
            // meet give a width or height that isn't positive, which Rebuild handles.
            p.clip = Rect::MinMaxRect(
                std::max(p.clip.xMin(), r.xMin()), std::max(p.clip.yMin(), r.yMin()),
                std::min(p.clip.xMax(), r.xMax()), std::min(p.clip.yMax(), r.yMax()));
        }
    }
    if (p.clipped) p.world = transform()->localToWorldMatrix();
    return p;
}

void UIWidget::Rebuild() {
    // Looked up again if the cached component has gone; with either one missing there is nothing
    // to build into.
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    if (!renderer_) renderer_ = GetComponent<MeshRenderer>();
    MeshFilter* filter = filter_.get();
    MeshRenderer* renderer = renderer_.get();
    if (!filter || !renderer) return;
    Placement placement = CurrentPlacement();
    // Content is compared last, after the cheaper reasons to rebuild; a missing mesh forces a
    // build even when all settings match.
    if (everBuilt_ && placement == built_ && !ContentChanged() && filter->sharedMesh()) return;

    std::shared_ptr<Material> material = DrawMaterial();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    // Without a material the lists stay empty, so a picture drawn earlier is cleared from the
    // mesh.
    if (material) Fill(vertices, uvs);
    ContentBuilt();
    built_ = placement;
    everBuilt_ = true;

    // Clip coordinates run from 0 to 1 across the clip rectangle. An unclipped widget gets the
    // middle at each vertex, which counts as inside.
    std::vector<Vector2> clipCoords(vertices.size(), Vector2(0.5f, 0.5f));
    if (placement.clipped) {
        const Rect& clip = placement.clip;
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (clip.width <= 0.0f || clip.height <= 0.0f) {
                clipCoords[i] = {-1.0f, -1.0f};  // nothing of it can show
                continue;
            }
            Vector4 w = placement.world * Vector4(vertices[i], 1.0f);
            // With the clip starting at x 100 and 200 wide, a vertex at world x 150 gets 0.25 and
            // one at 320 gets 1.1, outside.
            clipCoords[i] = {(w.x - clip.xMin()) / clip.width, (w.y - clip.yMin()) / clip.height};
        }
    }
    std::vector<Color> colors(vertices.size(), placement.color);

    // Set before the early return below, so a change of depth alone reaches the renderer without a
    // new upload.
    renderer->sortingOrder = depth_;
    if (material.get() != lastMaterial_) {
        renderer->SetSharedMaterial(material);
        lastMaterial_ = material.get();
    }
    if (vertices == lastVertices_ && uvs == lastUV_ && clipCoords == lastClip_ &&
        colors == lastColors_ && filter->sharedMesh())
        return;  // nothing changed: keep the uploaded mesh
    Mesh* mesh = filter->mesh();
    std::vector<int> triangles;
    for (int q = 0; q + 3 < static_cast<int>(vertices.size()); q += 4) {
        // Two triangles share the diagonal from the first corner to the third: quad 0 gives 0,1,2
        // and 0,2,3, the next 4,5,6 and 4,6,7.
        triangles.insert(triangles.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    }
    mesh->Clear();
    mesh->SetVertices(vertices);
    mesh->SetUV(uvs);
    mesh->SetUV2(clipCoords);
    mesh->SetColors(colors);
    mesh->SetTriangles(std::move(triangles));
    // Moved only after the upload has read them; they are what the next rebuild compares with.
    lastVertices_ = std::move(vertices);
    lastUV_ = std::move(uvs);
    lastClip_ = std::move(clipCoords);
    lastColors_ = std::move(colors);
}

Bounds UIWidget::CalculateRelativeBounds(Transform* relativeTo, Transform* content, bool* found) {
    Bounds out;
    bool any = false;
    Matrix4x4 toRelative = relativeTo->worldToLocalMatrix();
    for (UIWidget* w : content->gameObject()->GetComponentsInChildren<UIWidget>()) {
        if (!w->enabled()) continue;
        Bounds b = w->LocalBounds();
        Matrix4x4 m = toRelative * w->transform()->localToWorldMatrix();
        Vector3 mn = b.min(), mx = b.max();
        // The bits of i pick min or max on each axis. All eight corners are transformed because a
        // rotation can make any of them the outermost.
        for (int i = 0; i < 8; ++i) {
            Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
            Vector3 p = Vector3(m * Vector4(corner, 1.0f));
            if (!any) {
                // The first point starts the box; growing the default bounds instead would pull
                // the origin in.
                out = Bounds(p, Vector3(0));
                any = true;
            } else {
                out.Encapsulate(p);
            }
        }
    }
    if (found) *found = any;
    return out;
}

BoxCollider* UIWidget::AddCollider(GameObject* go) {
    auto* box = go->GetComponent<BoxCollider>();
    if (!box) box = go->AddComponent<BoxCollider>();
    bool found = false;
    Bounds b = CalculateRelativeBounds(go->transform(), go->transform(), &found);
    // With no widget found, the collider keeps the centre and size it had.
    if (found) {
        box->SetCenter(b.center);
        box->SetSize({b.size().x, b.size().y, 0.0f});
    }
    return box;
}

}  // namespace engine
