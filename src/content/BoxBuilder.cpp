/*
 * Builds the whole box set in code: meshes from flat panels, materials from named shaders, and the
 * object tree that holds them. BuildBox is the entry point; it calls the mesh helpers, hangs their
 * results under one "slide" object and returns the pieces in a BoxSet. Box, dish and character
 * mount are siblings under "slide", so moving it carries them all, while the door is a child of
 * the box. The helpers take their sizes from RigLayout, so walls, rims and door meet without gaps
 * only as long as they use the same constants.
 */
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/File.h"
#include "src/content/ClipCatalogue.h"
#include "src/content/Content.h"
#include "src/content/ContentShaders.h"
#include "src/content/PartMesh.h"
#include "src/content/RigLayout.h"

namespace tiko::content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;
using L = RigLayout;

namespace {

constexpr float kPatternTile = 0.25f;  // metres of wall per repeat of a box pattern
const Color kCardboard{0.93f, 0.74f, 0.5f, 1};
const Color kBoardWhite{0.97f, 0.95f, 0.9f, 1};
const Color kDishDefault{0.95f, 0.6f, 0.25f, 1};

// Mesh and material are set as shared ones, so a material kept in the BoxSet and changed later
// changes on every object that was given it.
GameObject* MeshObject(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return g;
}

std::shared_ptr<Material> NamedMaterial(const char* name, const char* shader) {
    auto m = Material::New(shader);
    m->name = name;
    return m;
}

// The inside: back wall, side walls and floor, with a wipe coordinate (channel 2's v) that runs
// from the top of the walls (0) down and over the floor to its front edge (1).
std::shared_ptr<Mesh> InsideMesh() {
    // The wipe coordinate is the share of the path covered so far, which keeps its pace even
    // across the fold. With a height of 0.6 and a depth of 0.4, the walls would run from 0 at the
    // top to 0.6 at the bottom, and the floor from 0.6 at the back to 1 at the front.
    auto mesh = std::make_shared<Mesh>("boxInside");
    const float w = L::kBoxHalfWidth, h = L::kBoxHeight, f = L::kBoxFront, b = L::kBoxBack,
                d = b - f;
    const float path = h + d;
    const float top = 0, bottom = h / path, front = 1;
    // The last two arguments are the wipe values at the panel's starting edge and at the far one.
    // Walls start at the floor and so pass bottom, then top; the floor panel starts at the front.
    PartMesh::AppendPanel(*mesh, {-w, 0, b}, {2 * w, 0, 0}, {0, h, 0}, 16, 14, kPatternTile,
                          1 | 2 | 8, bottom, top);
    PartMesh::AppendPanel(*mesh, {-w, 0, f}, {0, 0, d}, {0, h, 0}, 10, 14, kPatternTile, 1 | 2,
                          bottom, top);
    PartMesh::AppendPanel(*mesh, {w, 0, b}, {0, 0, -d}, {0, h, 0}, 10, 14, kPatternTile, 1 | 8,
                          bottom, top);
    PartMesh::AppendPanel(*mesh, {-w, 0, f}, {2 * w, 0, 0}, {0, 0, d}, 16, 10, kPatternTile,
                          2 | 4 | 8, front, bottom);
    return mesh;
}

// Outer faces of the walls and the floor.
std::shared_ptr<Mesh> OutsideMesh() {
    auto mesh = std::make_shared<Mesh>("boxOutside");
    // The outer faces lie one wall thickness beyond the inside mesh at the sides, the back and
    // below. Top and front stay at the same height and depth, where the rims close the gap.
    const float w = L::kBoxHalfWidth + L::kWall, h = L::kBoxHeight, f = L::kBoxFront,
                b = L::kBoxBack + L::kWall;
    const float y0 = -L::kWall, d = b - f;
    // The order and sign of the two edge vectors decide which way a panel faces: +x then +y faces
    // -z, and -x then +y faces +z, as on the back wall. Reversing one vector or swapping the two
    // turns the panel round.
    PartMesh::AppendPanel(*mesh, {-w, y0, b}, {0, 0, -d}, {0, h - y0, 0}, 1, 1, 1.0f);     // left
    PartMesh::AppendPanel(*mesh, {w, y0, f}, {0, 0, d}, {0, h - y0, 0}, 1, 1, 1.0f);       // right
    PartMesh::AppendPanel(*mesh, {w, y0, b}, {-2 * w, 0, 0}, {0, h - y0, 0}, 1, 1, 1.0f);  // back
    PartMesh::AppendPanel(*mesh, {-w, y0, f}, {0, 0, d}, {2 * w, 0, 0}, 1, 1, 1.0f);       // bottom
    return mesh;
}

// The cut edges of the board: wall tops and the front edges around the opening.
std::shared_ptr<Mesh> RimMesh() {
    auto mesh = std::make_shared<Mesh>("boxRims");
    // Suffix i marks the inner surface of a wall and o the outer one, a thickness t further out.
    const float wi = L::kBoxHalfWidth, wo = wi + L::kWall, h = L::kBoxHeight, f = L::kBoxFront;
    const float bi = L::kBoxBack, bo = bi + L::kWall, y0 = -L::kWall, t = L::kWall;
    PartMesh::AppendPanel(*mesh, {-wo, h, f}, {t, 0, 0}, {0, 0, bo - f}, 1, 1, 1.0f);   // left top
    PartMesh::AppendPanel(*mesh, {wi, h, f}, {t, 0, 0}, {0, 0, bo - f}, 1, 1, 1.0f);    // right top
    // Only as wide as the inside, because the side strips already run to the outer back and cover
    // both corners. Overlapping strips in one plane would flicker.
    PartMesh::AppendPanel(*mesh, {-wi, h, bi}, {2 * wi, 0, 0}, {0, 0, t}, 1, 1, 1.0f);  // back top
    PartMesh::AppendPanel(*mesh, {-wo, y0, f}, {t, 0, 0}, {0, h - y0, 0}, 1, 1,
                          1.0f);  // left front edge
    PartMesh::AppendPanel(*mesh, {wi, y0, f}, {t, 0, 0}, {0, h - y0, 0}, 1, 1,
                          1.0f);  // right front edge
    // Fits between the two side strips, which start at the underside of the floor and so cover the
    // lower corners.
    PartMesh::AppendPanel(*mesh, {-wi, y0, f}, {2 * wi, 0, 0}, {0, t, 0}, 1, 1,
                          1.0f);  // floor front edge
    return mesh;
}

// The door in its hinge's space: it stands up from the hinge (y up), t thick, facing -z.
std::shared_ptr<Mesh> DoorOuterMesh(float width, float height, float t) {
    auto mesh = std::make_shared<Mesh>("doorOuter");
    PartMesh::AppendPanel(*mesh, {-width / 2, 0, -t / 2}, {width, 0, 0}, {0, height, 0}, 1, 1,
                          1.0f);
    return mesh;
}

// The four faces apart from the outer one, kept as a separate mesh so that they can carry the
// white board material. The edge at the hinge gets no panel.
std::shared_ptr<Mesh> DoorInnerMesh(float width, float height, float t) {
    auto mesh = std::make_shared<Mesh>("doorInner");
    const float x0 = -width / 2, x1 = width / 2, z0 = -t / 2, z1 = t / 2;
    PartMesh::AppendPanel(*mesh, {x1, 0, z1}, {-width, 0, 0}, {0, height, 0}, 1, 1,
                          1.0f);  // back, faces +z
    PartMesh::AppendPanel(*mesh, {x0, height, z0}, {width, 0, 0}, {0, 0, t}, 1, 1,
                          1.0f);                                                        // top edge
    PartMesh::AppendPanel(*mesh, {x0, 0, z1}, {0, 0, -t}, {0, height, 0}, 1, 1, 1.0f);  // left edge
    PartMesh::AppendPanel(*mesh, {x1, 0, z0}, {0, 0, t}, {0, height, 0}, 1, 1, 1.0f);  // right edge
    return mesh;
}

// Returns null when the picture is missing, cannot be read or cannot be decoded, and BuildBox then
// hides the logotype. A missing file is accepted silently; other read problems are logged.
std::shared_ptr<engine::Texture2D> LoadLogotype() {
    std::vector<uint8_t> bytes;
    std::string error;
    engine::File::Problem problem;
    if (!engine::File::ReadAllBytes(
            engine::Application::dataPath + "/Resources/Textures/ScreenshotLogotype.png", bytes,
            &error, engine::File::kMaxMediaBytes, &problem)) {
        if (problem != engine::File::Problem::Missing)
            engine::Log::Error("Couldn't read the logotype: " + error);
        return nullptr;
    }
    // The 2 by 2 size is only a starting point for LoadImage; BuildBox takes the proportions from
    // the texture after loading.
    auto texture = engine::Texture2D::Create(2, 2);
    if (!texture->LoadImage(bytes)) return nullptr;
    // Without clamping, filtering at the border would blend in colour from the opposite edge.
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

}  // namespace

BoxSet BuildBox(Transform* parent, const BuildOptions& options) {
    // Comes before the first NamedMaterial call, since the materials below ask for their shaders
    // by name.
    RegisterContentShaders();
    BoxSet set;
    set.root = GameObject::Create("root_box", parent);
    Transform* slide = GameObject::Create("slide", set.root->transform())->transform();

    set.boxInside = NamedMaterial("boxInside", "Custom/BoxShader");
    // Shared by the outer walls and the outside of the door, so a new colour reaches both. The
    // white material is shared the same way by the rims and the door's other faces.
    set.boxOutsideColour = NamedMaterial("boxOutsideColour", "Custom/BoxOutsideShader");
    set.boxOutsideColour->SetColor("_LightColor", kCardboard);
    set.boxOutsideWhite = NamedMaterial("boxOutsideWhite", "Custom/BoxOutsideShader");
    set.boxOutsideWhite->SetColor("_LightColor", kBoardWhite);
    set.doorLogo = NamedMaterial("doorLogo", "Custom/BoxLogoShader");

    set.box = MeshObject("box", slide, InsideMesh(), set.boxInside);
    Transform* box = set.box->transform();
    MeshObject("outside", box, OutsideMesh(), set.boxOutsideColour);
    MeshObject("rims", box, RimMesh(), set.boxOutsideWhite);

    // The door hinges on the front edge of the floor and falls forwards to open.
    const float t = L::kWall;
    // Full outer width, and tall enough to reach from the underside of the floor to the top of the
    // walls.
    const float doorWidth = 2 * (L::kBoxHalfWidth + L::kWall),
                doorHeight = L::kBoxHeight + L::kWall;
    Transform* door = GameObject::Create("door", box)->transform();
    // The door mesh is centred on its hinge in depth, so half a thickness forwards brings its
    // inner face flush with the front edges of the box.
    door->SetLocalPosition({0, -L::kWall, L::kBoxFront - t / 2});
    MeshObject("doorOuter", door, DoorOuterMesh(doorWidth, doorHeight, t), set.boxOutsideColour);
    MeshObject("doorInner", door, DoorInnerMesh(doorWidth, doorHeight, t), set.boxOutsideWhite);
    // The logotype keeps its own proportions, in the middle of what the camera sees of the
    // closed door.
    auto logo = LoadLogotype();
    const float logoWidth = 0.42f;
    // A picture of 1024 by 512 gives 0.42 * 512 / 1024 = 0.21. The fallback height only shapes a
    // panel that is fully transparent.
    const float logoHeight =
        logo ? logoWidth * static_cast<float>(logo->height()) / static_cast<float>(logo->width())
             : 0.25f;
    auto logoMesh = std::make_shared<Mesh>("doorLogo");
    // The hinge sits one wall thickness below the floor, so adding kWall puts the logotype's
    // middle 0.31 above the floor. The 0.002 lifts it off the door's outer face, as two surfaces
    // at the same depth would flicker.
    PartMesh::AppendPanel(*logoMesh,
                          {-logoWidth / 2, 0.31f + L::kWall - logoHeight / 2, -t / 2 - 0.002f},
                          {logoWidth, 0, 0}, {0, logoHeight, 0}, 1, 1, 1.0f);
    {
        // Channel 1 across the picture, 0..1 both ways.
        std::vector<engine::Vector2> uv = logoMesh->uv();
        // With a tile size of 1 the panel's coordinates count metres, so the right edge stands at
        // 0.42 and 0.42 / 0.42 brings it to 1.
        for (auto& p : uv) p = {p.x / logoWidth, p.y / logoHeight};
        logoMesh->SetUV(std::move(uv));
    }
    set.doorLogo->SetTexture("_MainTex", logo);
    // Without the baked picture the door stays plain.
    set.doorLogo->SetColor("_Color", Color(1, 1, 1, logo ? 1.0f : 0.0f));
    MeshObject("doorLogo", door, logoMesh, set.doorLogo);

    set.dishMaterial = NamedMaterial("dish", "Custom/DishShader");
    set.dishMaterial->SetColor("_LightColor", kDishDefault);
    set.dish = MeshObject("cylinder", slide,
                          PartMesh::Cylinder("cylinder", L::kDishRadius, 0, L::kDishHeight, 64),
                          set.dishMaterial);

    set.characterMount = GameObject::Create("CharacterMount", slide)->transform();
    // The dish cylinder is built from 0 up to kDishHeight, so the mount's origin rests on its top
    // face. The shadow hangs on the mount and moves with it.
    set.characterMount->SetLocalPosition({0, L::kDishHeight, 0});
    auto shadowMaterial = NamedMaterial("characterShadow", "Custom/SoftShadowShader");
    // The disc's two colours differ only in their alpha, 0.3 against 0, which gives the shadow its
    // soft falloff.
    MeshObject("CharacterShadow", set.characterMount,
               PartMesh::Disc("CharacterShadow", 0.1f, 0.001f, 32, Color(0.1f, 0.05f, 0.1f, 0.3f),
                              Color(0.1f, 0.05f, 0.1f, 0)),
               shadowMaterial);

    // The component is added even when no clips are wanted, so the BoxSet carries it either way.
    // With automatic play off, the box keeps its built pose until a clip is started.
    set.animation = set.root->AddComponent<engine::Animation>();
    set.animation->playAutomatically = false;
    if (options.loadClips)
        for (const auto& name : ClipCatalogue::BoxClips())
            set.animation->AddClipFromResources(name);
    return set;
}

}  // namespace tiko::content
