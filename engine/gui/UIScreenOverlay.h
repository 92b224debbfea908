#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Camera;
class GameObject;
class Transform;
class UIAtlas;
class UILabel;
class UISprite;

// GUI drawn over everything else in screen pixels: its own orthographic camera, above the
// scene's cameras, sees only the overlay's layer and a stretch of the world far off to one side,
// so no scene camera sees the overlay's widgets whatever its culling mask. The overlay's
// children are placed in pixels from the screen's lower-left corner; the camera follows the
// screen's size every frame.
class UIScreenOverlay : public Behaviour {
  public:
    // A root object of that name carrying the overlay and its camera.
    static UIScreenOverlay* Create(const std::string& name, int layer, float cameraDepth);

    int layer() const { return layer_; }
    Camera* camera() const;
    // Fits the camera to the screen now (also done every LateUpdate).
    void FitScreen();
    void LateUpdate() override;

    // A plain rectangle in pixels (x, y from the lower-left), tinted, under `parent` (the
    // overlay when null).
    UISprite* AddRect(const std::string& name, const Rect& pixels, const Color& color, int depth,
                      Transform* parent = nullptr);
    // A picture of an atlas stretched over a rectangle.
    UISprite* AddPicture(const std::string& name, std::shared_ptr<UIAtlas> atlas,
                         const std::string& sprite, const Rect& pixels, int depth,
                         Transform* parent = nullptr);
    // Text centred at a point.
    UILabel* AddLabel(const std::string& name, const std::string& text, Vector2 centre,
                      int fontSize, const Color& color, int depth, Transform* parent = nullptr);
    // Places an object made by the calls above at a new rectangle.
    static void Place(GameObject* object, const Rect& pixels);

    // One white picture ("White") for plain rectangles.
    static std::shared_ptr<UIAtlas> WhiteAtlas();

  private:
    int layer_ = 31;
};

}  // namespace engine
