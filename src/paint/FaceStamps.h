#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace tiko {

// The face parts lying on the head, in the order they were placed (saving stores them in this
// order). Every frame the later ones are drawn over the earlier ones.
class FaceStamps : public engine::Behaviour {
  public:
    static inline std::vector<engine::Ref<engine::GameObject>> faceStamps;

    static constexpr int kFirstQueue = 3010;
    static constexpr int kQueueStep = 10;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    static bool Contains(const engine::GameObject* part);
    static void Remove(const engine::GameObject* part);
    static void Add(engine::GameObject* part);
    // The queue a face part being moved takes: over every listed one.
    static int TopQueue();
    static void ResetStatics();
};

}  // namespace tiko
