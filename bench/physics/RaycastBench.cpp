// Ray grids as a decal casts them: a square grid projected onto a 4,000-triangle mesh, every ray
// from an origin spread three times as wide as its target, so that all of them pass one point
// behind the surface. One iteration is one whole grid.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr int kLayer = 25;

void RayGrid(benchmark::State& state) {
    ResetStatics();
    const int quads = static_cast<int>(state.range(0));
    auto* go = GameObject::Create("Head");
    go->SetLayer(kLayer);
    go->transform()->SetPosition({0, 1.2f, 2});
    // About the size of the character's head, with a decal of the head's start size on it.
    auto mesh = Mesh::CreateSphere(0.15f, 50, 40);
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    collider->Refresh();
    state.counters["triangles"] = static_cast<double>(mesh->triangles().size() / 3);
    state.counters["bvh_nodes"] = collider->bvh().nodeCount();
    state.counters["bvh_depth"] = collider->bvh().depth();

    // The centre hit and its tangent frame.
    RaycastHit centre;
    if (!Physics::Raycast(Ray({0.03f, 1.25f, 0}, {0, 0, 1}), centre, 10, 1 << kLayer)) {
        state.SkipWithError("the centre ray missed");
        return;
    }
    Vector3 n = centre.normal;
    Vector3 right = Vec3::Normalize(Vec3::Cross(n, Vec3::up));
    Vector3 up = -Vec3::Normalize(Vec3::Cross(n, right));
    Vector3 origin = centre.point + n * 0.5f;
    const float w = 0.06f, c = w / quads;
    Vector3 ul = centre.point - right * (w / 2) + up * (w / 2);

    // One ray at a time with full hit records, or the whole grid in one call.
    const bool many = state.range(1) != 0;
    std::vector<Ray> rays;
    for (int j = 0; j <= quads; ++j)
        for (int i = 0; i <= quads; ++i) {
            Vector3 target = ul + right * (c * i) - up * (c * j);
            Vector3 from = origin + right * (3 * c * i) - up * (3 * c * j);
            rays.emplace_back(from, target - from);
        }
    std::vector<RayHit> found(rays.size());
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        if (many) {
            hits = Physics::RaycastMany(rays.data(), static_cast<int>(rays.size()), found.data(), 1,
                                        1 << kLayer);
        } else {
            hits = 0;
            for (const Ray& ray : rays) hits += Physics::Raycast(ray, hit, 1, 1 << kLayer);
        }
        benchmark::DoNotOptimize(hits);
    }
    const int rayCount = (quads + 1) * (quads + 1);
    state.counters["rays"] = rayCount;
    state.counters["hits"] = hits;
    state.counters["per_ray"] = benchmark::Counter(
        rayCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ResetStatics();
}

}  // namespace

BENCHMARK(RayGrid)
    ->ArgsProduct({{20, 40}, {0, 1}})
    ->ArgNames({"quads", "many"})
    ->Unit(benchmark::kMicrosecond);
