#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The state dump of a scripted run: scene, frame, time and objects, plus sections that other
// parts of the program add (editor state, key-value store, documents, host calls).
class StateDump {
  public:
    static void AddSection(const std::string& name, std::function<nlohmann::json()> build);
    static void RemoveSection(const std::string& name);
    static nlohmann::json Build();
    // Writes it through a temporary file, so a reader never sees half a dump.
    static bool Write(const std::string& path, std::string& error);
};

}  // namespace engine
