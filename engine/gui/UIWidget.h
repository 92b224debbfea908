#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class BoxCollider;
class Material;
class MeshFilter;
class MeshRenderer;
class UIPanel;

enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Something the GUI draws: quads in the object's local space, tinted by its colour, faded by
// the alpha of the panels above it and cut by their clip rectangles. Depth orders widgets (higher
// in front). The geometry is rebuilt just before the cameras render, and only for a widget whose
// picture, colour, panels or (when clipped) place changed: a GUI of a thousand widgets costs the
// frame only what moved.
class UIWidget : public Behaviour {
  public:
    UIWidget();
    ~UIWidget() override;

    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    UIPivot pivot = UIPivot::Center;

    // This widget's colour alpha times every panel alpha above it.
    float FinalAlpha() const;
    // The drawn area in the object's local space.
    virtual Bounds LocalBounds() const = 0;

    // Rebuilds the mesh now (otherwise done before rendering).
    void Rebuild();
    // Every widget that needs it; the frame's render step calls it before the cameras draw.
    static void RebuildAll();

    // Bounds of every active widget at or below `content`, in the space of `relativeTo`.
    static Bounds CalculateRelativeBounds(Transform* relativeTo, Transform* content,
                                          bool* found = nullptr);
    // Fits a box collider (added if missing) around the widgets at or below the object, so that
    // ray casts through the GUI camera find it.
    static BoxCollider* AddCollider(GameObject* go);

    void Awake() override;

  protected:
    // Quads in local space, four corners each (bottom-left, top-left, top-right, bottom-right).
    virtual void Fill(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs) = 0;
    virtual std::shared_ptr<Material> DrawMaterial() const = 0;
    // Whether Fill or DrawMaterial may give something else than at the last build: the widget's
    // own settings and pictures (the base class watches colour, pivot, depth, panels and
    // placement). A subclass that cannot tell says true, and is rebuilt every frame.
    virtual bool ContentChanged() const { return true; }
    // Notes what the build just made was made from.
    virtual void ContentBuilt() {}
    // How the pivot moves geometry made around the centre of a w x h area.
    Vector2 PivotOffset(float w, float h) const;

  private:
    // Everything outside Fill that the mesh is made from.
    struct Placement {
        Color color;  // alpha: the final alpha
        int depth = 0;
        UIPivot pivot = UIPivot::Center;
        bool clipped = false;
        Rect clip;
        Matrix4x4 world{1.0f};  // compared only when clipped
        bool operator==(const Placement& o) const;
    };
    Placement CurrentPlacement();
    // The panels at and above this object, nearest first; looked up again when the hierarchy
    // or the set of panels changed.
    const std::vector<Ref<UIPanel>>& Panels();

    int depth_ = 0;
    Color color_ = Color::white();
    std::vector<Vector3> lastVertices_;
    std::vector<Vector2> lastUV_, lastClip_;
    std::vector<Color> lastColors_;
    Material* lastMaterial_ = nullptr;
    Ref<MeshFilter> filter_;
    Ref<MeshRenderer> renderer_;
    std::vector<Ref<UIPanel>> panels_;
    unsigned long long panelsHierarchy_ = ~0ull, panelsPopulation_ = ~0ull;
    Placement built_;
    bool everBuilt_ = false;
    size_t registryIndex_ = 0;
};

}  // namespace engine
