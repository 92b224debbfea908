#include "src/scenes/StartMenuScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UICamera.h"
#include "engine/gui/UIPanel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/AssetStream.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"
#include "src/animation/AnimControl.h"
#include "src/animation/Animation3D.h"
#include "src/content/ClipCatalogue.h"
#include "src/content/Content.h"
#include "src/content/PartMesh.h"
#include "src/flow/FadeIn.h"
#include "src/flow/TapRouter.h"
#include "src/menu/AnimateCharacterStartMenu.h"
#include "src/menu/FriendsRow.h"
#include "src/menu/LoadCharacter_StartMenu.h"
#include "src/menu/MenuScene.h"
#include "src/menu/StartAnim.h"
#include "src/menu/StartCharacters.h"
#include "src/paint/FacePartPrefabs.h"
#include "src/paint/PaintShaders.h"
#include "src/scenes/GuiLayout.h"
#include "src/shared/Game.h"
#include "src/shared/TFButtonMessage.h"

namespace tiko {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Side = engine::UIAnchor::Side;

namespace {

constexpr int kGuiLayers = 1 << GuiLayout::kGuiLayer;

// ---- The shelf and the wall, in metres; the characters stand on the shelf at y = 0 ----
constexpr float kShelfHalfWidth = 3.2f;  // far past the screen: the camera pans along it
constexpr float kShelfDepth = 0.26f;
constexpr float kShelfThickness = 0.05f;
constexpr float kShelfFront = -0.16f;
constexpr float kWallZ = kShelfFront + kShelfDepth;
constexpr float kWallHalfWidth = 4.0f;
constexpr float kWallBottom = -2.5f;
constexpr float kWallTop = 3.5f;
constexpr float kPatternTile = 0.35f;
const Color kWood{0.86f, 0.58f, 0.34f, 1};
const Color kWoodEdge{0.95f, 0.72f, 0.46f, 1};
const Color kBracket{0.74f, 0.46f, 0.28f, 1};
const Color kSky{0.99f, 0.95f, 0.86f, 1};
const Color kShadow{0.15f, 0.08f, 0.12f, 0.28f};

// ---- The camera ----
constexpr float kCameraFov = 40.0f;
constexpr float kCameraTilt = 4.0f;  // degrees downwards, so the shelf's top shows
// What must be in view: the three characters with their arms, from the shelf's front edge to
// a little above their heads.
constexpr float kContentHalfWidth = 1.5f * StartMenuScene::kCharacterSpacing + 0.04f;
constexpr float kContentBottom = -kShelfThickness - 0.02f;
constexpr float kContentTop = 0.46f;
// Most of the screen's width goes to the shelf; the rest is air at its sides.
constexpr float kWidthUse = 0.94f;
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kWhitePlaneDistance = 0.05f;
constexpr float kWhitePlaneSize = 0.3f;
constexpr int kWhitePlaneQueue = 4000;

// ---- GUI, in GUI units ----
const Vector2 kTitleSize{900, 260};
constexpr float kEdgeInset = 60.0f;   // from the safe area's edges to the title and the button
constexpr float kClusterGap = 40.0f;  // between the title, the shelf and the button
constexpr float kPlayButton = 330.0f;
constexpr float kPlaySun = 500.0f;
constexpr float kHiddenButton = 220.0f;
// The row of friends under the shelf: its cards and a little air above and below them.
constexpr float kFriendsRowHeight = FriendsRow::kCardSize + 2.0f * FriendsRow::kCardGap;
// What the host's settings and for-parents tiles take of the top corners.
constexpr float kHostTileBand = 230.0f;

std::shared_ptr<engine::AudioClip> Sound(const std::string& name) {
    return engine::Resources::Load<engine::AudioClip>(name);
}

engine::AudioSource* QuietSource(GameObject* g) {
    auto* source = g->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    return source;
}

SoundList Numbered(const std::string& stem, int count) {
    SoundList list;
    for (int i = 1; i <= count; ++i)
        list.push_back(Sound("Sounds/" + stem + "_" + std::to_string(i)));
    return list;
}

// The sounds of the idle sets the shelf plays.
void FillIdleSounds(Animation3D* sets) {
    using Slot = SoundListPtr Animation3D::*;
    const std::pair<Slot, const char*> slots[] = {
        {&Animation3D::characterIdle2ScratchClip, "Scratch"},
        {&Animation3D::characterIdle4LegScratchClip, "LegScratch"},
        {&Animation3D::idle5GiggleClip, "Giggle"},
        {&Animation3D::characterIdle6WaveRHandClip, "WaveHand"},
        {&Animation3D::idle7Laugh1Clip, "Laugh"},
        {&Animation3D::idle9Sneeze1Clip, "Sneeze"},
        {&Animation3D::characterIdle10SingingClip, "Singing"},
        {&Animation3D::characterIdle11DangleClip, "Dangle"},
        {&Animation3D::characterIdle12Looking2Clip1, "LookingA1"},
        {&Animation3D::characterIdle13Looking3Clip1, "LookingB1"},
        {&Animation3D::characterIdle14TigerClip, "Tiger"},
        {&Animation3D::characterIdle15BoxingClip, "Boxing"},
    };
    for (const auto& [slot, stem] : slots)
        if (sets->*slot) *(sets->*slot) = Numbered(stem, 2);
}

GameObject* MeshObject(const std::string& name, Transform* parent,
                       std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<engine::Material> material) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return g;
}

std::shared_ptr<engine::Material> Flat(const std::string& name, const char* shader,
                                       const Color& colour) {
    auto m = engine::Material::New(shader);
    m->name = name;
    m->SetColor("_LightColor", colour);
    return m;
}

// ---- Where everything stands ----

// The camera's resting place and the heights of the title, the row of friends and the play
// button: the title above the characters' heads, the friends below the shelf, the button below
// them, all together in the middle of the screen, as large as the screen's width and height
// allow. On a screen too narrow for the title between the host's corner tiles, it stands below
// them.
struct Layout {
    Vector3 mount;     // the camera's resting world position
    float titleY = 0;  // GUI units, centres
    float friendsY = 0;
    float playY = 0;
};

Layout FitLayout() {
    const float aspect = static_cast<float>(std::max(1, engine::Screen::width())) /
                         static_cast<float>(std::max(1, engine::Screen::height()));
    const float tanHalf = std::tan(0.5f * kCameraFov * kDegrees);
    const bool titleBetweenTiles = GuiLayout::ScreenWidth() >= kTitleSize.x + 2.0f * kHostTileBand;
    const float top = 0.5f * GuiLayout::kScreenHeight - GuiLayout::SafeInsetTop() - kEdgeInset -
                      (titleBetweenTiles ? 0.0f : kHostTileBand);
    const float bottom =
        -0.5f * GuiLayout::kScreenHeight + GuiLayout::SafeInsetBottom() + kEdgeInset;
    const float room = top - bottom;  // GUI units between the screen's edges, less their insets
    const float fixedGui = kTitleSize.y + kFriendsRowHeight + kPlaySun + 3.0f * kClusterGap;
    const float contentHeight = kContentTop - kContentBottom;

    // Far enough back that the shelf fits across the screen and, with the rest, from top to
    // bottom.
    const float byWidth = kContentHalfWidth / (tanHalf * aspect * kWidthUse);
    const float byHeight = contentHeight * GuiLayout::kScreenHeight /
                           (std::max(1.0f, room - fixedGui) * 2.0f * tanHalf);
    const float distance = std::max(byWidth, byHeight);
    const float guiPerMetre = GuiLayout::kScreenHeight / (2.0f * distance * tanHalf);
    const float contentGui = contentHeight * guiPerMetre;
    // Room to spare goes in equal shares to the two edges and the three gaps.
    const float spare = std::max(0.0f, (room - fixedGui - contentGui) / 5.0f);

    const float gap = kClusterGap + spare;
    Layout l;
    const float titleTop = top - spare;
    l.titleY = titleTop - 0.5f * kTitleSize.y;
    const float contentTop = titleTop - kTitleSize.y - gap;
    const float contentMiddle = contentTop - 0.5f * contentGui;
    l.friendsY = contentTop - contentGui - gap - 0.5f * kFriendsRowHeight;
    l.playY = l.friendsY - 0.5f * kFriendsRowHeight - gap - 0.5f * kPlaySun;
    // The content's middle shows at contentMiddle GUI units from the screen's centre; the tilt
    // lowers the view's centre at the shelf's depth, so the camera stands that much higher.
    const float middleY = 0.5f * (kContentTop + kContentBottom);
    const float y =
        middleY - contentMiddle / guiPerMetre + distance * std::tan(kCameraTilt * kDegrees);
    l.mount = {0, y, -distance};
    return l;
}

// ---- The 3D world ----

GameObject* BuildCamera(const Layout& layout, const std::shared_ptr<engine::UIAtlas>& menuAtlas) {
    GameObject* mount = GameObject::Create("CameraMount");
    mount->transform()->SetPosition(layout.mount);
    mount->transform()->SetEulerAngles({kCameraTilt, 0, 0});

    GameObject* cameraObject = GameObject::Create("Main Camera", mount->transform());
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(kCameraFov);
    camera->SetNearClipPlane(0.02f);
    camera->SetFarClipPlane(30.0f);
    camera->SetBackgroundColor(kSky);
    camera->SetCullingMask(~kGuiLayers);
    QuietSource(cameraObject);

    auto* slide = cameraObject->AddComponent<engine::Animation>();
    slide->playAutomatically = false;
    slide->AddClipFromResources("cameraStartSlideDown");
    slide->AddClipFromResources("cameraStartIdle");
    cameraObject->AddComponent<StartAnim>();

    // The catalogue and the presets first: the dresser draws from both when it starts.
    FillIdleSounds(cameraObject->AddComponent<Animation3D>());
    cameraObject->AddComponent<StartCharacters>();
    cameraObject->AddComponent<LoadCharacter_StartMenu>();
    auto* menu = cameraObject->AddComponent<MenuScene>();
    menu->buttonClip = Sound("Sounds/PlayButton");
    menu->guiPanelAtlas = menuAtlas;

    GameObject* white = GameObject::Create("WhitePlane", cameraObject->transform());
    white->transform()->SetLocalPosition({0, 0, kWhitePlaneDistance});
    white->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Mesh::CreateQuad(kWhitePlaneSize, kWhitePlaneSize));
    auto material = engine::Material::New("Unlit/Transparent Colored");
    material->name = "WhitePlane";
    material->SetColor("_Color", Color::white());
    material->SetRenderQueue(kWhitePlaneQueue);
    white->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    white->AddComponent<FadeIn>();
    return cameraObject;
}

// The wall behind the shelf: it travels with the camera when play is pressed.
void BuildBackground() {
    GameObject* background = GameObject::Create("background");
    auto mesh = std::make_shared<engine::Mesh>("background");
    content::PartMesh::AppendPanel(*mesh, {-kWallHalfWidth, kWallBottom, kWallZ},
                                   {2 * kWallHalfWidth, 0, 0}, {0, kWallTop - kWallBottom, 0}, 24,
                                   18, kPatternTile);
    auto material = engine::Material::New("Custom/BoxShader");
    material->name = "background";
    // Stars at the end of December, clouds the rest of the year.
    const engine::Date today = engine::DateTime::Today();
    const char* pattern = LoadCharacter_StartMenu::IsChristmas(today.month, today.day)
                              ? "Textures/BoxPatterns/Pattern_16"
                              : "Textures/BoxPatterns/Pattern_18";
    auto texture = engine::Resources::Load<engine::Texture2D>(pattern);
    if (texture) texture->SetWrapMode(engine::TextureWrapMode::Repeat);
    material->SetTexture("_MainTex", texture);
    MeshObject("Wall", background->transform(), mesh, material);
}

void BuildShelf() {
    GameObject* shelf = GameObject::Create("Shelf");
    auto board = std::make_shared<engine::Mesh>("ShelfBoard");
    content::PartMesh::AppendCuboid(*board, {-kShelfHalfWidth, -kShelfThickness, kShelfFront},
                                    {kShelfHalfWidth, 0, kShelfFront + kShelfDepth}, 0.5f);
    MeshObject("Board", shelf->transform(), board,
               Flat("shelfBoard", "Custom/BoxOutsideShader", kWood));
    // A lighter lip along the front edge, as a board's rounded edge catches the light.
    auto lip = std::make_shared<engine::Mesh>("ShelfLip");
    content::PartMesh::AppendCuboid(*lip, {-kShelfHalfWidth, -0.012f, kShelfFront - 0.004f},
                                    {kShelfHalfWidth, 0.002f, kShelfFront + 0.01f}, 0.5f);
    MeshObject("Lip", shelf->transform(), lip, Flat("shelfLip", "Custom/DishShader", kWoodEdge));
    // Brackets under the board, between the characters and beyond them.
    auto brackets = std::make_shared<engine::Mesh>("ShelfBrackets");
    for (float x : {-1.2f, -0.45f, 0.45f, 1.2f, 1.95f, 2.7f})
        content::PartMesh::AppendCuboid(*brackets,
                                        {x - 0.025f, -kShelfThickness - 0.16f, kWallZ - 0.12f},
                                        {x + 0.025f, -kShelfThickness, kWallZ}, 0.5f);
    MeshObject("Brackets", shelf->transform(), brackets,
               Flat("shelfBrackets", "Custom/BoxOutsideShader", kBracket));
}

void BuildCharacters() {
    auto shadowMaterial = engine::Material::New("Custom/SoftShadowShader");
    shadowMaterial->name = "shelfShadow";
    for (int n = 1; n <= LoadCharacter_StartMenu::NUM_CHARACTERS; ++n) {
        const float x = StartMenuScene::kCharacterSpacing * static_cast<float>(n - 2);
        GameObject* spot = GameObject::Create("Spot_" + std::to_string(n));
        spot->transform()->SetPosition({x, 0, 0});
        MeshObject("Shadow", spot->transform(),
                   content::PartMesh::Disc("ShelfShadow", 0.095f, 0.001f, 32, kShadow,
                                           Color(kShadow.r, kShadow.g, kShadow.b, 0)),
                   shadowMaterial);
        content::LowCharacterRig rig = content::BuildLowCharacter(n, spot->transform());
        // The rigs face their +z; the camera looks along +z. A small turn towards the middle
        // makes the three look at each other a little.
        rig.root->transform()->SetLocalEulerAngles(
            {0, 180.0f - 9.0f * static_cast<float>(n - 2), 0});
        rig.root->AddComponent<AnimControl>();
        rig.root->AddComponent<AnimateCharacterStartMenu>();
    }
}

// ---- The GUI ----

engine::Camera* BuildGuiCamera() {
    GameObject* g = GameObject::Create("Camera");
    auto* camera = g->AddComponent<engine::Camera>();
    engine::UICamera::ConfigureGuiCamera(camera, GuiLayout::kGuiLayer);
    g->AddComponent<engine::UICamera>();
    g->AddComponent<TapRouter>();
    return camera;
}

void BuildGui(const Layout& layout, const std::shared_ptr<engine::UIAtlas>& atlas,
              GameObject* menuObject) {
    // The menu's controls pop out of the middle of the screen together.
    GameObject* anchor = GuiLayout::Node("Anchor", nullptr, {0, 0, 0});
    // Their panel fades them with the white when play leaves the menu.
    anchor->AddComponent<engine::UIPanel>();
    auto* pop = anchor->AddComponent<engine::Animation>();
    pop->playAutomatically = false;
    if (pop->AddClipFromResources(content::ClipCatalogue::MenuControlsClip()))
        pop->clip = pop->GetClip(content::ClipCatalogue::MenuControlsClip());

    GuiLayout::Sprite("Title", anchor->transform(), atlas, "Title", {0, layout.titleY, 0},
                      kTitleSize, 5);

    GameObject* playBack =
        GuiLayout::Node("PlayButtonBackground", anchor->transform(), {0, layout.playY, 0});
    auto* pulse = playBack->AddComponent<engine::Animation>();
    pulse->playAutomatically = false;
    if (pulse->AddClipFromResources(content::ClipCatalogue::PlayButtonClip()))
        pulse->clip = pulse->GetClip(content::ClipCatalogue::PlayButtonClip());
    GuiLayout::Sprite("Sun", playBack->transform(), atlas, "PlayButtonBackground", {0, 0, 2},
                      {kPlaySun, kPlaySun}, 3);
    GameObject* play = GuiLayout::Button("PlayButton", playBack->transform(), {0, 0, 0}, atlas,
                                         "PlayButton", kPlayButton, "ButtonPlay", "UIButton", 6);
    play->GetComponent<TFButtonMessage>()->target = menuObject;

    // A corner that redresses the shelf, for grown-ups who know; the host's tiles take the
    // other three.
    GameObject* hidden = GuiLayout::Node("HiddenButton", nullptr, {0, 0, -5});
    hidden->AddComponent<engine::BoxCollider>()->SetSize({kHiddenButton, kHiddenButton, 1});
    auto* sender = hidden->AddComponent<TFButtonMessage>();
    sender->functionName = "HiddenButtonClicked";
    sender->target = menuObject;
    GuiLayout::Anchor(hidden, Side::BottomRight, {0.5f * kHiddenButton, 0.5f * kHiddenButton});

    // With the menu's controls: they pop in together and fade together when play leaves.
    GameObject* friends =
        GuiLayout::Node("FriendsRow", anchor->transform(), {0, layout.friendsY, 0});
    auto* row = friends->AddComponent<FriendsRow>();
    row->atlas = atlas;
    row->visibleWidth = GuiLayout::ScreenWidth();
    row->menu = menuObject->GetComponent<MenuScene>();
    if (row->menu) row->menu->friendsRow = row;
}

}  // namespace

void StartMenuScene::Build() {
    engine::RegisterEngineLoaders();
    content::RegisterShaders();
    PaintShaders::Register();
    FacePartPrefabs::Register();
    GameObject::Create("GameState")->AddComponent<Game>();
    GameObject* music = GameObject::Create("Music");
    auto* musicSource = QuietSource(music);
    musicSource->clip = Sound("Sounds/MusicLoop");
    musicSource->loop = true;

    // The widgets draw from a reference atlas; the menu points it at the start menu's pictures
    // while it is open.
    auto atlas = engine::UIAtlas::CreateReference("GUI_StartMenu_Ref");
    const Layout layout = FitLayout();
    GameObject* menuObject = BuildCamera(layout, atlas);
    // In a browser the sounds come while the menu shows: once they are in, the menu plays them.
    if (!engine::AssetStream::AllArrived()) {
        engine::AssetStream::WhenArrived(
            [menu = engine::Ref<MenuScene>(menuObject->GetComponent<MenuScene>()),
             sets = engine::Ref<Animation3D>(menuObject->GetComponent<Animation3D>()),
             music = engine::Ref<engine::AudioSource>(musicSource)] {
                if (!menu || !sets || !music) return;  // the menu is gone
                FillIdleSounds(sets.get());
                menu->buttonClip = Sound("Sounds/PlayButton");
                music->clip = Sound("Sounds/MusicLoop");
                menu->MusicSettingChanged();
            });
    }
    BuildBackground();
    BuildShelf();
    BuildCharacters();
    BuildGuiCamera();
    BuildGui(layout, atlas, menuObject);
}

void RegisterStartMenuScene() {
    engine::SceneManager::RegisterScene(StartMenuScene::kSceneName,
                                        [] { StartMenuScene::Build(); });
}

}  // namespace tiko
