/*
 * Builds the character editor's scene in code: two cameras, the box with the character, the GUI,
 * and the sounds and scripts on them. Build runs its steps in a fixed order: loaders, main camera,
 * world, GUI, then the photo layout, which is given the finished "UI" object. The same five atlas
 * references go to the widgets and to the UserInteraction controller, so a picture swapped inside
 * a reference shows on the widgets that hold it. Object names, tags and message names are plain
 * strings, so a rename here has to be matched wherever they are looked up.
 */
#include "src/scenes/EditCharacterScene.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIButtonScale.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UICheckbox.h"
#include "engine/gui/UIDraggablePanel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UISprite.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/SpriteSheet.h"
#include "engine/storage/File.h"
#include "src/animation/AnimControl.h"
#include "src/animation/AnimateBox.h"
#include "src/animation/Animation3D.h"
#include "src/animation/CharacterAnimation.h"
#include "src/animation/RotateDish.h"
#include "src/animation/RotationManager3D.h"
#include "src/colour/ChangeBackgroundPattern.h"
#include "src/content/Content.h"
#include "src/editor/ClearCharacter.h"
#include "src/editor/FaceStampScrollView.h"
#include "src/editor/InputManager.h"
#include "src/editor/UserInteraction.h"
#include "src/flow/AspectRatioFOV.h"
#include "src/flow/FadeIn.h"
#include "src/flow/GuiNotchPositioner.h"
#include "src/flow/NotchPositionAdjuster.h"
#include "src/paint/LinePaint.h"
#include "src/paint/PaintShaders.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/StampMemory.h"
#include "src/paint/StampScrollView.h"
#include "src/persistence/FriendPortrait.h"
#include "src/persistence/LoadCharacter.h"
#include "src/persistence/SaveCharacter.h"
#include "src/scenes/ColourControls.h"
#include "src/scenes/DecalTools.h"
#include "src/scenes/GuiLayout.h"
#include "src/scenes/PhotoLayout.h"
#include "src/scenes/UndoLayout.h"
#include "src/shared/CameraPoses.h"
#include "src/shared/FacePartKinds.h"
#include "src/shared/Game.h"
#include "src/shared/Layers.h"
#include "src/shared/PanelHeights.h"
#include "src/shared/TFButtonMessage.h"
#include "src/shared/TFScrollView.h"

namespace tiko {

using engine::GameObject;
using engine::Transform;
using engine::UIAtlas;
using engine::UIPivot;
using engine::Vector2;
using engine::Vector3;
using Atlas = std::shared_ptr<UIAtlas>;
using Side = engine::UIAnchor::Side;

namespace {

// ---- Layers ----
// tray items that can be pulled out
constexpr int kDraggableItemLayer = Layers::kDraggableMenuItems;
// The GUI camera draws exactly these layers and the main camera draws all the others, so an object
// is drawn by one of the two and not by both.
constexpr int kGuiLayers = Layers::kGuiCameraMask;

// ---- The whole-character camera (the controller moves it back on tall screens) ----
const Vector3 kCameraStart = CameraPoses::kWholeCharacter.position;
constexpr float kCameraFov = 40.0f;
// Must stay below kWhitePlaneDistance (0.02 against 0.05); a near plane beyond the white plane
// would clip it away and the scene's start would no longer be hidden.
constexpr float kCameraNear = 0.02f;
constexpr float kCameraFar = 20.0f;
const engine::Color kCameraBackground{0.99f, 0.93f, 0.82f, 1};
// The white plane sits just past the near plane and covers the widest view.
constexpr float kWhitePlaneDistance = 0.05f;
// Seen from 0.05 away, half the side is 0.15, three times the distance. The square therefore fills
// about 143 degrees of view, far more than the 40 degree camera needs.
constexpr float kWhitePlaneSize = 0.3f;
constexpr int kWhitePlaneQueue = 4000;

// ---- GUI, in GUI units ----
constexpr float kCornerButton = 190.0f;
// Half of a 190 button is 95, so 40 units stay free between the button and the safe area's edge.
// CornerInset and CornerButton scale both numbers together, which keeps that proportion.
constexpr float kCornerInset = 135.0f;  // from the safe area's edges to a corner button's centre
constexpr float kEditBottomIn = PanelHeights::kBottomBarUp;
constexpr float kBottomButtonY = -899.0f;
constexpr float kBackdropHeight = 520.0f;
constexpr float kBackdropOut = PanelHeights::kBackdropOut;
constexpr float kMenuPanelOut = PanelHeights::kMenuPanelOut;
constexpr float kButtonPanelOut = PanelHeights::kButtonPanelOut;
constexpr float kPaperY = 60.0f;  // the paper above the menu panel's line, its tray higher still
constexpr float kTrayY = 80.0f;
// Centred on kPaperY, the paper reaches from -120 to 240 around the menu panel's line. A 170 high
// button on the tray at 80 covers -5 to 165, so it stays inside the paper.
constexpr float kPaperHeight = 360.0f;
// The trays scroll across the whole screen and show their items inside the paper, so the paper
// spans the screen, however wide.
constexpr float kPaperMaxWidth = 12000.0f;
// The tabs stand on the screen's bottom edge in front of the paper; parked, they are out of sight.
constexpr float kTabY = -150.0f;
const Vector2 kTabSize{200, 180};
// With tabs 200 wide this leaves a gap of 30 between neighbours. Their colliders have the same
// width as the pictures, so a smaller step than 200 would make the touch areas overlap.
constexpr float kTabSpacing = 230.0f;
constexpr int kStamps = 80;
constexpr int kStampsPerAtlas = 40;
// The step from one stamp button to the next, which leaves 20 units between buttons 170 wide.
constexpr float kStampSpacing = 190.0f;
constexpr float kStampButton = 170.0f;
constexpr float kStampImage = 120.0f;
// Equal to the width of the plate behind each icon (kStampButton), so neighbouring plates touch
// without overlapping. Change the two together.
constexpr float kFacePartSpacing = 170.0f;
constexpr float kFacePartIcon = 140.0f;

// The reference atlases made once in Build and shared by pointer. Widgets and controller must hold
// the same objects; a second reference made for one of them would miss the controller's picture
// swaps.
struct Atlases {
    Atlas guiPanel, guiPanelNoAlpha, stamps1, stamps2, faceParts;
};

// ---- Sounds ----

std::shared_ptr<engine::AudioClip> Sound(const std::string& resourceName) {
    return engine::Resources::Load<engine::AudioClip>(resourceName);
}

// Each row pairs a pointer to a member of EditorClips with a resource path, so one loop can load
// and assign them all. A new clip needs its field in EditorClips and a row here; a field without a
// row keeps its default value.
void FillUserInteractionClips(UserInteraction* ui) {
    const std::pair<std::shared_ptr<engine::AudioClip> EditorClips::*, const char*> clips[] = {
        {&EditorClips::palettebOpenClip, "Sounds/WheelOpen"},
        {&EditorClips::palettebCloseClip, "Sounds/WheelClose"},
        {&EditorClips::toolsBGInClip, "Sounds/ToolsBackdropIn"},
        {&EditorClips::toolsBGOutClip, "Sounds/ToolsBackdropOut"},
        {&EditorClips::toolsButtonsInClip, "Sounds/ToolsButtonsIn"},
        {&EditorClips::toolsButtonsOutClip, "Sounds/ToolsButtonsOut"},
        {&EditorClips::toolsPapersInClip, "Sounds/ToolsPapersIn"},
        {&EditorClips::toolsPapersOutClip, "Sounds/ToolsPapersOut"},
        {&EditorClips::facepartTakeClip, "Sounds/FacePartTake"},
        {&EditorClips::facepartTake2Clip, "Sounds/FacePartTake2"},
        {&EditorClips::charTapClip, "Sounds/CharacterTap"},
        {&EditorClips::facepartAwayClip, "Sounds/FacePartAway"},
        {&EditorClips::stampTakeClip, "Sounds/StampTake"},
        {&EditorClips::stickerJump, "Sounds/StickerJump"},
        {&EditorClips::buttonUpClip, "Sounds/ButtonUp"},
        {&EditorClips::menuButtonClip, "Sounds/MenuButton"},
        {&EditorClips::colorPickerButtonClip, "Sounds/ColorPickerButton"},
        {&EditorClips::cameraClip, "Sounds/CameraClick"},
    };
    for (const auto& [field, name] : clips) ui->clips.*field = Sound(name);
}

// Numbers start at 1 and have no leading zeros: Numbered("Giggle", 2) loads "Sounds/Giggle_1" and
// "Sounds/Giggle_2". The count has to match the files by hand, as nothing here checks that a clip
// was found.
SoundList Numbered(const std::string& stem, int count) {
    SoundList list;
    for (int i = 1; i <= count; ++i)
        list.push_back(Sound("Sounds/" + stem + "_" + std::to_string(i)));
    return list;
}

// Fills the sound lists of the pose sets from a table of member pointers and name stems. The
// members are pointers to lists, so the clips are written into the list a slot already points at
// and whoever shares that list sees them too.
void FillPoseSetSounds(Animation3D* sets) {
    using Slot = SoundListPtr Animation3D::*;
    // Building this table loads every clip in it, before any slot is looked at. Each row therefore
    // costs its loading time even when its slot turns out to be null.
    const std::pair<Slot, SoundList> slots[] = {
        {&Animation3D::idle5GiggleClip, Numbered("Giggle", 2)},
        {&Animation3D::idle9Sneeze1Clip, Numbered("Sneeze", 2)},
        {&Animation3D::idle8Breathing2Clip, Numbered("Breathing", 2)},
        {&Animation3D::idle7Laugh1Clip, Numbered("Laugh", 2)},
        {&Animation3D::poseArmsReactionClip, Numbered("ArmsReaction", 2)},
        {&Animation3D::characterIdle10SingingClip, Numbered("Singing", 2)},
        {&Animation3D::characterIdle11DangleClip, Numbered("Dangle", 2)},
        {&Animation3D::poseHeadReactionClip, Numbered("HeadReaction", 2)},
        {&Animation3D::poseHeadReaction2Clip, Numbered("HeadReaction2", 2)},
        {&Animation3D::poseChestReactionClip, Numbered("ChestReaction", 2)},
        {&Animation3D::poseChestReaction2Clip, Numbered("ChestReaction2", 2)},
        {&Animation3D::poseLeftLegReactionClip1, Numbered("LeftLegReaction1", 2)},
        {&Animation3D::poseLeftLegReactionClip2, Numbered("LeftLegReaction2", 2)},
        {&Animation3D::poseRightLegReactionClip, Numbered("RightLegReaction", 2)},
        {&Animation3D::characterIdle4LegScratchClip, Numbered("LegScratch", 2)},
        {&Animation3D::poseReactionRunDMCClip1, Numbered("RunDMC1", 2)},
        {&Animation3D::poseReactionRunDMCClip2, Numbered("RunDMC2", 2)},
        {&Animation3D::characterIdle2ScratchClip, Numbered("Scratch", 2)},
        {&Animation3D::characterIdle6WaveRHandClip, Numbered("WaveHand", 2)},
        {&Animation3D::poseLeftArmReactionClip, Numbered("LeftArmReaction", 2)},
        {&Animation3D::poseLeftArmReaction2Clip, Numbered("LeftArmReaction2", 2)},
        {&Animation3D::poseRightArmReactionClip, Numbered("RightArmReaction", 2)},
        {&Animation3D::poseRightArmReaction2Clip, Numbered("RightArmReaction2", 2)},
        {&Animation3D::rotateReactionSmall1Clip1, Numbered("RotateSmall1a", 2)},
        {&Animation3D::rotateReactionSmall1Clip2, Numbered("RotateSmall1b", 2)},
        {&Animation3D::rotateReactionSmall2Clip1, Numbered("RotateSmall2a", 2)},
        {&Animation3D::rotateReactionSmall2Clip2, Numbered("RotateSmall2b", 2)},
        {&Animation3D::rotateReactionSmall3Clip, Numbered("RotateSmall3", 2)},
        {&Animation3D::rotateReactionBig1Clip1, Numbered("RotateBig1a", 2)},
        {&Animation3D::rotateReactionBig1Clip2, Numbered("RotateBig1b", 2)},
        {&Animation3D::rotateReactionBig1Clip3, Numbered("RotateBig1c", 2)},
        {&Animation3D::rotateReactionBig2Clip1, Numbered("RotateBig2a", 2)},
        {&Animation3D::rotateReactionBig2Clip2, Numbered("RotateBig2b", 2)},
        {&Animation3D::characterIdle12Looking2Clip1, Numbered("LookingA1", 2)},
        {&Animation3D::characterIdle12Looking2Clip2, Numbered("LookingA2", 2)},
        {&Animation3D::characterIdle12Looking2Clip3, Numbered("LookingA3", 2)},
        {&Animation3D::characterIdle13Looking3Clip1, Numbered("LookingB1", 2)},
        {&Animation3D::characterIdle13Looking3Clip2, Numbered("LookingB2", 2)},
        {&Animation3D::characterIdle13Looking3Clip3, Numbered("LookingB3", 2)},
        {&Animation3D::characterIdle14TigerClip, Numbered("Tiger", 2)},
        {&Animation3D::characterIdle15BoxingClip, Numbered("Boxing", 2)},
        {&Animation3D::boxEndingHandClip, Numbered("EndingHand", 1)},
        {&Animation3D::boxEndingDoubleHandWaveClip, Numbered("EndingDoubleHandWave", 1)},
        {&Animation3D::boxEndingSaluteClip, Numbered("EndingSalute", 1)},
        {&Animation3D::boxEndingSadWaveClip, Numbered("EndingSadWave", 1)},
        {&Animation3D::boxEndingHandWaveClip, Numbered("EndingHandWave", 1)},
        {&Animation3D::boxEndingGrumpyHandClip, Numbered("EndingGrumpyHand", 1)},
        {&Animation3D::boxIntroBowHandLapClip, Numbered("IntroBowHandLap", 1)},
        {&Animation3D::boxIntroNamasteClip, Numbered("IntroNamaste", 1)},
        {&Animation3D::boxIntroBowHandSideClip, Numbered("IntroBowHandSide", 1)},
        {&Animation3D::boxIntroStretchLegsClip, Numbered("IntroStretchLegs", 1)},
        {&Animation3D::boxIntroStretchBodyClip, Numbered("IntroStretchBody", 1)},
        {&Animation3D::boxIntroStretchArmsClip, Numbered("IntroStretchArms", 1)},
        {&Animation3D::boxIntroWaveHandClip, Numbered("IntroWaveHand", 1)},
        {&Animation3D::boxIntroWaveFingerClip, Numbered("IntroWaveFinger", 1)},
    };
    // A null slot is skipped, not created. The assignment replaces the whole content of the list,
    // so sounds put there earlier don't survive this call.
    for (const auto& [slot, names] : slots)
        if (sets->*slot) *(sets->*slot) = names;
}

// Adds an audio source that stays silent when the scene begins. Without the flag turned off, a
// source that already has its clip, such as the music's, could start by itself instead of when
// code asks for it.
engine::AudioSource* QuietSource(GameObject* g) {
    auto* source = g->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
}

// ---- The 3D world ----

engine::Camera* BuildMainCamera() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(kCameraStart);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(kCameraFov);
    camera->SetNearClipPlane(kCameraNear);
    camera->SetFarClipPlane(kCameraFar);
    camera->SetBackgroundColor(kCameraBackground);
    camera->SetCullingMask(~kGuiLayers);
    QuietSource(cameraObject);
    cameraObject->AddComponent<InputManager>();
    auto* turner = cameraObject->AddComponent<RotationManager3D>();
    turner->rotateClips = Numbered("Whirr", 3);
    // Narrow portrait screens keep the same framing through the tall-screen camera; the fitter
    // is there for screens narrower still.
    auto* fov = cameraObject->AddComponent<AspectRatioFOV>();
    fov->mode = AspectRatioFOV::Mode::PORTRAIT;
    fov->baseFov = kCameraFov;
    fov->maxFov = kCameraFov;

    // The white plane hides the scene's start and end; it fades itself out when the scene begins.
    GameObject* white = GameObject::Create("WhitePlane", cameraObject->transform());
    // The position is local to the camera, so the plane stays in front of the lens while the
    // controller moves the camera.
    white->transform()->SetLocalPosition({0, 0, kWhitePlaneDistance});
    white->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Mesh::CreateQuad(kWhitePlaneSize, kWhitePlaneSize));
    // A material made for this plane alone, so changing its colour during the fade leaves other
    // objects as they are.
    auto material = engine::Material::New("Unlit/Transparent Colored");
    material->name = "WhitePlane";
    material->SetColor("_Color", engine::Color::white());
    material->SetRenderQueue(kWhitePlaneQueue);
    white->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    white->AddComponent<FadeIn>();
    return camera;
}

// The paint surfaces' owner on "Character" and a brush on every body part's gesture collider.
void AddPaintTools(GameObject* character, const content::CharacterRig& rig) {
    // The paint shaders are registered before the components that paint are added, so their names
    // are known by the time a paint material is made.
    PaintShaders::Register();
    auto* surfaces = character->AddComponent<SetupCharacterTextures>();
    using content::BodyPart;
    // The rig keeps its parts in an array indexed by the BodyPart value. Going through the enum
    // keeps this code right if the parts are reordered, as long as the array follows the same
    // order.
    auto part = [&](BodyPart p) { return rig.parts[static_cast<int>(p)]; };
    surfaces->head = part(BodyPart::Head);
    surfaces->body = part(BodyPart::Body);
    surfaces->leftArm = part(BodyPart::ArmL);
    surfaces->rightArm = part(BodyPart::ArmR);
    surfaces->leftFoot = part(BodyPart::LegL);
    surfaces->rightFoot = part(BodyPart::LegR);
    // Until the colour picker hands over its selection, the brush paints a friendly red.
    constexpr engine::Color32 kFirstBrushColor(235, 64, 52, 255);
    for (GameObject* collider : rig.tapColliders)
        collider->AddComponent<LinePaint>()->color = kFirstBrushColor;
}

// Creates the game state, the sound sources, the box and the character, in an order set by what
// each step needs. The box comes first because it owns the mount the character hangs on, and the
// rig comes before the paint tools and pose colliders that are built from it.
void BuildWorld() {
    GameObject::Create("GameState")->AddComponent<Game>();
    QuietSource(GameObject::Create("PitchEffectAudioSource"));
    GameObject* music = GameObject::Create("Music");
    auto* musicSource = QuietSource(music);
    musicSource->clip = Sound("Sounds/MusicLoop");
    musicSource->loop = true;

    content::BoxSet box = content::BuildBox(nullptr);
    box.root->AddComponent<AnimateBox>();
    box.dish->AddComponent<RotateDish>();

    // Being a child of the box's mount, the character follows whatever moves or turns the mount.
    GameObject* character = GameObject::Create("Character", box.characterMount);
    character->transform()->SetLocalEulerAngles({0, 180.1f, 0});
    // The pose-set catalogue first: the character's tables are built from it when they start.
    FillPoseSetSounds(character->AddComponent<Animation3D>());
    content::CharacterRig rig = content::BuildCharacter(character->transform());
    // Needs the finished rig: the paint surfaces point at its body parts, and one brush goes on
    // each of its tap colliders.
    AddPaintTools(character, rig);
    character->AddComponent<SaveCharacter>();
    character->AddComponent<LoadCharacter>();
    character->AddComponent<FriendPortrait>();
    character->AddComponent<AnimControl>();
    auto* life = character->AddComponent<CharacterAnimation>();
    life->happyClips = Numbered("VoiceHappy", 4);
    life->surprisedClips = Numbered("VoiceSurprised", 4);
    life->pleasedClips = Numbered("VoicePleased", 4);
    content::BuildPoseColliders(rig);
    // Has to run before BuildGui, which adds the UserInteraction controller: the controller looks
    // for the stamp objects made here.
    DecalTools::BuildStamps();
}

// ---- The GUI ----

engine::Camera* BuildGuiCamera() {
    GameObject* g = GameObject::Create("Camera");
    auto* camera = g->AddComponent<engine::Camera>();
    engine::UICamera::ConfigureGuiCamera(camera, GuiLayout::kGuiLayer);
    // Set after the configuring call, so this wider mask is the one that holds. It takes in the
    // layers of the tray items and colour buttons as well as the plain GUI layer.
    camera->SetCullingMask(kGuiLayers);
    g->AddComponent<engine::UICamera>();
    return camera;
}

// A menu tab: a check box whose "_On" picture shows while its menu is open.
GameObject* Tab(const std::string& name, Transform* panel, float x, const Atlas& atlas,
                const std::string& sprite, const std::string& tag,
                const std::string& functionName) {
    GameObject* tab = GuiLayout::Node(name, panel, {x, kTabY, -5});
    tab->SetTag(tag);
    GuiLayout::Sprite("Background", tab->transform(), atlas, sprite, {0, 0, 0}, kTabSize, 3);
    // The atlas needs a second picture for each tab, named with the suffix: "Tab_Paint" needs
    // "Tab_Paint_On". Its depth of 4 puts it over the background's 3, so when shown it covers the
    // closed look completely.
    engine::UISprite* on = GuiLayout::Sprite("Checkmark", tab->transform(), atlas, sprite + "_On",
                                             {0, 0, 0}, kTabSize, 4);
    tab->AddComponent<engine::BoxCollider>()->SetSize({kTabSize.x, kTabSize.y, 1});
    auto* box = tab->AddComponent<engine::UICheckbox>();
    box->checkSprite = on;
    // Tabs that share this root form one radio group, so opening one menu unchecks the other tabs
    // of the same panel. Tabs in another zoom panel are not affected.
    box->radioGroupRoot = panel;
    tab->AddComponent<engine::UIButtonScale>();
    tab->AddComponent<TFButtonMessage>()->functionName = functionName;
    return tab;
}

// What tells one menu tab from another. The same specs are used for the head and the chest panels,
// so two objects carry the name "Button_Paint" and the tag "ButtonPaint"; neither alone tells
// which panel a tab belongs to.
struct TabSpec {
    const char* name;
    const char* sprite;
    const char* tag;
    const char* function;
};
constexpr TabSpec kPaintTab{"Button_Paint", "Tab_Paint", "ButtonPaint", "TappedOnPaintMenu"};
constexpr TabSpec kStampsTab{"Button_Stamps", "Tab_Stamps", "ButtonStamps", "TappedOnStampMenu"};
constexpr TabSpec kFacepartsTab{"Button_Faceparts", "Tab_FaceParts", "ButtonFaceparts",
                                "TappedOnFaceStampMenu"};

// Makes the row of tabs shown for a zoomed-in body part, starting at its parked height. An empty
// list gives a bare panel that can still be found by name.
void ZoomPanel(const char* name, Transform* ui, const Atlas& atlas,
               const std::vector<TabSpec>& tabs) {
    GameObject* panel = GuiLayout::Node(name, ui, {0, kButtonPanelOut, 0});
    // Centres the row on the panel's middle. Three tabs start at -0.5 * 230 * 2 = -230 and stand
    // at -230, 0 and 230; two stand at -115 and 115.
    const float first = -0.5f * kTabSpacing * static_cast<float>(tabs.size() - 1);
    for (size_t i = 0; i < tabs.size(); ++i)
        Tab(tabs[i].name, panel->transform(), first + kTabSpacing * static_cast<float>(i), atlas,
            tabs[i].sprite, tabs[i].tag, tabs[i].function);
}

// A tool menu: its paper and, on it, the tray the finger scrolls.
Transform* MenuPanel(const char* name, const char* trayName, const char* paper, Transform* ui,
                     const Atlas& atlas) {
    // Leaves 30 units free on each side of the paper, up to the cap: a screen 1200 units wide gets
    // a paper of 1140.
    const float width = std::min(GuiLayout::ScreenWidth() - 60.0f, kPaperMaxWidth);
    GameObject* panel = GuiLayout::Node(name, ui, {0, kMenuPanelOut, 0});
    // The controller sizes it to the screen; it catches the drags that scroll the tray.
    panel->AddComponent<engine::BoxCollider>()->SetCenter({0, kPaperY, 0});
    GuiLayout::Sprite("Paper", panel->transform(), atlas, paper, {0, kPaperY, 0},
                      {width, kPaperHeight}, 2);
    // The tray is a child of the panel, so it comes and goes with the menu while scrolling moves
    // the tray alone. Its transform is what the function returns; callers reach the panel through
    // parent().
    GameObject* tray = GuiLayout::Node(trayName, panel->transform(), {0, kTrayY, 0});
    tray->AddComponent<engine::UIPanel>();
    tray->AddComponent<engine::UIDraggablePanel>();
    return tray->transform();
}

// Lays the stamps out in one row, each button with its number in its name and in its picture's
// name. Stamp 1 stands at x = 0 and stamp 80 at 190 * 79 = 15010, so the tray has to scroll to
// show the later ones.
void StampTray(Transform* tray, const Atlases& atlases) {
    for (int n = 1; n <= kStamps; ++n) {
        const std::string number = std::to_string(n);
        GameObject* button = GuiLayout::Node("StampButton_" + number, tray,
                                             {kStampSpacing * static_cast<float>(n - 1), 0, -5},
                                             kDraggableItemLayer);
        GuiLayout::Sprite("Background", button->transform(), atlases.guiPanel, "StampButton",
                          {0, 0, 0}, {kStampButton, kStampButton}, 4);
        // The picture's number runs on across the two atlases: stamps 1 to 40 come from the first
        // and 41 to 80 from the second, where the first picture is still called "Stamp41". Raising
        // kStamps beyond 80 would need a third atlas and another case here.
        GuiLayout::Sprite("StampImage_" + number, button->transform(),
                          n <= kStampsPerAtlas ? atlases.stamps1 : atlases.stamps2,
                          "Stamp" + number, {0, 0, 0}, {kStampImage, kStampImage}, 5);
        button->AddComponent<engine::BoxCollider>()->SetSize({kStampButton, kStampButton, 1});
    }
}

// The icons keep their proportions: the baked atlas says how wide and high each one is.
Vector2 IconSize(const engine::SpriteSheet* sheet, const std::string& name) {
    // Without a layout, or when the layout lacks this name, the icon falls back to a full square
    // of 140, so the tray is still usable though the picture may look stretched.
    const engine::SpriteDefinition* s = sheet ? sheet->GetSprite(name) : nullptr;
    if (!s) return {kFacePartIcon, kFacePartIcon};
    Vector3 size = s->untrimmedBounds.size();
    const float longest = std::max(size.x, size.y);
    // Guards the divisions below against a sprite with no extent.
    if (longest <= 0) return {kFacePartIcon, kFacePartIcon};
    // Scales the longer side to 140 and the other in proportion: bounds of 2 by 1 give 140 by 70.
    // The untrimmed bounds are used, so the empty margin around a picture counts towards its size.
    return {kFacePartIcon * size.x / longest, kFacePartIcon * size.y / longest};
}

// Reads the JSON description of a sheet straight from the data folder, with no picture loaded
// through this call. A null result is an expected outcome that callers must handle, as IconSize
// does.
std::shared_ptr<engine::SpriteSheet> ReadSheetLayout(const std::string& resourcePath) {
    std::string text, error;
    engine::File::Problem problem;
    if (!engine::File::ReadAllText(
            engine::Application::dataPath + "/Resources/" + resourcePath + ".atlas.json", text,
            &error, engine::File::kMaxTextBytes, &problem)) {
        // A missing file is accepted silently, because the icons then take their square default
        // size. Other failures, such as a file that exists but can't be read, are logged before
        // the same null is returned.
        if (problem != engine::File::Problem::Missing)
            engine::Log::Error("Couldn't read a sheet layout: " + error);
        return nullptr;
    }
    return engine::SpriteSheet::FromJson(text, resourcePath);
}

// Puts the face parts of every kind into one continuous row. Name, tag and picture are all derived
// from the kind's name, so the table in FacePartKinds decides what the tray holds and in which
// order.
void FacePartTray(Transform* tray, const Atlases& atlases) {
    auto layout = ReadSheetLayout("Textures/GUI/FacePartsAtlas");
    int slot = 0;
    for (const FacePartKinds::Kind& kind : FacePartKinds::kAll) {
        // n restarts for each kind but slot runs on, so kinds follow each other without a gap or
        // overlap. If the first kind had 3 items, the second would start at slot 3, at x = 510.
        for (int n = 1; n <= kind.trayCount; ++n, ++slot) {
            // Serves as both the object's name and the sprite's name in the atlas and its layout,
            // so the two must keep the form kind, underscore, number.
            const std::string name = std::string(kind.name) + "_" + std::to_string(n);
            GameObject* button =
                GuiLayout::Node(name, tray, {kFacePartSpacing * static_cast<float>(slot), 0, -5},
                                kDraggableItemLayer);
            button->SetTag("Menu" + std::string(kind.name));
            GuiLayout::Sprite("Plate", button->transform(), atlases.guiPanel, "StampButton",
                              {0, 0, 0}, {kStampButton, kStampButton}, 4);
            GuiLayout::Sprite("Background", button->transform(), atlases.faceParts, name, {0, 0, 0},
                              IconSize(layout.get(), name), 5);
            button->AddComponent<engine::BoxCollider>()->SetSize({kStampButton, kStampButton, 1});
        }
    }
}

// A landscape screen is short, and the GUI scales with its height: its corner buttons grow a
// little so small fingers still find them.
float CornerScale() {
    // Screens wider than the fixed GUI height get 1.3, which makes the corner buttons 247 units
    // wide and their inset 175.5. A square or portrait screen keeps 190 and 135.
    return GuiLayout::ScreenWidth() > GuiLayout::kScreenHeight ? 1.3f : 1.0f;
}
float CornerButton() {
    return kCornerButton * CornerScale();
}
float CornerInset() {
    return kCornerInset * CornerScale();
}

// Builds the buttons seen while the whole character is in view: home and clear anchored to the top
// corners, pattern and photo on a panel of their own at the bottom.
void BuildEditCharacterPanel(Transform* ui, const Atlases& atlases) {
    const float halfWidth = 0.5f * GuiLayout::ScreenWidth();
    GameObject* edit = GuiLayout::Node("Panel_EditCharacter", ui, {0, 0, 0});
    // The button is created at zero because the anchor places it: its inset is measured from the
    // top left corner, so the button keeps its distance from the edge on any screen width.
    GuiLayout::Anchor(
        GuiLayout::Button("Button_Home", edit->transform(), {0, 0, 0}, atlases.guiPanel,
                          "Button_Home", CornerButton(), "BackToStartMenu", "UIButton", 5),
        Side::TopLeft, {CornerInset(), CornerInset()});
    GuiLayout::Anchor(
        GuiLayout::Button("Button_Clear", edit->transform(), {0, 0, 0}, atlases.guiPanel,
                          "Button_Clear", CornerButton(), "ClearCharacter", "UIButton", 5),
        Side::TopRight, {CornerInset(), CornerInset()});

    // The bottom buttons drop away while a body part is zoomed in; they stay clear of the
    // screen's rounded bottom.
    GameObject* bottom = GuiLayout::Node("Panel_Bottom", edit->transform(), {0, kEditBottomIn, 0});
    // A node between the panel and its buttons, so the notch adjustment and the movement of
    // Panel_Bottom work on different transforms and don't overwrite each other.
    GameObject* content = GuiLayout::Node("BottomContent", bottom->transform(), {0, 0, 0});
    // The factor turns screen pixels into GUI units: the fixed GUI height divided by the real
    // height in pixels. The lower limit of 1 prevents a division by zero when the screen reports
    // no height.
    content->AddComponent<NotchPositionAdjuster>()->moveFactor =
        GuiLayout::kScreenHeight / static_cast<float>(std::max(1, engine::Screen::height()));
    const float bottomEdge = -0.5f * GuiLayout::kScreenHeight;
    // Scales the button's distance from the screen's bottom edge, not its height from the middle,
    // so bigger buttons also stand further from the edge. The panel's own offset is then
    // subtracted because the buttons are its children; at scale 1 they end up at -899 on the
    // screen.
    const float y = bottomEdge + (kBottomButtonY - bottomEdge) * CornerScale() - kEditBottomIn;
    GuiLayout::Button("Button_Pattern", content->transform(),
                      {-halfWidth + GuiLayout::SafeInsetLeft() + CornerInset(), y, 0},
                      atlases.guiPanel, "Button_Pattern", CornerButton(), "SwitchBackgroundPattern",
                      "UIButton", 5);
    GuiLayout::Button("Button_Photo", content->transform(),
                      {halfWidth - GuiLayout::SafeInsetRight() - CornerInset(), y, 0},
                      atlases.guiPanel, "Button_Photo", CornerButton(), "ButtonPhoto", "UIButton",
                      5);
}

// Builds the widgets first and adds the scripts that drive them at the end. The menus, trays and
// wheel must all exist before EquipTrays and the controller are added, so a new tray belongs above
// those calls.
void BuildGui(engine::Camera* guiCamera, const Atlases& atlases) {
    GameObject* uiObject = GuiLayout::Node("UI", nullptr, {0, 0, 0});
    Transform* ui = uiObject->transform();
    auto* notch = uiObject->AddComponent<GuiNotchPositioner>();
    notch->guiCamera = guiCamera;
    notch->mode = GuiNotchPositioner::Mode::Portrait;

    BuildEditCharacterPanel(ui, atlases);

    GameObject* back =
        GuiLayout::Button("Button_Back", ui, {0, 0, 0}, atlases.guiPanel, "Button_Back",
                          CornerButton(), "BackToEditCharacter", "UIButton", 5);
    back->AddComponent<engine::UIPanel>();
    GuiLayout::Anchor(back, Side::TopLeft, {CornerInset(), CornerInset()});
    UndoLayout::Build(ui, atlases.guiPanel, CornerButton(), CornerInset());

    // Wider than the screen by 40 units on each side, so its ends don't show. With the bottom
    // pivot, kBackdropOut is the height of its lower edge. Depth 0 keeps it behind the papers at 2
    // and the tabs at 3.
    GuiLayout::Sprite("Sprite (PanelBackdrop)", ui, atlases.guiPanelNoAlpha, "Backdrop",
                      {0, kBackdropOut, 10}, {GuiLayout::ScreenWidth() + 80, kBackdropHeight}, 0,
                      UIPivot::Bottom);

    ZoomPanel("Panel_ZoomedInHead", ui, atlases.guiPanel, {kPaintTab, kStampsTab, kFacepartsTab});
    ZoomPanel("Panel_ZoomedInChest", ui, atlases.guiPanel, {kPaintTab, kStampsTab});
    // The arms and legs use the chest's tabs; these two stay parked.
    ZoomPanel("Panel_ZoomedInArm", ui, atlases.guiPanel, {});
    ZoomPanel("Panel_ZoomedInLegs", ui, atlases.guiPanel, {});

    Transform* stamps =
        MenuPanel("Panel_Stamps", "Panel_DraggableStamps", "Paper_Stamps", ui, atlases.guiPanel);
    StampTray(stamps, atlases);
    // The scroll script goes on the menu panel, which is the tray's parent and carries the
    // collider that catches the drags.
    stamps->parent()->gameObject()->AddComponent<StampScrollView>()->swipeClips =
        Numbered("Swipe", 3);
    Transform* colours = MenuPanel("Panel_ColorPicker", "Panel_DraggableColorPicker", "Paper_Paint",
                                   ui, atlases.guiPanel);
    // Takes the menu panel first and the tray second; both are transforms, so the compiler
    // wouldn't notice them swapped. The picker adds its own scroll script, which is why none is
    // added here as for the other two menus.
    ColourControls::BuildColorPicker(colours->parent(), colours, atlases.guiPanel);
    Transform* faceParts = MenuPanel("Panel_FaceStamps", "Panel_DraggableFaceStamps",
                                     "Paper_FaceParts", ui, atlases.guiPanel);
    FacePartTray(faceParts, atlases);
    faceParts->parent()->gameObject()->AddComponent<FaceStampScrollView>()->swipeClips =
        Numbered("Swipe", 3);
    ColourControls::BuildColorWheel(ui, atlases.guiPanel);
    DecalTools::EquipTrays();

    // The pattern's own scrolling sound.
    auto* patternSound = QuietSource(uiObject);
    patternSound->clip = Sound("Sounds/Swipe_2");
    uiObject->AddComponent<ChangeBackgroundPattern>();

    uiObject->AddComponent<StampMemory>();
    // Added once the objects it controls exist. Its atlases and clips are filled in by the lines
    // below, so code running during AddComponent itself would still find them unset.
    auto* controller = uiObject->AddComponent<UserInteraction>();
    uiObject->AddComponent<ClearCharacter>();
    controller->guiPanelAtlas = atlases.guiPanel;
    controller->guiPanelNoAlphaAtlas = atlases.guiPanelNoAlpha;
    controller->stampsAtlas1 = atlases.stamps1;
    controller->stampsAtlas2 = atlases.stamps2;
    controller->facePartsAtlas = atlases.faceParts;
    FillUserInteractionClips(controller);
}

}  // namespace

// Entry point of the scene. The loaders are registered first because the steps after it load
// sounds through Resources, and the atlases are made before the GUI because its widgets take them
// as arguments.
void EditCharacterScene::Build() {
    engine::RegisterEngineLoaders();
    // The widgets draw from reference atlases; the controller points them at the full-size or the
    // small pictures and swaps them as the menus come and go.
    Atlases atlases{UIAtlas::CreateReference("GUI_Panel_Ref"),
                    UIAtlas::CreateReference("GUI_Panel_NoAlpha_Ref"),
                    UIAtlas::CreateReference("StampAtlas1_Ref"),
                    UIAtlas::CreateReference("StampAtlas2_Ref"),
                    UIAtlas::CreateReference("FacePartsAtlas_Ref")};
    engine::Camera* mainCamera = BuildMainCamera();
    BuildWorld();
    // The GUI camera is created as the argument, so it exists before the first widget, and the
    // notch positioner receives it directly without a lookup.
    BuildGui(BuildGuiCamera(), atlases);
    // Must come after BuildGui, which creates the "UI" object found by name here; the result of
    // the lookup is used without a null check.
    PhotoLayout::Build(GameObject::Find("UI")->transform(), atlases.guiPanel, mainCamera);
}

// Hands the scene manager a builder under the scene's name. Building is left to that callback, so
// calling this creates no objects yet; it has to be called before the scene is asked for by name.
void RegisterEditCharacterScene() {
    engine::SceneManager::RegisterScene(EditCharacterScene::kSceneName,
                                        [] { EditCharacterScene::Build(); });
}

}  // namespace tiko
