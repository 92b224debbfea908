/*
 * Builds a small editor scene for gesture tests and drives it one frame at a time. SetUp writes
 * tiny atlases and a material into a temporary folder and points the engine at it; Load then
 * registers and loads the scene, and Arrive turns on buttons and input. Tests act through Play and
 * the tap helpers, which queue scripted input and run the player loop until it is used up, and
 * they read results from recorded messages, the log lists and the controller pointer. Whatever
 * changes the scene's construction, such as buildExtra, has to be set before Load.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UICheckbox.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/RotationManager3D.h"
#include "src/editor/InputManager.h"
#include "src/editor/TFButtonMessage.h"
#include "src/editor/UserInteraction.h"
#include "src/flow/GuiNotchPositioner.h"
#include "src/shared/Game.h"
#include "src/shared/TFDragEvent.h"
#include "src/shared/TFPinchEvent.h"
#include "src/shared/TFTwistEvent.h"
#include "src/shared/TFTapEvent.h"

namespace editor_test {

using namespace engine;
using namespace tiko;

constexpr float kDt = 1.0f / 60.0f;
// Build gives this layer to the GUI camera and the GUI objects, and ScreenPointOf picks its camera
// by it, so the three have to agree.
constexpr int kGuiLayer = 14;

// Every message of interest that reaches its object, in order ("Drag 2", "GestureEnded", ...).
class MessageRecorder : public Behaviour {
    ENGINE_MESSAGES()
  public:
    std::vector<std::string> log;
    void Drag(const TFDragEvent& e) {
        log.push_back("Drag " + std::to_string(static_cast<int>(e.gesture.phase)));
    }
    void GestureEnded() { log.push_back("GestureEnded"); }
    void DragEnded() { log.push_back("DragEnded"); }
    void Tap(const TFTapEvent&) { log.push_back("Tap"); }
    void Pinch(const TFPinchEvent&) { log.push_back("Pinch"); }
    void Twist(const TFTwistEvent&) { log.push_back("Twist"); }
    // Whole entries must match: after "Drag 1", "Drag 2", "Drag 2", Count("Drag 2") gives 2 and
    // Count("Drag") gives 0.
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& s : log) n += s == entry;
        return n;
    }
};
// Handlers are reached by the strings given here, so a new method needs a row as well.
inline ENGINE_MESSAGE_TABLE(MessageRecorder, Behaviour, {"Drag", &MessageRecorder::Drag},
                            {"GestureEnded", &MessageRecorder::GestureEnded},
                            {"DragEnded", &MessageRecorder::DragEnded},
                            {"Tap", &MessageRecorder::Tap}, {"Pinch", &MessageRecorder::Pinch},
                            {"Twist", &MessageRecorder::Twist})

    // A tiny white picture at a resource path.
    inline void WritePicture(const std::filesystem::path& resources, const std::string& path) {
    std::filesystem::path base = resources / path;
    // An ofstream does not create folders, and WriteAtlas counts on this step too when it opens
    // its json beside the picture.
    std::filesystem::create_directories(base.parent_path());
    Color32 pixels[4] = {Color32(255, 255, 255, 255), Color32(255, 255, 255, 255),
                         Color32(255, 255, 255, 255), Color32(255, 255, 255, 255)};
    auto png = ImageCodec::EncodePNG(pixels, 2, 2, 4);
    std::ofstream(base.string() + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
}

// The atlases the editor swaps, as tiny sheets under a resources folder of the test's own.
inline void WriteAtlas(const std::filesystem::path& resources, const std::string& path,
                       bool withSprite) {
    WritePicture(resources, path);
    std::filesystem::path base = resources / path;
    // The json names the picture by bare file name: "Textures/GUI/GUI_Panel" yields
    // "GUI_Panel.png", in the same folder.
    std::string file = base.filename().string();
    std::ofstream json(base.string() + ".atlas.json");
    json << R"({"texture": ")" << file << R"(.png", "width": 2, "height": 2, "sprites": [)";
    if (withSprite)
        json
            << R"({"name": "Paper", "x": 0, "y": 0, "width": 2, "height": 2, "trimLeft": 0, "trimRight": 0, "trimTop": 0, "trimBottom": 0})";
    json << "]}";
}

// Load recognises the default by its zero width and then leaves the safe area of Screen alone.
struct SceneOptions {
    Rect safeArea{0, 0, 0, 0};  // empty: the whole screen
};

// A small editor scene: the main camera with the router, the GUI camera, "UI" with the
// controller and its panels and buttons, and a character of box colliders on the paint layers.
class EditorTest : public ::testing::Test {
  protected:
    // State is reset before anything is configured, so that the settings below are not wiped
    // again. The listener comes before the loaders and files, so messages from their setup are
    // recorded too.
    void SetUp() override {
        ResetStatics();
        Log::SetConsoleOutput(false);
        // The lambda holds this, so TearDown has to remove it; otherwise a later log call would
        // write into the vectors of a destroyed fixture.
        listener_ = Log::AddListener([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error || t == LogType::Exception) errors.push_back(m);
            logLines.push_back(m);
        });
        InstallInputHooks();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process reuse the name, which TearDown deletes.
        data_ =
            std::filesystem::temp_directory_path() / ("editor_test_" + std::to_string(::getpid()));
        std::filesystem::path resources = data_ / "Resources";
        for (const char* p :
             {"Textures/GUI/GUI_Panel", "Textures/GUI/GUI_Panel_Small",
              "Textures/GUI/GUI_Panel_NoAlpha", "Textures/GUI/GUI_Panel_NoAlpha_Small",
              "Textures/Stamps/StampAtlas1", "Textures/Stamps/StampAtlas2",
              "Textures/Stamps_Small/StampAtlas1_Small", "Textures/Stamps_Small/StampAtlas2_Small",
              "Textures/GUI/FacePartsAtlas", "Textures/GUI/FacePartsAtlas_Small"})
            WriteAtlas(resources, p, true);
        WriteAtlas(resources, "Textures/GUI/EmptyAtlas", false);
        // The face-part menu's tab picture goes into this material.
        WritePicture(resources, "Textures/ToolTab_FaceParts");
        WritePicture(resources, "Textures/ToolTab_FaceParts_Small");
        std::filesystem::create_directories(resources / "Materials");
        std::ofstream(resources / "Materials/FacePartSheets.material.json")
            << R"({"shader": "Unlit/Transparent", "renderQueue": 3000})";
        Application::dataPath = data_.string();
        RegisterBuiltinShaders();
        RegisterEngineLoaders();
        // Fixed screen and memory figures keep code that asks for them from depending on the
        // machine. A test that wants another size calls SetScreen before Load.
        SetScreen(1536, 2048);
        SystemInfo::SetSystemMemorySize(2048);
        SystemInfo::SetGraphicsMemorySize(512);
    }
    // The engine is reset while the listener is still attached. The error_code overload of
    // remove_all keeps a failed delete from throwing out of the teardown.
    void TearDown() override {
        ResetStatics();
        Log::RemoveListener(listener_);
        Log::SetConsoleOutput(true);
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    static void SetScreen(int w, int h) { Screen::SetSize(w, h); }

    // Builds the scene as a scene load does, so every component wakes after the whole scene exists.
    void Load(const SceneOptions& options = {}) {
        // Set before the load, so components already see it when they wake.
        if (options.safeArea.width > 0) Screen::SetSafeArea(options.safeArea);
        SceneManager::RegisterScene("EditorTest", [this] { Build(); });
        SceneManager::RegisterScene("EmptySceneBeforeMenu",
                                    [] { GameObject::Create("EmptyMarker"); });
        // A failed ASSERT leaves only Load, not the test body, which then goes on with ui still
        // null.
        ASSERT_TRUE(SceneManager::LoadSceneNow("EditorTest"));
        Frames(2);
        ui = GameObject::Find("UI")->GetComponent<UserInteraction>();
    }

    // What the box does when the character has arrived: buttons and input on.
    void Arrive() {
        // Load has to run first: the objects used here come from Build and are not checked for
        // null.
        GameObject::Find("UI")->SendMessage("HideAllButtons", std::any(false));
        Camera::main()->gameObject()->SendMessage("EnableInput");
        Frames(2);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) PlayerLoop::RunFrame(kDt, kDt);
    }
    // The added half rounds to the nearest frame. One second divided by kDt comes out just below
    // 60 in floating point, so plain truncation would run 59 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    // Returns as soon as the script has run out, so effects that take longer than the gesture need
    // extra Frames afterwards.
    static void Play(const GestureScript::Frames& frames) {
        ScriptedInput::Append(frames);
        while (ScriptedInput::busy()) PlayerLoop::RunFrame(kDt, kDt);
    }

    // Where an object appears on the screen through the camera that sees its layer.
    static Vector2 ScreenPointOf(const std::string& name) {
        // A missing name fails the test without stopping it: the origin is returned, and TapOn
        // still taps there, so later failures may only be a result of this one.
        GameObject* g = GameObject::Find(name);
        EXPECT_NE(g, nullptr) << name;
        if (!g) return {0, 0};
        Camera* cam = g->layer() == kGuiLayer ? GameObject::Find("Camera")->GetComponent<Camera>()
                                              : Camera::main();
        Vector3 p = cam->WorldToScreenPoint(g->transform()->position());
        return {p.x, p.y};
    }
    static void TapOn(const std::string& name) { Play(GestureScript::Tap(ScreenPointOf(name))); }
    static void TapAt(Vector2 p) { Play(GestureScript::Tap(p)); }

    // The huge value for a missing object makes a comparison with a real position fail instead of
    // crashing.
    static float LocalY(const std::string& name) {
        engine::Transform* t = FindAnywhere(name);
        return t ? t->localPosition().y : 1e9f;
    }
    // Panels that the editor switches off are not found by GameObject::Find.
    static engine::Transform* FindAnywhere(const std::string& name) {
        // Roots are compared here because FindBelow looks only at descendants. Names can repeat:
        // "Button_Paint" exists under four panels, and the first one met is returned.
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (root->name() == name) return root->transform();
            if (engine::Transform* t = FindBelow(root->transform(), name)) return t;
        }
        return nullptr;
    }
    // Depth first: a child's whole subtree is searched before its next sibling. Null means that
    // nothing below t has the name.
    static engine::Transform* FindBelow(engine::Transform* t, const std::string& name) {
        for (engine::Transform* c : t->children()) {
            if (c->gameObject()->name() == name) return c;
            if (engine::Transform* r = FindBelow(c, name)) return r;
        }
        return nullptr;
    }

    // Null until the end of Load. The component belongs to the scene's UI object, so the pointer
    // must not be used once that object is gone.
    UserInteraction* ui = nullptr;
    // More of the scene, built before the editor's own objects.
    std::function<void()> buildExtra;
    // Holds errors and exceptions only; logLines gets those too, along with everything else.
    std::vector<std::string> errors;
    std::vector<std::string> logLines;

  private:
    static GameObject* Gui(const std::string& name, engine::Transform* parent, Vector3 local) {
        GameObject* g = GameObject::Create(name, parent);
        g->SetLayer(kGuiLayer);
        g->transform()->SetLocalPosition(local);
        return g;
    }
    // A tappable GUI button: a sprite, a collider on the GUI layer and a message to the controller.
    static GameObject* Button(const std::string& name, engine::Transform* parent, Vector3 local,
                              const std::string& function, const std::string& tag = "UIButton") {
        // In front of the papers, whose colliders take the taps on the trays.
        GameObject* g = Gui(name, parent, {local.x, local.y, -5.0f});
        g->SetTag(tag);
        g->AddComponent<UISprite>();
        g->AddComponent<BoxCollider>()->SetSize({160, 160, 1});
        // An empty function name leaves the button with a collider to hit but no message to send.
        if (!function.empty()) g->AddComponent<TFButtonMessage>()->functionName = function;
        return g;
    }
    static void Collider(const std::string& name, engine::Transform* parent, const std::string& tag,
                         int layer, Vector3 at, Vector3 size) {
        GameObject* g = GameObject::Create(name, parent);
        g->SetTag(tag);
        g->SetLayer(layer);
        g->transform()->SetLocalPosition(at);
        g->AddComponent<BoxCollider>()->SetSize(size);
    }

    // Fields are set after AddComponent throughout, which works because components wake only after
    // the whole scene is built. Calling this outside a scene load would lose that guarantee.
    void Build() {
        // Calling an empty std::function throws, and most likely no extra objects are wanted,
        // hence the check.
        if (buildExtra) buildExtra();
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->SetFieldOfView(40);
        // The camera stands at z -0.76 and the front of the head box is at -0.06, only 0.70 units
        // away. The near plane has to stay closer than that.
        cam->SetNearClipPlane(0.01f);
        camObj->transform()->SetPosition({0, 0.3f, -0.76f});
        camObj->AddComponent<InputManager>();
        camObj->AddComponent<RotationManager3D>();
        camObj->AddComponent<AudioSource>();
        GameObject::Create("Music")->AddComponent<AudioSource>()->playOnAwake = false;

        GameObject* guiCamObj = GameObject::Create("Camera");
        auto* guiCam = guiCamObj->AddComponent<Camera>();
        UICamera::ConfigureGuiCamera(guiCam, kGuiLayer);
        guiCamObj->AddComponent<UICamera>();

        GameObject* character = GameObject::Create("Character");
        engine::Transform* ct = character->transform();
        Collider("HeadCollider", ct, "BodyColliders", 25, {0, 0.33f, 0}, {0.14f, 0.12f, 0.12f});
        Collider("BodyCollider", ct, "BodyColliders", 26, {0, 0.22f, 0}, {0.1f, 0.09f, 0.08f});
        Collider("ArmLCollider", ct, "BodyColliders", 27, {0.085f, 0.2f, 0}, {0.05f, 0.1f, 0.05f});
        Collider("ArmRCollider", ct, "BodyColliders", 28, {-0.085f, 0.2f, 0}, {0.05f, 0.1f, 0.05f});
        // Both legs share layer 29 while each arm has its own, so the layer alone does not tell
        // left leg from right.
        Collider("LegLCollider", ct, "BodyColliders", 29, {0.03f, 0.1f, 0}, {0.04f, 0.12f, 0.05f});
        Collider("LegRCollider", ct, "BodyColliders", 29, {-0.03f, 0.1f, 0}, {0.04f, 0.12f, 0.05f});
        // The pose colliders are tiny and sit at y -1, far below the legs, which end at 0.04, so
        // they stay out of the way of touches on the character.
        for (const char* pose :
             {"HeadPose", "BodyPose", "ArmLPose", "ArmRPose", "LegLPose", "LegRPose"})
            Collider(pose, ct, "BodyPart", 30, {0, -1, 0}, {0.01f, 0.01f, 0.01f});
        // The other body parts have no recorder; a test that wants their messages has to add one.
        GameObject::Find("HeadCollider")->AddComponent<MessageRecorder>();

        GameObject* uiObj = GameObject::Create("UI");
        uiObj->SetLayer(kGuiLayer);
        engine::Transform* u = uiObj->transform();
        auto* notch = uiObj->AddComponent<GuiNotchPositioner>();
        notch->guiCamera = guiCam;

        GameObject* edit = Gui("Panel_EditCharacter", u, {0, 0, 0});
        Button("Button_Home", edit->transform(), {-400, 900, 0}, "BackToStartMenu");
        Button("Button_Clear", edit->transform(), {400, 900, 0}, "");
        // Positions are relative to the parent, so Button_Photo at -900 under this panel ends up
        // at -930 relative to UI.
        GameObject* bottom = Gui("Panel_Bottom", edit->transform(), {0, -30, 0});
        Button("Button_Photo", bottom->transform(), {300, -900, 0}, "");
        Button("Button_Pattern", bottom->transform(), {-300, -900, 0}, "");

        GameObject* back = Button("Button_Back", u, {-450, 900, 0}, "BackToEditCharacter");
        back->AddComponent<UIPanel>();
        back->AddComponent<MessageRecorder>();

        Gui("Sprite (PanelBackdrop)", u, {0, 0, 0});
        for (const char* zoom : {"Panel_ZoomedInHead", "Panel_ZoomedInArm", "Panel_ZoomedInLegs",
                                 "Panel_ZoomedInChest"}) {
            GameObject* p = Gui(zoom, u, {0, 0, 0});
            const bool head = std::string(zoom) == "Panel_ZoomedInHead";
            // The head panel starts further left to fit its third button: -300, -100 and 100,
            // against -200 and 0 elsewhere. With colliders 160 wide and a step of 200, a gap of 40
            // separates neighbours.
            const float x = head ? -300.0f : -200.0f;
            Button("Button_Paint", p->transform(), {x, 0, 0}, "TappedOnPaintMenu", "ButtonPaint")
                ->AddComponent<UICheckbox>();
            Button("Button_Stamps", p->transform(), {x + 200, 0, 0}, "TappedOnStampMenu",
                   "ButtonStamps")
                ->AddComponent<UICheckbox>();
            if (head)
                Button("Button_Faceparts", p->transform(), {x + 400, 0, 0}, "TappedOnFaceStampMenu",
                       "ButtonFaceparts")
                    ->AddComponent<UICheckbox>();
        }
        // Building std::pair from literals decays them to const char*, so the three entries share
        // one type although the names differ in length.
        for (auto [menu, tray] : {std::pair{"Panel_Stamps", "Panel_DraggableStamps"},
                                  std::pair{"Panel_ColorPicker", "Panel_DraggableColorPicker"},
                                  std::pair{"Panel_FaceStamps", "Panel_DraggableFaceStamps"}}) {
            GameObject* p = Gui(menu, u, {0, 0, 0});
            p->AddComponent<BoxCollider>();
            Gui(tray, p->transform(), {0, 0, 0})->AddComponent<UIPanel>();
        }
        GameObject* wheel = Gui("Panel_ColorWheel", u, {700, 0, 0});
        Button("WheelPivotButton", wheel->transform(), {0, 0, 0}, "");

        // The fixture keeps its own pointers to these references and hands the same ones to the
        // controller, so a test can look at the atlases after the editor has swapped them.
        guiPanelAtlas = UIAtlas::CreateReference("GUI_Panel_Ref");
        guiPanelNoAlphaAtlas = UIAtlas::CreateReference("GUI_Panel_NoAlpha_Ref");
        stampsAtlas1 = UIAtlas::CreateReference("StampAtlas1_Ref");
        stampsAtlas2 = UIAtlas::CreateReference("StampAtlas2_Ref");
        facePartsAtlas = UIAtlas::CreateReference("FacePartsAtlas_Ref");
        auto* controller = uiObj->AddComponent<UserInteraction>();
        controller->guiPanelAtlas = guiPanelAtlas;
        controller->guiPanelNoAlphaAtlas = guiPanelNoAlphaAtlas;
        controller->stampsAtlas1 = stampsAtlas1;
        controller->stampsAtlas2 = stampsAtlas2;
        controller->facePartsAtlas = facePartsAtlas;
        uiObj->AddComponent<Game>();
    }

  protected:
    std::shared_ptr<UIAtlas> guiPanelAtlas, guiPanelNoAlphaAtlas, stampsAtlas1, stampsAtlas2,
        facePartsAtlas;

  private:
    // What AddListener returned, kept so that TearDown can remove exactly this listener.
    int listener_ = 0;
    std::filesystem::path data_;
};

}  // namespace editor_test
