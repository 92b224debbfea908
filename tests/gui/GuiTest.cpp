/*
 * Tests the GUI widgets, panels, buttons, tweens, anchors and labels by running frames, rendering
 * through an orthographic-style GUI setup into a texture and comparing pixels or component state.
 * The GuiTest fixture owns the camera, event handler and render target, while its helpers build
 * one-colour atlases and sprites and convert GUI units to pixels. Picture tests change a widget,
 * call Draw, which advances one frame before rendering, and then sample the result with At. Input
 * tests queue pointer events and run frames so that the handler can deliver them.
 * DraggablePanelTest adds a scrollable row of items, and the last test writes a whole scene to a
 * PNG in the build directory.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Shader.h"
#include "engine/gui/TweenPosition.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIButtonScale.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UICheckbox.h"
#include "engine/gui/UIDraggablePanel.h"
#include "engine/gui/UIImageButton.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/sprites/SpriteSheet.h"
#include "tests/graphics/GraphicsFixture.h"

using namespace engine;

namespace {

// Make puts its objects on this layer and the camera is configured with it, so an object created
// another way needs SetLayer(kGuiLayer) too, as "Clip" does below.
constexpr int kGuiLayer = 14;
// The view is 2048 units high, so these pixels cover 1024 x 2048 units: x from -512 to 512 and y
// from -1024 to 1024.
constexpr int kWidth = 256, kHeight = 512;  // 4 GUI units a pixel

const Color32 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255),
    kClear(0, 0, 0, 0);

// Stands in for the object a button notifies. The message table binds the text "Clicked" to the
// method, so the button reaches it by functionName without knowing this type.
class Receiver : public Behaviour {
    ENGINE_MESSAGES()
  public:
    // Sender names in the order the messages came; both the number of entries and the names are
    // checked.
    std::vector<std::string> heard;
    void Clicked(GameObject* sender) { heard.push_back(sender ? sender->name() : "nobody"); }
};
ENGINE_MESSAGE_TABLE(Receiver, Behaviour, {"Clicked", &Receiver::Clicked})

class GuiTest : public GraphicsTest {
  protected:
    // Builds the scene after the base fixture is up. The screen size is set before the camera and
    // widgets exist, and the same size is used for the target so that one mapping serves both
    // tapping and sampling.
    void SetUp() override {
        GraphicsTest::SetUp();
        RegisterBuiltinShaders();
        // Static, so Input::Update is hooked once for the whole process and not again by each
        // test's SetUp.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            PlayerLoop::AddHook(
                FramePhase::Input, [] { Input::Update(); }, -20);
        }
        Input::Reset();
        // Name lookup before :: ignores functions, so this still means the engine's Screen
        // although the fixture has a Screen() method of its own.
        Screen::SetSize(kWidth, kHeight);
        target = RenderTexture::New(kWidth, kHeight);
        GameObject* camObj = GameObject::Create("Camera");
        cam = camObj->AddComponent<Camera>();
        UICamera::ConfigureGuiCamera(cam, kGuiLayer);
        // Set after ConfigureGuiCamera so that these values hold. With a fully transparent
        // background, a pixel equal to kClear means that no widget was drawn there.
        cam->SetClearFlags(CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(Color::clear());
        cam->SetTargetTexture(target);
        handler = camObj->AddComponent<UICamera>();
    }
    void TearDown() override {
        Input::Reset();
        GraphicsTest::TearDown();
    }

    // An atlas of one colour: sprites "Button" (whole), "Check" and "Half" (its left half).
    static std::shared_ptr<UIAtlas> SolidAtlas(const std::string& name, Color32 colour) {
        // "Half" is 4 wide with 4 trimmed on its right, so it still counts as 8 wide. On a
        // 400-unit sprite centred at 0 it fills x from -200 to 0 and leaves 0 to 200 empty.
        auto sheet = SpriteSheet::FromJson(R"({"width": 8, "height": 8, "sprites": [
            {"name": "Button", "x": 0, "y": 0, "width": 8, "height": 8},
            {"name": "Check", "x": 0, "y": 0, "width": 8, "height": 8},
            {"name": "Half", "x": 0, "y": 0, "width": 4, "height": 8, "trimRight": 4}]})",
                                           name);
        auto tex = Texture2D::Create(8, 8, TextureFormat::RGBA32, false);
        tex->Fill(colour);
        tex->SetFilterMode(FilterMode::Point);
        tex->Apply();
        sheet->SetTexture(tex);
        return std::make_shared<UIAtlas>(sheet);
    }

    static GameObject* Make(const std::string& name, Transform* parent, Vector3 position,
                            Vector3 scale = {1, 1, 1}) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(kGuiLayer);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalScale(scale);
        return go;
    }

    static UISprite* MakeSprite(const std::string& name, Transform* parent,
                                std::shared_ptr<UIAtlas> atlas, const std::string& spriteName,
                                Vector3 position, Vector2 size) {
        // A widget's size is its local scale, here {400, 400, 1} for a 400 x 400 sprite. Anything
        // parented to a sprite would be stretched with it, which is why buttons and tabs below are
        // unscaled objects with sprites as children.
        GameObject* go = Make(name, parent, position, {size.x, size.y, 1});
        auto* s = go->AddComponent<UISprite>();
        s->SetAtlas(std::move(atlas));
        s->SetSpriteName(spriteName);
        return s;
    }

    // Renders a frame and reads the GUI camera's picture back.
    std::vector<Color32> Draw() {
        // The frame has to run before the render: it lets the widgets and panels take up changes
        // made since the last picture.
        Frames(1);
        cam->Render();
        return ReadBack(target.get());
    }
    // The pixel at a point in GUI units ((0, 0) the centre).
    static Color32 At(const std::vector<Color32>& px, float x, float y) {
        // At 0.25 pixel a unit, x = 190 gives 128 + 47.5, cut to column 175. There is no range
        // check, so x must stay below 512 and y below 1024; a larger x would land in the next row.
        int ix = static_cast<int>(kWidth / 2 + x * kHeight / 2048.0f);
        int iy = static_cast<int>(kHeight / 2 + y * kHeight / 2048.0f);
        return px[static_cast<size_t>(iy) * kWidth + ix];
    }
    // The screen point of a GUI point.
    static Vector2 Screen(float x, float y) {
        // Uses the same mapping as At but keeps fractions, so a tap and a pixel sample at one GUI
        // point meet the same widget: (-400, 0) becomes (28, 256).
        return {kWidth / 2 + x * kHeight / 2048.0f, kHeight / 2 + y * kHeight / 2048.0f};
    }

    std::shared_ptr<RenderTexture> target;
    Camera* cam = nullptr;
    UICamera* handler = nullptr;
};

// The sprite holds only the reference atlas and is never touched again, so each change of picture
// must come through the chain that Resolve follows.
TEST_F(GuiTest, AReplacedAtlasChangesWhatItsSpritesDraw) {
    auto reference = UIAtlas::CreateReference("guiPanelAtlas");
    auto red = SolidAtlas("GUI_Panel", kRed);
    auto blue = SolidAtlas("GUI_Panel_Small", kBlue);
    auto empty = std::make_shared<UIAtlas>(
        SpriteSheet::FromJson(R"({"width": 2, "height": 2, "sprites": []})", "EmptyAtlas"));
    MakeSprite("Button_Home", nullptr, reference, "Button", {0, 0, 0}, {400, 400});

    EXPECT_TRUE(Near(At(Draw(), 0, 0), kClear));  // the reference points nowhere yet
    ASSERT_TRUE(reference->SetReplacement(red));
    EXPECT_TRUE(Near(At(Draw(), 0, 0), kRed));
    ASSERT_TRUE(reference->SetReplacement(blue));
    EXPECT_EQ(reference->Resolve()->name, "GUI_Panel_Small");
    auto px = Draw();
    EXPECT_TRUE(Near(At(px, 0, 0), kBlue));
    // The sprite reaches 200 units from the centre, so 190 lies just inside its corner and 210
    // just outside its edge.
    EXPECT_TRUE(Near(At(px, 190, 190), kBlue));
    EXPECT_TRUE(Near(At(px, 210, 0), kClear));
    reference->SetReplacement(empty);
    EXPECT_TRUE(Near(At(Draw(), 0, 0), kClear));

    // A chain that would lead back to itself is refused.
    blue->SetReplacement(reference);
    // Blue now leads to reference, which still leads to the empty atlas, so that link is allowed.
    // Pointing reference at blue would close the loop; the call returns false and logs the one
    // error counted here.
    EXPECT_FALSE(reference->SetReplacement(blue));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(GuiTest, AClippedPanelHidesChildrenOutsideItsRectangleAndFadesThem) {
    auto atlas = SolidAtlas("GUI", kRed);
    GameObject* panelObj = Make("Panel_DraggableStamps", nullptr, {0, 0, 0});
    auto* panel = panelObj->AddComponent<UIPanel>();
    // Centre and size, so x and y run from -300 to 300. "across" spans 200 to 400 and is cut at
    // 300, while "outside" spans 350 to 550 and is hidden.
    panel->SetClipRect({0, 0}, {600, 600});
    MakeSprite("inside", panelObj->transform(), atlas, "Button", {0, 0, 0}, {200, 200});
    MakeSprite("across", panelObj->transform(), atlas, "Button", {300, 0, 0}, {200, 200});
    MakeSprite("outside", panelObj->transform(), atlas, "Button", {450, 0, 0}, {200, 200});
    MakeSprite("free", nullptr, atlas, "Button", {400, 500, 0}, {200, 200});

    auto px = Draw();
    EXPECT_TRUE(Near(At(px, 0, 0), kRed));
    EXPECT_TRUE(Near(At(px, 260, 0), kRed));    // the part of "across" inside
    EXPECT_TRUE(Near(At(px, 340, 0), kClear));  // its part outside
    EXPECT_TRUE(Near(At(px, 450, 0), kClear));
    EXPECT_TRUE(Near(At(px, 400, 500), kRed));  // not in the panel: not clipped

    // Moving the panel the way a scroll does keeps the rectangle on the screen.
    auto* drag = panelObj->AddComponent<UIDraggablePanel>();
    drag->MoveAbsolute({-400, 0, 0});
    // The clip centre is in the panel's own space, so it moves by +400 as the panel moves by -400,
    // and the visible window stays at -300 to 300 on the screen.
    EXPECT_EQ(panel->clipCenter(), Vector2(400, 0));
    px = Draw();
    // After the move "across" spans -200 to 0, "outside" -50 to 150 and "inside" -500 to -300,
    // which is just past the window's left edge.
    EXPECT_TRUE(Near(At(px, -150, 0), kRed));    // "across" moved in
    EXPECT_TRUE(Near(At(px, 100, 0), kRed));     // "outside" moved in
    EXPECT_TRUE(Near(At(px, 250, 0), kClear));   // nothing there now
    EXPECT_TRUE(Near(At(px, -400, 0), kClear));  // "inside" moved out

    panel->SetAlpha(0.5f);
    // Panel alpha multiplies into its widgets: red at half alpha over a clear background gives 255
    // * 0.5, about 128, in both red and alpha. The margin of 2 allows for rounding.
    EXPECT_TRUE(Near(At(Draw(), 100, 0), Color32(128, 0, 0, 128), 2));
}

// Widgets keep their mesh while nothing about them changes; each change below must still reach
// the picture in the frame it is made, after a frame drawn unchanged.
TEST_F(GuiTest, EveryChangeToAWidgetOrWhatIsAboveItReachesThePicture) {
    // One change and one sample point. The point is chosen so that its colour differs before and
    // after; a mesh that was wrongly kept would still show the old colour.
    struct Case {
        const char* what;
        std::function<void(UISprite*, GameObject* holder)> change;
        float x, y;  // a point whose colour the change alters
        Color32 before, after;
    };
    // Tint multiplies the texture, so a blue tint on the red atlas gives opaque black, not blue.
    // The pivot case writes a plain field, so the widget has to notice the difference without a
    // setter call. With a left pivot the sprite spans 0 to 400 instead of -200 to 200, which
    // brings x = 300 inside.
    const std::vector<Case> cases = {
        {"colour", [](UISprite* s, GameObject*) { s->SetColor(Color(0, 0, 1, 1)); }, 0, 0, kRed,
         Color32(0, 0, 0, 255)},
        {"alpha", [](UISprite* s, GameObject*) { s->SetAlpha(0); }, 0, 0, kRed, kClear},
        {"picture", [](UISprite* s, GameObject*) { s->SetSpriteName("Half"); }, 150, 0, kRed,
         kClear},
        {"unknown picture", [](UISprite* s, GameObject*) { s->SetSpriteName("Missing"); }, 0, 0,
         kRed, kClear},
        {"pivot", [](UISprite* s, GameObject*) { s->pivot = UIPivot::Left; }, 300, 0, kClear, kRed},
        {"atlas", [this](UISprite* s, GameObject*) { s->SetAtlas(SolidAtlas("Blue", kBlue)); }, 0,
         0, kRed, kBlue},
        {"panel above fades",
         [](UISprite*, GameObject* holder) { holder->GetComponent<UIPanel>()->SetAlpha(0); }, 0, 0,
         kRed, kClear},
        {"panel added above",
         [](UISprite*, GameObject* holder) {
             // The new panel sits on "Outer", above the sprite's own panel. Its window covers x
             // from -550 to -450, so the sprite at 0 vanishes only if clipping by panels further
             // up also counts.
             auto* p = holder->transform()->parent()->gameObject()->AddComponent<UIPanel>();
             p->SetClipRect({-500, 0}, {100, 100});
         },
         0, 0, kRed, kClear},
        {"moved under a clipping panel",
         [](UISprite* s, GameObject*) {
             GameObject* clip = GameObject::Create("Clip");
             clip->SetLayer(kGuiLayer);
             clip->AddComponent<UIPanel>()->SetClipRect({0, 0}, {100, 100});
             // Keeping the world position leaves the sprite centred at 0, so x = 150 goes clear
             // because of the 100-unit clip window (-50 to 50) and not because the sprite moved.
             s->transform()->SetParent(clip->transform(), true);
         },
         150, 0, kRed, kClear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* outer = Make("Outer", nullptr, {0, 0, 0});
        GameObject* holder = Make("Holder", outer->transform(), {0, 0, 0});
        holder->AddComponent<UIPanel>();
        UISprite* sprite = MakeSprite("Sprite", holder->transform(), SolidAtlas("Red", kRed),
                                      "Button", {0, 0, 0}, {400, 400});
        // The first draw builds the meshes and the second draws them unchanged, so the change that
        // follows meets a widget already at rest.
        Draw();
        EXPECT_TRUE(Near(At(Draw(), c.x, c.y), c.before));
        c.change(sprite, holder);
        EXPECT_TRUE(Near(At(Draw(), c.x, c.y), c.after));
        DestroyImmediate(outer);
        // In the reparenting case the sprite has left "Outer" and goes with "Clip" instead. The
        // other cases create no such object, so Find may return null. Leftovers would show up in
        // the next case's picture.
        if (GameObject* clip = GameObject::Find("Clip")) DestroyImmediate(clip);
    }
}

// A 400 x 200 window over a row of items 1000 wide and 100 high, so there is content to scroll
// along x but none to spare along y.
class DraggablePanelTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        auto atlas = SolidAtlas("GUI", kRed);
        GameObject* panelObj = Make("Panel_DraggableColorPicker", nullptr, {0, 0, 0});
        panel = panelObj->AddComponent<UIPanel>();
        panel->SetClipRect({0, 0}, {400, 200});
        drag = panelObj->AddComponent<UIDraggablePanel>();
        // Ten 100-wide items from x = -200 to 800.
        for (int i = 0; i < 10; ++i)
            MakeSprite("item" + std::to_string(i), panelObj->transform(), atlas, "Button",
                       {-150.0f + 100 * i, 0, 0}, {100, 100});
    }
    // One drag step as a scroll view makes it: momentum first, then the move.
    void DragStep(float dx) {
        Vector3 offset(dx, 0, 0);
        // Interpolating from m to m + d by 0.67 adds 0.67 * d, so momentum builds up over the
        // steps. For dx = -40 each step adds -0.268 * momentumAmount before any damping in the
        // frame.
        drag->momentum = Vec3::Lerp(
            drag->momentum, drag->momentum + offset * (drag->momentumAmount * 0.01f), 0.67f);
        drag->MoveAbsolute(offset);
        Frames(1);
    }
    // Distance from the window's left edge to the first item, both in the panel's space: at the
    // start -200 - 0 + 200 = 0. Positive means a gap at the left, negative means the start has
    // scrolled out.
    float ContentLeftOnScreen() {
        return drag->bounds().min().x - panel->clipCenter().x + panel->clipSize().x / 2;
    }

    UIPanel* panel = nullptr;
    UIDraggablePanel* drag = nullptr;
};

TEST_F(DraggablePanelTest, KeepsMovingWithMomentumAfterReleaseAndSpringsBackInsideItsBounds) {
    EXPECT_TRUE(drag->shouldMove());
    // Clearing the flag makes the next bounds() call measure the items again instead of returning
    // the stored box.
    drag->calculatedBounds = false;
    EXPECT_EQ(drag->bounds().min().x, -200.0f);
    EXPECT_EQ(drag->bounds().max().x, 800.0f);

    drag->pressed = true;
    for (int i = 0; i < 5; ++i) DragStep(-40);
    float atRelease = drag->transform()->localPosition().x;
    // Five steps of -40 land on exactly -200, so momentum is gathered but must not move the panel
    // while it is pressed.
    EXPECT_FLOAT_EQ(atRelease, -200.0f);
    drag->pressed = false;
    Frames(5);
    float glided = drag->transform()->localPosition().x;
    // No more drag steps are made after the release, so going more than 10 units further can only
    // come from the stored momentum.
    EXPECT_LT(glided, atRelease - 10.0f);  // still moving left
    Frames(120);
    float rest = drag->transform()->localPosition().x;
    EXPECT_LT(rest, glided);
    Frames(10);
    EXPECT_FLOAT_EQ(drag->transform()->localPosition().x, rest);  // and it comes to rest
    EXPECT_EQ(drag->transform()->localPosition().y, 0.0f);        // only x is dragged

    // Pulled past the start, it springs back until the first item meets the left edge.
    drag->pressed = true;
    // Drops what is left of the first glide, so that the second drag starts from its own steps
    // alone.
    drag->momentum = Vec3::zero;
    for (int i = 0; i < 10; ++i) DragStep(100);
    // Ten steps of 100 carry the panel 1000 units right, well past the start, and holding it
    // pressed keeps it from springing back yet.
    EXPECT_GT(ContentLeftOnScreen(), 100.0f);
    drag->pressed = false;
    Frames(120);
    drag->calculatedBounds = false;
    EXPECT_NEAR(ContentLeftOnScreen(), 0.0f, 0.05f);
    EXPECT_NEAR(drag->transform()->localPosition().x, 0.0f, 0.05f);
    // The panel and its clip centre must return together; if only one did, the window would end up
    // shifted on the screen.
    EXPECT_NEAR(panel->clipCenter().x, 0.0f, 0.05f);
    EXPECT_FALSE(drag->isSpringing());
}

TEST_F(DraggablePanelTest, ContentsNarrowerThanTheRectangleDoNotMove) {
    // The items are 1000 wide and fit in 2000, so there is nothing to scroll along x.
    panel->SetClipRect({0, 0}, {2000, 200});
    drag->calculatedBounds = false;
    EXPECT_FALSE(drag->shouldMove());
    // Scale picks the axes that may be dragged, here y alone. The items are 100 high against a
    // 50-high window, so movement is now needed, while the overflow along x no longer counts.
    drag->scale = {0, 1, 0};
    panel->SetClipRect({0, 0}, {400, 50});
    drag->calculatedBounds = false;
    EXPECT_TRUE(drag->shouldMove());  // taller than 50 along the dragged axis
}

// Follows a pointer from the input queue through the event handler to the collider it hits and on
// to the components on that object. All positions go through Screen(), since input is given in
// pixels.
TEST_F(GuiTest, ButtonsCheckBoxesAndPressScalingAnswerTheEventHandler) {
    auto atlas = SolidAtlas("GUI", kRed);
    GameObject* ui = Make("UI", nullptr, {0, 0, 0});
    auto* receiver = ui->AddComponent<Receiver>();

    GameObject* buttonObj = Make("Button_Photo", nullptr, {-400, 0, 0});
    MakeSprite("Background", buttonObj->transform(), atlas, "Button", {0, 0, 0}, {300, 300});
    auto* button = buttonObj->AddComponent<UIImageButton>();
    button->pressedSprite = "Half";
    button->eventReceiver = ui;
    button->functionName = "Clicked";
    auto* press = buttonObj->AddComponent<UIButtonScale>();
    auto* box = UIWidget::AddCollider(buttonObj);
    // The button object has no widget of its own and the collider takes its size from the child
    // sprite, so the sprite must exist before AddCollider is called.
    EXPECT_EQ(box->size(), Vector3(300, 300, 0));

    // Down and up are separated by frames so that the handler sees a press and then a release, and
    // the last frames let the click be delivered before the caller checks it.
    auto tap = [&](Vector2 p) {
        Input::Queue(InputEvent::Down(0, p));
        Frames(2);
        Input::Queue(InputEvent::Up(0, p));
        Frames(2);
    };

    Input::Queue(InputEvent::Down(0, Screen(-400, 0)));
    // Enough frames for the scale animation to finish, so the pressed scale can be compared
    // closely; the picture swap is checked at the same time.
    Frames(15);
    auto* sprite = buttonObj->GetComponentInChildren<UISprite>();
    EXPECT_EQ(sprite->spriteName(), "Half");
    EXPECT_NEAR(buttonObj->transform()->localScale().x, press->pressed.x, 1e-3f);
    Input::Queue(InputEvent::Up(0, Screen(-400, 0)));
    Frames(15);
    EXPECT_EQ(sprite->spriteName(), "Button");
    EXPECT_NEAR(buttonObj->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(receiver->heard, std::vector<std::string>{"Button_Photo"});

    // With the handler's input off, nothing hears a tap.
    handler->useMouse = false;
    handler->useTouch = false;
    tap(Screen(-400, 0));
    // Still the one click from before. Only mouse input is turned on again afterwards, so the taps
    // on the check boxes arrive that way.
    EXPECT_EQ(receiver->heard.size(), 1u);
    handler->useMouse = true;

    // Two check boxes in one radio group: checking one unchecks the other.
    GameObject* tabs = Make("Tabs", nullptr, {0, 0, 0});
    UICheckbox* boxes[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* tab =
            Make("Tab" + std::to_string(i), tabs->transform(), {200.0f + 300 * i, 0, 0});
        MakeSprite("Background", tab->transform(), atlas, "Button", {0, 0, 0}, {200, 200});
        UISprite* mark =
            MakeSprite("Checkmark", tab->transform(), atlas, "Check", {0, 0, 0}, {100, 100});
        boxes[i] = tab->AddComponent<UICheckbox>();
        boxes[i]->checkSprite = mark;
        // Both boxes name the same root, which is what makes them one group: a tap on either has
        // to find and clear the other beneath it.
        boxes[i]->radioGroupRoot = tabs->transform();
        UIWidget::AddCollider(tab);
    }
    boxes[0]->SetChecked(true);
    // The second box is centred at x = 200 + 300 = 500, which is pixel 253 of 256 and so just on
    // the screen.
    tap(Screen(500, 0));
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_FALSE(boxes[0]->isChecked());
    // Unchecking hides the mark through its alpha; the sprite object itself stays.
    EXPECT_EQ(boxes[0]->checkSprite->alpha(), 0.0f);
    tap(Screen(500, 0));
    EXPECT_TRUE(boxes[1]->isChecked());  // the chosen option stays chosen
}

// Runs the tween by counting frames: it must do nothing while disabled, still be going after 15
// frames and be over after 31, having called onFinished once.
TEST_F(GuiTest, PositionTweensRunWhileEnabledAndDisableThemselvesAtTheEnd) {
    GameObject* frame = Make("Photo", nullptr, {0, -1000, 0});
    auto* moveIn = frame->AddComponent<TweenPosition>();
    moveIn->from = {0, -1000, 0};
    moveIn->to = {0, 0, 0};
    moveIn->duration = 0.5f;
    moveIn->method = Ease::OutBack;
    int finished = 0;
    moveIn->onFinished = [&](TweenPosition*) { ++finished; };
    moveIn->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(frame->transform()->localPosition().y, -1000.0f);

    moveIn->Reset();
    moveIn->SetEnabled(true);
    EXPECT_TRUE(moveIn->isPlaying());
    Frames(15);
    // OutBack shoots past the target before settling, so the test does not bound the position from
    // above halfway through, only at the exact end.
    EXPECT_GT(frame->transform()->localPosition().y, -1000.0f);
    EXPECT_TRUE(moveIn->enabled());
    Frames(16);
    EXPECT_EQ(frame->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(moveIn->enabled());
    EXPECT_EQ(finished, 1);

    // Reset rewinds without moving; the next run starts at `from` again.
    moveIn->Reset();
    EXPECT_EQ(frame->transform()->localPosition(), Vector3(0, 0, 0));
    moveIn->SetEnabled(true);
    Frames(1);
    // OutBack starts fast, so one frame may already cover part of the 1000 units; anything below
    // -800 shows that the run began again at `from` and not at the end point.
    EXPECT_LT(frame->transform()->localPosition().y, -800.0f);
}

TEST_F(GuiTest, AnchorsFollowTheScreenSideAndLabelsDrawText) {
    GameObject* anchored = Make("Anchor", nullptr, {0, 0, 5});
    auto* anchor = anchored->AddComponent<UIAnchor>();
    anchor->side = UIAnchor::Side::BottomLeft;
    // Offsets are fractions of the whole view added to the chosen corner: -512 + 0.25 * 1024 =
    // -256 and -1024 + 0.5 * 2048 = 0.
    anchor->relativeOffset = {0.25f, 0.5f};
    Frames(1);
    // 256 x 512 pixels is 1024 x 2048 units: a quarter across from the left, half up.
    EXPECT_NEAR(anchored->transform()->position().x, -256.0f, 0.5f);
    EXPECT_NEAR(anchored->transform()->position().y, 0.0f, 0.5f);
    // The anchor sets x and y and must leave z alone, since z was given by whoever placed the
    // object.
    EXPECT_EQ(anchored->transform()->position().z, 5.0f);

    GameObject* labelObj = Make("Label", nullptr, {0, 0, 0});
    auto* label = labelObj->AddComponent<UILabel>();
    ASSERT_TRUE(label->font);
    label->fontSize = 160;
    label->SetText("Hej");
    Vector2 size = label->PrintedSize();
    EXPECT_GT(size.x, 160.0f);
    EXPECT_GT(size.y, 100.0f);
    auto px = Draw();
    int lit = 0;
    // Steps of 4 units visit about one pixel each over the printed area. Counting solid pixels
    // proves that glyphs were drawn without fixing their exact shape, which depends on the font.
    for (float x = -size.x / 2; x < size.x / 2; x += 4)
        for (float y = -size.y / 2; y < size.y / 2; y += 4)
            if (At(px, x, y).a > 128) ++lit;
    EXPECT_GT(lit, 40);
    // The text is centred and ends at size.x / 2, so a point at size.x is well clear of it.
    EXPECT_TRUE(Near(At(px, size.x, 0), kClear));
}

// Pictures for the scene below when the baked GUI atlas is not at hand: rounded boxes of the
// same names, so the scene reads the same either way.
std::shared_ptr<UIAtlas> DrawnGuiAtlas() {
    // Each entry gives a picture's rectangle in the 256 x 256 texture and its fill colour. The
    // rectangles must not overlap, and the names must match those the scene asks for.
    struct Pic {
        const char* name;
        int x, y, w, h;
        Color32 colour;
    };
    const Pic pics[] = {{"Paper_Stamps", 0, 0, 252, 80, {250, 236, 200, 255}},
                        {"Button_Home", 0, 96, 42, 42, {90, 170, 240, 255}},
                        {"Button_Photo", 48, 96, 42, 42, {250, 150, 60, 255}},
                        {"Tab_Paint", 96, 96, 45, 38, {120, 200, 110, 255}},
                        {"Check_Black", 148, 96, 28, 24, {40, 40, 40, 255}}};
    auto tex = Texture2D::Create(256, 256, TextureFormat::RGBA32, false);
    tex->Fill(Color32(0, 0, 0, 0));
    std::string json = R"({"width": 256, "height": 256, "sprites": [)";
    for (const Pic& p : pics) {
        // Corner radius, a quarter of the shorter side: 20 for the 252 x 80 paper and 10.5 for a
        // 42 x 42 button.
        float r = std::min(p.w, p.h) * 0.25f;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                // How far the pixel lies beyond the nearest corner centre, zero along the straight
                // parts. At pixel (0, 0) of the paper both are 20, and 400 + 400 exceeds 20 * 20,
                // so the pixel stays transparent.
                float dx = std::max({r - x, x - (p.w - 1 - r), 0.0f}),
                      dy = std::max({r - y, y - (p.h - 1 - r), 0.0f});
                if (dx * dx + dy * dy > r * r) continue;
                // A border 2 pixels wide: the first four tests cover the straight sides and the
                // last one follows the curve in the corners.
                bool edge = x < 2 || y < 2 || x >= p.w - 2 || y >= p.h - 2 ||
                            dx * dx + dy * dy > (r - 2) * (r - 2);
                tex->SetPixel(p.x + x, p.y + y,
                              edge ? Color(0.2f, 0.2f, 0.3f, 1) : Color(p.colour));
            }
        json += Format(R"({"name": "{}", "x": {}, "y": {}, "width": {}, "height": {}},)", p.name,
                       p.x, p.y, p.w, p.h);
    }
    // Each entry ends in a comma, so the last comma is overwritten by the closing bracket. This
    // needs at least one picture, or the opening bracket would be lost instead.
    json.back() = ']';
    json += "}";
    tex->Apply();
    auto sheet = SpriteSheet::FromJson(json, "GUI_Panel");
    sheet->SetTexture(tex);
    return std::make_shared<UIAtlas>(sheet);
}

TEST_F(GuiTest, ASmallGuiSceneRendersPanelButtonsCheckBoxAndLabel) {
    // The bake's atlas when this build has one, else drawn boxes.
    Application::dataPath = TIKO_BINARY_DIR "/assets";
    Log::SetConsoleOutput(false);
    auto atlas = std::filesystem::exists(Application::dataPath +
                                         "/Resources/Textures/GUI/GUI_Panel.atlas.json")
                     ? UIAtlas::Load("Textures/GUI/GUI_Panel")
                     : DrawnGuiAtlas();
    ASSERT_TRUE(atlas);
    // Errors logged while the atlas was being loaded are dropped here, so the check at the end
    // covers only building and drawing the scene.
    errors.clear();
    // Replaces the fixture's size, so At and Screen() no longer fit; pixelAt below does their work
    // for 540 x 960. The view is now 1152 units wide and still 2048 high.
    Screen::SetSize(540, 960);
    target = RenderTexture::New(540, 960);
    cam->SetTargetTexture(target);
    cam->SetBackgroundColor({0.55f, 0.8f, 0.95f, 1});

    GameObject* panelObj = Make("Panel_Stamps", nullptr, {0, -600, 0});
    panelObj->AddComponent<UIPanel>()->SetClipRect({0, 0}, {1100, 700});
    UISprite* paper =
        MakeSprite("Paper", panelObj->transform(), atlas, "Paper_Stamps", {0, 0, 0}, {1, 1});
    paper->MakePixelPerfect();
    // MakePixelPerfect replaces the 1 x 1 size with the picture's own, and one factor then widens
    // it to 1050 without changing its proportions: the drawn 252 x 80 paper becomes 1050 by about
    // 333.
    paper->transform()->SetLocalScale(paper->transform()->localScale() *
                                      (1050.0f / paper->transform()->localScale().x));
    for (int i = 0; i < 2; ++i) {
        const char* name = i == 0 ? "Button_Home" : "Button_Photo";
        GameObject* b = Make(name, nullptr, {-380.0f + 760 * i, 800, 0});
        UISprite* s = MakeSprite("Background", b->transform(), atlas, name, {0, 0, 0}, {1, 1});
        s->MakePixelPerfect();
        s->transform()->SetLocalScale(s->transform()->localScale() *
                                      (200.0f / s->transform()->localScale().x));
        b->AddComponent<UIImageButton>();
        b->AddComponent<UIButtonScale>();
        UIWidget::AddCollider(b);
    }
    GameObject* tab = Make("Button_Paint", nullptr, {-300, -150, 0});
    UISprite* tabSprite =
        MakeSprite("Background", tab->transform(), atlas, "Tab_Paint", {0, 0, 0}, {1, 1});
    tabSprite->MakePixelPerfect();
    tabSprite->transform()->SetLocalScale(tabSprite->transform()->localScale() *
                                          (220.0f / tabSprite->transform()->localScale().x));
    UISprite* mark =
        MakeSprite("Checkmark", tab->transform(), atlas, "Check_Black", {0, 0, 0}, {120, 100});
    // The mark and the background share a position, so depth decides that the mark is drawn on
    // top.
    mark->SetDepth(1);
    auto* check = tab->AddComponent<UICheckbox>();
    check->checkSprite = mark;
    check->SetChecked(true);
    UIWidget::AddCollider(tab);

    GameObject* labelObj = Make("Title", nullptr, {0, 250, 0});
    auto* label = labelObj->AddComponent<UILabel>();
    label->fontSize = 150;
    label->SetColor({0.15f, 0.2f, 0.45f, 1});
    label->SetText("Vumo Tiko\nGUI test");

    Frames(1);
    cam->Render();
    // ReadPixels copies from the active render texture, so the target is made active for the copy
    // and released right after it.
    RenderTexture::SetActive(target.get());
    Texture2D shot(540, 960, TextureFormat::RGBA32, false);
    shot.ReadPixels(Rect(0, 0, 540, 960), 0, 0, false);
    RenderTexture::SetActive(nullptr);
    auto png = shot.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    std::ofstream(TIKO_BINARY_DIR "/gui_scene.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    // The same mapping as At with this scene's numbers: y = 600 gives 480 + 281.25, cut to row
    // 761, between the two buttons and above the title.
    auto pixelAt = [&](float x, float y) {
        return shot.GetPixel(static_cast<int>(270 + x * 960 / 2048.0f),
                             static_cast<int>(480 + y * 960 / 2048.0f));
    };
    Color sky = pixelAt(0, 600);
    EXPECT_NEAR(sky.b, 0.95f, 0.02f);
    Color paperPixel = pixelAt(0, -600);
    // Compares with the sky instead of a fixed colour because the paper depends on which atlas was
    // used. With the drawn one the difference is about 0.17 in blue plus 0.43 in red, far above
    // 0.1.
    EXPECT_GT(std::abs(paperPixel.b - sky.b) + std::abs(paperPixel.r - sky.r),
              0.1f);  // the panel is drawn
    EXPECT_TRUE(errors.empty());
    // The data path is global, so it is emptied for the tests that run after this one.
    Application::dataPath.clear();
}

}  // namespace
