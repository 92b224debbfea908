#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Renders the renderers whose layer is in its culling mask, into its target texture or the
// screen. Left-handed world, looking along its transform's +z. Screen points are pixels of the
// camera's target, origin bottom-left; their z is the distance in front of the camera.
class Camera : public Behaviour {
  public:
    Camera();
    ~Camera() override;

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float orthographicSize() const { return orthographicSize_; }  // half the view height
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float depth() const { return depth_; }  // lower depths render first
    void SetDepth(float d) { depth_ = d; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }

    // Null renders to the screen.
    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    const std::shared_ptr<RenderTexture>& targetTextureShared() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
        targetTexture_ = std::move(texture);
    }

    // Normalised viewport on the target (0..1).
    Rect rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    // The viewport in pixels of the target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the viewport, unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }

    // World to camera space, camera space as GL has it (looking down -z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Camera space to clip space, GL conventions.
    Matrix4x4 projectionMatrix() const;

    // Renders now into the target texture or the screen.
    void Render();

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // The first enabled camera of an active object tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras of active objects, in depth order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();
    // The camera rendering right now, or null.
    static Camera* current();

    // Renders every enabled camera in depth order (the frame's render step).
    static void RenderAll();

  private:
    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    int cullingMask_ = -1;
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
    Rect rect_{0, 0, 1, 1};
    float aspectOverride_ = 0.0f;
    int order_ = 0;  // creation order, to keep equal depths stable
};

}  // namespace engine
