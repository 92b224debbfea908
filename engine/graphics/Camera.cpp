/*
 * Keeps a registry of live cameras, converts points between world, viewport and screen space, and
 * draws the scene once per enabled camera. The point conversions and rendering share the same view
 * and projection matrices, and these follow the transform, lens settings and pixel viewport at the
 * time of the call. RenderAll walks the enabled cameras in depth order, and Render binds one
 * camera's target, clears it, collects and sorts the visible renderer and material pairs, then
 * draws them. Render puts the previously active target back, and once drawing has begun the
 * previous current camera too, so one render may run inside another.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Shader.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
    // Never destroyed: the scene objects (and their cameras) are torn down at exit after any
    // static made later than them, and each camera still takes itself off this list then.
    static auto* all = new std::vector<Camera*>;
    return *all;
}
int g_created = 0;
Camera* g_current = nullptr;

// One draw of one renderer with one of its materials. The pointers are borrowed and used only
// within a single Render call.
struct DrawItem {
    Renderer* renderer;
    Material* material;
    int queue;
    float depth;  // along the camera's forward axis
    int order;
    int sub;
};

}  // namespace

Camera::Camera() : order_(++g_created) {
    Registry().push_back(this);
}

// Clearing g_current as well keeps current() from returning a destroyed camera.
Camera::~Camera() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (g_current == this) g_current = nullptr;
}

// The edges are clamped, not the width, so a viewport hanging off the target loses the part
// outside. On a target 800 pixels wide, x = -0.25 with width 0.5 gives edges 0 and 0.25, hence 200
// pixels from the left.
Rect Camera::pixelRect() const {
    float w = targetTexture_ ? static_cast<float>(targetTexture_->width())
                             : static_cast<float>(Screen::width());
    float h = targetTexture_ ? static_cast<float>(targetTexture_->height())
                             : static_cast<float>(Screen::height());
    float x0 = Mathf::Clamp01(rect_.x), y0 = Mathf::Clamp01(rect_.y);
    float x1 = Mathf::Clamp01(rect_.x + rect_.width), y1 = Mathf::Clamp01(rect_.y + rect_.height);
    return Rect(std::round(x0 * w), std::round(y0 * h), std::round((x1 - x0) * w),
                std::round((y1 - y0) * h));
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height);
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Cameras ignore scale; camera space looks down -z as GL's does.
    Matrix4x4 m = Matrix::TRS(transform()->position(), transform()->rotation(), Vec3::one);
    // The flip is applied first, in camera space, so (0, 0, -5) becomes (0, 0, 5) and lands 5
    // units ahead along the transform's +z.
    return m * glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    // The size is half the height: size 5 with aspect 2 shows 10 units to either side and 5 up and
    // down.
    if (orthographic_)
        return glm::ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_,
                          orthographicSize_, near_, far_);
    return glm::perspective(fieldOfView_ * Mathf::Deg2Rad, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 v = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 c = projectionMatrix() * v;
    float w = std::abs(c.w) > 1e-12f ? c.w : 1e-12f;
    return {(c.x / w + 1) * 0.5f, (c.y / w + 1) * 0.5f, -v.z};
}

// Undoes the projection by hand, because vp.z is a distance in front of the camera and not a clip
// depth. In perspective the offset grows with distance: with a 90 degree field of view and aspect
// 1, the right edge (x = 1) at z = 10 lies 10 units to the side. At z = 0 every viewport point
// collapses onto the camera.
Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    Matrix4x4 p = projectionMatrix();
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    Vector4 view;
    if (orthographic_)
        view = Vector4((nx - p[3][0]) / p[0][0], (ny - p[3][1]) / p[1][1], -z, 1);
    else
        view = Vector4(nx * z / p[0][0], ny * z / p[1][1], -z, 1);
    return Vector3(cameraToWorldMatrix() * view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {(s.x - r.x) / std::max(r.width, 1.0f), (s.y - r.y) / std::max(r.height, 1.0f), s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // In perspective this point only supplies the direction, so the near distance must not be 0,
    // or it would coincide with the camera position.
    Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, near_));
    if (orthographic_) return Ray(onNear, transform()->forward());
    return Ray(transform()->position(), onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        return a->order_ < b->order_;
    });
    return out;
}

int Camera::allCamerasCount() {
    return static_cast<int>(allCameras().size());
}

Camera* Camera::main() {
    // Among several tagged cameras the one with the lowest depth wins, then the oldest.
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* Camera::current() {
    return g_current;
}

void Camera::Render() {
    if (!GraphicsDevice::IsReady()) {
        Log::Error("Camera.Render: no graphics device");
        return;
    }
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(targetTexture_.get());
    if (targetTexture_ && RenderTexture::active() != targetTexture_.get()) {
        RenderTexture::SetActive(previous);
        return;  // could not create the target; Create logged why
    }
    Rect r = pixelRect();
    if (r.width <= 0 || r.height <= 0) {
        RenderTexture::SetActive(previous);
        return;
    }
    GL::Viewport(r);
    Camera* outer = g_current;
    g_current = this;

    Color bg = backgroundColor_;
    switch (clearFlags_) {
        // Both modes fill with the background colour; no sky is drawn here.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            GL::Clear(true, true, bg);
            break;
        // Colour stays, so this camera draws over what earlier ones left on the target.
        case CameraClearFlags::Depth:
            GL::Clear(true, false, bg);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    DrawContext ctx;
    ctx.camera = this;
    ctx.view = worldToCameraMatrix();
    ctx.projection = projectionMatrix();
    if (Light* light = Light::main()) {
        Vector3 d = light->transform()->forward();
        ctx.lightDirection[0] = d.x, ctx.lightDirection[1] = d.y, ctx.lightDirection[2] = d.z;
        ctx.lightColor[0] = light->color.r * light->intensity;
        ctx.lightColor[1] = light->color.g * light->intensity;
        ctx.lightColor[2] = light->color.b * light->intensity;
    }
    ctx.ambient[0] = Light::ambient.r, ctx.ambient[1] = Light::ambient.g,
    ctx.ambient[2] = Light::ambient.b;

    std::vector<DrawItem> items;
    Vector3 camPos = transform()->position();
    Vector3 camFwd = transform()->forward();
    for (Renderer* rend : Renderer::All()) {
        if (!rend->isActiveAndEnabled() || !rend->HasGeometry()) continue;
        // Each layer is one bit: layer 3 tests bit value 8. The default mask of -1 has every bit
        // set.
        if (!(cullingMask_ & (1 << rend->gameObject()->layer()))) continue;
        float d = Vec3::Dot(rend->bounds().center - camPos, camFwd);
        const auto& mats = rend->sharedMaterials();
        for (size_t i = 0; i < mats.size(); ++i)
            if (mats[i])
                items.push_back({rend, mats[i].get(), mats[i]->renderQueue(), d,
                                 rend->creationOrder(), static_cast<int>(i)});
    }
    // Queues below 2500 count as opaque and go front to back; the rest go back to front, so
    // blended surfaces cover what lies behind them. At queue 3000, depth 9 is drawn before depth
    // 4; at queue 2000, after it. Sorting order outranks depth. Creation order and material slot
    // settle ties, as std::sort alone would not keep them steady from frame to frame.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        bool aOpaque = a.queue < 2500, bOpaque = b.queue < 2500;
        if (aOpaque != bOpaque) return aOpaque;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.depth != b.depth) return aOpaque ? a.depth < b.depth : a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.sub < b.sub;
    });
    for (const DrawItem& item : items) {
        if (!item.material->SetPass(0)) continue;
        item.renderer->DrawGeometry(ctx, *item.material);
    }

    g_current = outer;
    RenderTexture::SetActive(previous);
}

void Camera::RenderAll() {
    if (!GraphicsDevice::IsReady()) return;
    GraphicsDevice::BeginFrame();
    // Iterates over a snapshot, so enabling or disabling a camera during the loop does not change
    // which ones render this frame.
    for (Camera* c : allCameras()) c->Render();
    RenderTexture::SetActive(nullptr);
}

}  // namespace engine
