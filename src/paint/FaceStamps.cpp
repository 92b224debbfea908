/*
 * Keeps the shared, ordered list of placed face parts and turns that order into draw order. The
 * list is static, so the static calls work without an instance; the component clears it in Awake
 * and renumbers the materials' render queues in every LateUpdate. TopQueue builds on the numbers
 * the last LateUpdate left behind.
 */
#include "src/paint/FaceStamps.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/runtime/StateDump.h"
#include "src/paint/FaceStampPaint.h"

namespace tiko {

namespace {
engine::Material* MaterialOf(engine::GameObject* g) {
    auto* r = g ? g->GetComponent<engine::Renderer>() : nullptr;
    return r ? r->sharedMaterial().get() : nullptr;
}
}  // namespace

void FaceStamps::Awake() {
    faceStamps.clear();
    engine::RegisterStaticReset(&faceStamps, &FaceStamps::ResetStatics);
    engine::StateDump::AddSection("faceParts", [] {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& ref : faceStamps) {
            engine::GameObject* g = ref.get();
            if (!g) continue;
            const engine::Vector3 p = g->transform()->localPosition();
            auto* paint = g->GetComponent<FaceStampPaint>();
            engine::Material* m = MaterialOf(g);
            list.push_back({{"name", g->name()},
                            {"localPosition", {p.x, p.y, p.z}},
                            {"flipX", paint && paint->flipX},
                            {"renderQueue", m ? m->renderQueue() : 0}});
        }
        return list;
    });
}

void FaceStamps::OnDestroy() {
    engine::StateDump::RemoveSection("faceParts");
}

void FaceStamps::ResetStatics() {
    faceStamps.clear();
}

void FaceStamps::LateUpdate() {
    int queue = kFirstQueue;
    for (const auto& ref : faceStamps) {
        if (engine::Material* m = MaterialOf(ref.get())) m->SetRenderQueue(queue);
        // Advances even for an entry without a material, so a queue depends on list position
        // alone: the third entry gets 3010 + 2 * 10 = 3030.
        queue += kQueueStep;
    }
}

bool FaceStamps::Contains(const engine::GameObject* part) {
    return std::any_of(faceStamps.begin(), faceStamps.end(),
                       [&](const auto& r) { return r.get() == part; });
}

void FaceStamps::Remove(const engine::GameObject* part) {
    // Entries whose object is gone are dropped along the way.
    std::erase_if(faceStamps, [&](const auto& r) { return !r || r.get() == part; });
}

void FaceStamps::Add(engine::GameObject* part) {
    // Removing first keeps the list free of duplicates and moves a part placed again to the end,
    // on top of the others.
    Remove(part);
    faceStamps.emplace_back(part);
}

int FaceStamps::TopQueue() {
    // Searches from the back for the last entry with a material; if that one holds 3030, the
    // result is 3040.
    for (auto it = faceStamps.rbegin(); it != faceStamps.rend(); ++it)
        if (engine::Material* m = MaterialOf(it->get())) return m->renderQueue() + kQueueStep;
    return 3001;
}

}  // namespace tiko
