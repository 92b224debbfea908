/*
 * Builds one JSON object that describes the running scene and can write it to disk as indented
 * text. Callers register named builder functions beforehand; each Build first fills in the core
 * keys, then runs the registered builders and stores their results beside them. The registry is
 * shared by the whole process, and builders run anew for each dump.
 */
#include "engine/runtime/StateDump.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// The map is made on the first call, so a section may be added even during static initialisation.
std::map<std::string, std::function<nlohmann::json()>>& Sections() {
    static std::map<std::string, std::function<nlohmann::json()>> sections;
    return sections;
}

// Climbs the parents and puts each name in front: Hand under Arm under Body gives "Body/Arm/Hand".
std::string PathOf(const GameObject* g) {
    std::string path = g->name();
    for (Transform* t = g->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

void StateDump::AddSection(const std::string& name, std::function<nlohmann::json()> build) {
    // Adding a name again replaces its earlier builder.
    Sections()[name] = std::move(build);
}

void StateDump::RemoveSection(const std::string& name) {
    Sections().erase(name);
}

nlohmann::json StateDump::Build() {
    nlohmann::json dump;
    dump["scene"] = SceneManager::GetActiveScene().name;
    dump["frame"] = Time::frameCount;
    dump["time"] = Time::timeAsDouble;
    nlohmann::json objects = nlohmann::json::array();
    for (auto& o : World::Get().objects) {
        Vector3 p = o->transform()->position();
        objects.push_back({{"name", o->name()},
                           {"path", PathOf(o.get())},
                           {"tag", o->tag()},
                           {"layer", o->layer()},
                           {"active", o->activeInHierarchy()},
                           {"position", {p.x, p.y, p.z}}});
    }
    dump["objects"] = std::move(objects);
    // Runs after the core keys are set, so a section called "scene" would replace that value.
    for (auto& [name, build] : Sections()) dump[name] = build();
    return dump;
}

bool StateDump::Write(const std::string& path, std::string& error) {
    return AtomicFile::WriteText(path, Build().dump(2) + "\n", &error);
}

}  // namespace engine
