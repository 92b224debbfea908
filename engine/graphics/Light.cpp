#include "engine/graphics/Light.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Light*>& Registry() {
    // Never destroyed: lights still in the scene at exit take themselves off it late.
    static auto* all = new std::vector<Light*>;
    return *all;
}
}  // namespace

Light::Light() {
    Registry().push_back(this);
}

Light::~Light() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Light* Light::main() {
    for (Light* l : Registry())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
