// The paint tools' hot paths on the real editor scene (every collider of it present), with the
// head zoomed in as a child sees it:
//  - the 441-ray decal grid through the game's own projection path, and, on the same rays in the
//    same binary, Embree 3 doing the same work (single rays and eight-ray packets), with the
//    ratios printed;
//  - one whole decal frame: projection, both filling passes, arc-length coordinates and pressing
//    into the 2048 x 2048 stamp surface;
//  - one brush step on the head.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/EditorOnAPhone.h"
#include "engine/backends/headless/HeadlessGl.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/Install.h"
#include "engine/gestures/TouchSteps.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "src/colour/ColorSelectWheelMain.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/DecalProjection.h"
#include "src/paint/LinePaint.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/paint/StampPaint.h"
#include "src/scenes/EditCharacterScene.h"
#include "src/shared/Game.h"

#ifdef TIKO_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

using namespace engine;
using tiko::DecalProjection;

using tiko::bench::Frames;
using tiko::bench::kFrame;
constexpr int kHeadLayer = 11;
constexpr float kHeadStampSize = 0.06f;

// The editor on a phone, the character arrived and the head zoomed in. Frames are not drawn.
struct Editor {
    bool ok = false;
    std::string error;
    MeshCollider* head = nullptr;
    RaycastHit centre;
    Vector2 headOnScreen{0, 0};
    int colliders = 0;
};

Editor OpenOnTheHead() {
    Editor e;
    e.error = tiko::bench::OpenEditorOnAPhone();
    if (!e.error.empty()) return e;
    ScriptPoint head;
    head.object = "HeadCollider";
    ScriptedInput::Append(GestureScript::Tap(head.Resolve()));
    Frames(2 * 60);
    if (tiko::Game::gameState != tiko::GameState::ZoomedInHead) {
        e.error = "the head did not zoom in";
        return e;
    }
    e.head = GameObject::Find("Head")->GetComponent<MeshCollider>();
    head.offset = {0, 0};
    e.headOnScreen = head.Resolve();
    Ray ray = Camera::main()->ScreenPointToRay({e.headOnScreen.x, e.headOnScreen.y, 0});
    if (!Physics::Raycast(ray, e.centre, 10, 1 << kHeadLayer)) {
        e.error = "the centre ray missed the head";
        return e;
    }
    for (Collider* c : Collider::all()) e.colliders += c->isActiveAndEnabled();
    e.ok = true;
    return e;
}

// The grid exactly as the projection casts it.
std::vector<Ray> GridRays(const DecalProjection& d, const DecalProjection::Settings& s) {
    std::vector<Ray> rays;
    const float c = s.width / static_cast<float>(d.quadsWide);
    for (int j = 0; j <= d.quadsHigh; ++j)
        for (int i = 0; i <= d.quadsWide; ++i) {
            Vector3 offset =
                d.right * (c * static_cast<float>(i)) - d.up * (c * static_cast<float>(j));
            Vector3 origin = d.raycastOrigin + offset * 3.0f;
            rays.emplace_back(origin, d.ul + offset - origin);
        }
    return rays;
}

struct Grid {
    DecalProjection decal;
    DecalProjection::Settings settings;
    Matrix4x4 toLocal{1.0f};
};
Grid HeadGrid(const Editor& e, int quads = 20) {
    Grid g;
    g.settings = DecalProjection::StampSettings(kHeadStampSize, quads);
    g.decal.SetupMesh(quads, quads);
    g.decal.SetFrame(e.centre.point, e.centre.normal, g.settings);
    return g;
}

// ---- The game's path ----

int GamePath(const Editor& e, Grid& g) {
    return g.decal.Project(e.head, kHeadLayer, g.toLocal, g.settings);
}

#ifdef TIKO_HAVE_EMBREE
// The head's mesh in Embree, in the head's own space; the per-ray work around it is what the
// game's path does for each point: the ray into the head's space, and for a hit the world point,
// the world normal, both texture coordinates and the point in the decal's space.
struct EmbreeHead {
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 toWorld{1.0f}, toLocal{1.0f};
    glm::mat3 normalMatrix{1.0f};

    explicit EmbreeHead(const MeshCollider* head) {
        mesh = head->sharedMesh();
        device = rtcNewDevice(nullptr);
        scene = rtcNewScene(device);
        rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_HIGH);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), v.size()));
        for (size_t i = 0; i < v.size(); ++i) {
            vb[3 * i] = v[i].x;
            vb[3 * i + 1] = v[i].y;
            vb[3 * i + 2] = v[i].z;
        }
        auto* ib = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), t.size() / 3));
        for (size_t i = 0; i < t.size(); ++i) ib[i] = static_cast<unsigned>(t[i]);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
        toWorld = head->transform()->localToWorldMatrix();
        toLocal = glm::inverse(toWorld);
        normalMatrix = glm::transpose(glm::mat3(toLocal));
    }
    ~EmbreeHead() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }

    void ToLocal(const Ray& r, Vector3& o, Vector3& d) const {
        o = Vector3(toLocal * Vector4(r.origin, 1));
        d = Vector3(toLocal * Vector4(r.direction, 0));
    }
    // The same finishing work as the game's: hit record, then the point in decal space.
    void Finish(const Ray& r, float t, unsigned prim, float u, float v, const Grid& g,
                std::vector<Vector3>& out, std::vector<Vector2>& tex, size_t k) const {
        const auto& verts = mesh->vertices();
        const auto& tris = mesh->triangles();
        const int i0 = tris[3 * prim], i1 = tris[3 * prim + 1], i2 = tris[3 * prim + 2];
        Vector3 n = normalMatrix * glm::cross(verts[i1] - verts[i0], verts[i2] - verts[i0]);
        n = glm::normalize(n);
        const float w0 = 1 - u - v;
        const Vector2 uv1 = mesh->uv()[i0] * w0 + mesh->uv()[i1] * u + mesh->uv()[i2] * v;
        const Vector2 uv2 = mesh->uv2()[i0] * w0 + mesh->uv2()[i1] * u + mesh->uv2()[i2] * v;
        const Vector3 p = r.origin + r.direction * t;
        out[k] = Matrix::MultiplyPoint3x4(g.toLocal, p + n * g.settings.meshOffset);
        tex[k] = uv1;
        benchmark::DoNotOptimize(uv2);
    }

    int Single(const std::vector<Ray>& rays, const Grid& g, std::vector<Vector3>& out,
               std::vector<Vector2>& tex) const {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        int hits = 0;
        for (size_t k = 0; k < rays.size(); ++k) {
            Vector3 o, d;
            ToLocal(rays[k], o, d);
            RTCRayHit rh{};
            rh.ray.org_x = o.x, rh.ray.org_y = o.y, rh.ray.org_z = o.z;
            rh.ray.dir_x = d.x, rh.ray.dir_y = d.y, rh.ray.dir_z = d.z;
            rh.ray.tnear = 0;
            rh.ray.tfar = g.settings.gridRayLength;
            rh.ray.mask = ~0u;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) continue;
            Finish(rays[k], rh.ray.tfar, rh.hit.primID, rh.hit.u, rh.hit.v, g, out, tex, k);
            ++hits;
        }
        return hits;
    }

    int Packets(const std::vector<Ray>& rays, const Grid& g, std::vector<Vector3>& out,
                std::vector<Vector2>& tex) const {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        int hits = 0;
        for (size_t first = 0; first < rays.size(); first += 8) {
            alignas(32) RTCRayHit8 rh{};
            alignas(32) int valid[8];
            for (int lane = 0; lane < 8; ++lane) {
                const size_t k = first + lane;
                valid[lane] = k < rays.size() ? -1 : 0;
                Vector3 o(0), d(0, 0, 1);
                if (k < rays.size()) ToLocal(rays[k], o, d);
                rh.ray.org_x[lane] = o.x, rh.ray.org_y[lane] = o.y, rh.ray.org_z[lane] = o.z;
                rh.ray.dir_x[lane] = d.x, rh.ray.dir_y[lane] = d.y, rh.ray.dir_z[lane] = d.z;
                rh.ray.tnear[lane] = 0;
                rh.ray.tfar[lane] = g.settings.gridRayLength;
                rh.ray.mask[lane] = ~0u;
                rh.hit.geomID[lane] = RTC_INVALID_GEOMETRY_ID;
            }
            rtcIntersect8(valid, scene, &context, &rh);
            for (int lane = 0; lane < 8; ++lane) {
                const size_t k = first + lane;
                if (k >= rays.size() || rh.hit.geomID[lane] == RTC_INVALID_GEOMETRY_ID) continue;
                Finish(rays[k], rh.ray.tfar[lane], rh.hit.primID[lane], rh.hit.u[lane],
                       rh.hit.v[lane], g, out, tex, k);
                ++hits;
            }
        }
        return hits;
    }
};
#endif

void BM_DecalGridGamePath(benchmark::State& state) {
    Editor e = OpenOnTheHead();
    if (!e.ok) return state.SkipWithError(e.error.c_str());
    Grid g = HeadGrid(e);
    int hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = GamePath(e, g));
    state.counters["rays"] = g.decal.pointCount();
    state.counters["hits"] = hits;
    state.counters["colliders"] = e.colliders;
    state.counters["triangles"] = static_cast<double>(e.head->sharedMesh()->triangles().size() / 3);
    ResetStatics();
}
BENCHMARK(BM_DecalGridGamePath)->Unit(benchmark::kMicrosecond);

#ifdef TIKO_HAVE_EMBREE
void BM_DecalGridEmbree(benchmark::State& state) {
    Editor e = OpenOnTheHead();
    if (!e.ok) return state.SkipWithError(e.error.c_str());
    Grid g = HeadGrid(e);
    EmbreeHead embree(e.head);
    const std::vector<Ray> rays = GridRays(g.decal, g.settings);
    std::vector<Vector3> out(rays.size());
    std::vector<Vector2> tex(rays.size());
    const bool packets = state.range(0) == 8;
    int hits = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = packets ? embree.Packets(rays, g, out, tex)
                                                : embree.Single(rays, g, out, tex));
    state.counters["hits"] = hits;
    ResetStatics();
}
BENCHMARK(BM_DecalGridEmbree)->Arg(1)->Arg(8)->ArgName("packet")->Unit(benchmark::kMicrosecond);

// All three in one run, interleaved, so the machine's mood is the same for each: the median of
// many rounds, and the game's path over each of Embree's.
void BM_DecalGridRatios(benchmark::State& state) {
    Editor e = OpenOnTheHead();
    if (!e.ok) return state.SkipWithError(e.error.c_str());
    Grid g = HeadGrid(e);
    EmbreeHead embree(e.head);
    const std::vector<Ray> rays = GridRays(g.decal, g.settings);
    std::vector<Vector3> out(rays.size());
    std::vector<Vector2> tex(rays.size());
    using Clock = std::chrono::steady_clock;
    std::vector<double> game, single, packet;
    auto time = [](auto&& f) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(f());
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    int gameHits = 0, embreeHits = 0;
    for (auto _ : state) {
        for (int round = 0; round < 200; ++round) {
            game.push_back(time([&] { return gameHits = GamePath(e, g); }));
            single.push_back(time([&] { return embreeHits = embree.Single(rays, g, out, tex); }));
            packet.push_back(time([&] { return embree.Packets(rays, g, out, tex); }));
        }
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double mg = median(game), ms = median(single), mp = median(packet);
    state.counters["game_us"] = mg;
    state.counters["embree1_us"] = ms;
    state.counters["embree8_us"] = mp;
    state.counters["game_over_embree1"] = mg / ms;
    state.counters["game_over_embree8"] = mg / mp;
    state.counters["same_hits"] = gameHits == embreeHits;
    ResetStatics();
}
BENCHMARK(BM_DecalGridRatios)->Iterations(5)->Unit(benchmark::kMillisecond);
#endif

// One frame of a stamp being pressed on the head: the whole mesh rebuilt and rendered into the
// head's stamp surface, waited for to the end.
void BM_DecalFrame(benchmark::State& state) {
    Editor e = OpenOnTheHead();
    if (!e.ok) return state.SkipWithError(e.error.c_str());
    auto material = Resources::Load<Material>("Materials/StampPaintMaterial");
    auto picture = Resources::Load<Texture2D>("Textures/Stamps/Stamp12");
    auto surface = tiko::SetupCharacterTextures::StampSurfaceOf("Head");
    if (!material || !picture || !surface)
        return state.SkipWithError("no stamp material, picture or surface");
    Texture2D probe(1, 1, TextureFormat::RGBA32, false);
    Grid g = HeadGrid(e);
    for (auto _ : state) {
        g.decal.Project(e.head, kHeadLayer, g.toLocal, g.settings);
        g.decal.FillMisses();
        g.decal.FillMisses();
        g.decal.ComputeStampUv(kHeadStampSize, false);
        g.decal.ApplyDecal(tiko::VKDirection::LeftToRight, e.head, material.get(), picture,
                           Color(1, 0.4f, 0.2f, 1), 10, false);
        // Wait for the GPU: read one texel of the surface back.
        RenderTexture::SetActive(surface.get());
        probe.ReadPixels(Rect(0, 0, 1, 1), 0, 0, false);
        RenderTexture::SetActive(nullptr);
    }
    state.counters["surface"] = surface->width();
    ResetStatics();
}
BENCHMARK(BM_DecalFrame)->Unit(benchmark::kMicrosecond);

// One brush step on the head: the ray, the band and its upload.
void BM_BrushFrame(benchmark::State& state) {
    Editor e = OpenOnTheHead();
    if (!e.ok) return state.SkipWithError(e.error.c_str());
    auto* brush = GameObject::Find("HeadCollider")->GetComponent<tiko::LinePaint>();
    tiko::TFTapEvent tap;
    tap.item = GameObject::Find("HeadCollider");
    tap.gesture.position = tap.gesture.startPosition = e.headOnScreen;
    for (auto _ : state) brush->Tap(tap);
    ResetStatics();
}
BENCHMARK(BM_BrushFrame)->Unit(benchmark::kMicrosecond);

// ---- Stamps ----

// The stamp tray open on the zoomed head.
bool OpenStampTray(Editor& e) {
    e = OpenOnTheHead();
    if (!e.ok) return false;
    ScriptPoint tab;
    tab.object = "Button_Stamps";
    ScriptedInput::Append(GestureScript::Tap(tab.Resolve()));
    Frames(60);
    // The colour wheel may open with the stamps; open, its arms lie over the tray.
    if (tiko::ColorSelectWheelMain::isOpen) {
        ScriptPoint pivot;
        pivot.object = "WheelPivotButton";
        ScriptedInput::Append(GestureScript::Tap(pivot.Resolve()));
        Frames(60);
    }
    return tiko::Game::menuState == tiko::MenuState::Stamps && !tiko::ColorSelectWheelMain::isOpen;
}

// One editor frame (every update, routine, tween and clip, no drawing) while a stamp pulled out
// of the tray is dragged slowly over the head; only the frames with the stamp on the head count.
void BM_EditorFrameDraggingStamp(benchmark::State& state) {
    Editor e;
    if (!OpenStampTray(e)) return state.SkipWithError("the stamp tray did not open");
    ScriptPoint button;
    button.object = "StampButton_2";
    const Vector2 from = button.Resolve();
    const Vector2 to = e.headOnScreen + Vector2(40, 200);
    auto* ui = GameObject::Find("UI")->GetComponent<tiko::UserInteraction>();
    std::vector<double> onHead;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (!ScriptedInput::busy())
            ScriptedInput::Append(GestureScript::Drag(from, to, 30.0f, kFrame));
        auto t0 = Clock::now();
        PlayerLoop::RunFrame(kFrame, kFrame);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        auto* stamp =
            ui->currentStamp ? ui->currentStamp->GetComponent<tiko::StampPaint>() : nullptr;
        if (stamp && stamp->isDragging && stamp->currentCollider) onHead.push_back(us);
    }
    if (onHead.empty()) return state.SkipWithError("the stamp never reached the head");
    std::sort(onHead.begin(), onHead.end());
    state.counters["frames_on_head"] = static_cast<double>(onHead.size());
    state.counters["median_us"] = onHead[onHead.size() / 2];
    state.counters["p99_us"] = onHead[std::min(onHead.size() - 1, onHead.size() * 99 / 100)];
    ResetStatics();
}
BENCHMARK(BM_EditorFrameDraggingStamp)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Pressing a stamp into the head's 2048 x 2048 surface as letting go does: the snapshot of the
// surface, the mesh rebuilt, the rendering queued. The main thread's cost; the GPU draws after.
// Argument: grid quads (40 is the finer grid pressed across the seam, in two passes).
void BM_PressStamp(benchmark::State& state) {
    Editor e;
    if (!OpenStampTray(e)) return state.SkipWithError("the stamp tray did not open");
    auto* ui = GameObject::Find("UI")->GetComponent<tiko::UserInteraction>();
    auto* stamp = ui->currentStamp->GetComponent<tiko::StampPaint>();
    stamp->DragStarted("Stamp12", e.headOnScreen - Vector2(0, stamp->dragOffset));
    stamp->currentLayer = kHeadLayer;
    stamp->currentCollider = e.head;
    stamp->quadsWide = static_cast<int>(state.range(0));
    stamp->SetupMesh();
    const bool twoPasses = state.range(0) == 40;
    for (auto _ : state) {
        ui->stampMemory->snapshots.Save("Head");
        stamp->CreateMesh();
        stamp->ApplyDecal(tiko::VKDirection::LeftToRight);
        if (twoPasses) stamp->ApplyDecal(tiko::VKDirection::RightToLeft);
        stamp->currentCollider = e.head;
    }
    state.counters["quads"] = static_cast<double>(state.range(0));
    ResetStatics();
}
BENCHMARK(BM_PressStamp)->Arg(20)->Arg(40)->ArgName("quads")->Unit(benchmark::kMicrosecond);

}  // namespace
