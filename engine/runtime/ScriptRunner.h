#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {

// A script step that cannot be read or carried out.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptContext {
    bool quit = false;
};

// One step of a script. Tick is called before each frame while the step is current; it returns
// true once the step is complete, and the next step starts before the same frame.
class ScriptStep {
  public:
    virtual ~ScriptStep() = default;
    virtual bool Tick(ScriptContext& context) = 0;
};

// Runs a JSON array of steps such as {"frames": 3} or {"dump": "state.json"}. Other engine
// parts add their step kinds (touches, keys, screenshots) with RegisterStep.
class ScriptRunner {
  public:
    // Makes a step from its value; throws ScriptError when the value is wrong.
    using Factory = std::function<std::unique_ptr<ScriptStep>(const nlohmann::json& value)>;

    static void RegisterStep(const std::string& kind, Factory factory);
    static bool HasStep(const std::string& kind);

    // Reads every step before the first frame. On failure returns false with a message naming
    // the step's index.
    bool Load(const std::string& text, std::string& error);
    bool Load(const nlohmann::json& script, std::string& error);

    // Ticks the current steps. Returns false when a step failed (message in error()).
    bool BeforeFrame();
    bool finished() const { return current_ >= steps_.size(); }
    bool quitRequested() const { return context_.quit; }
    const std::string& error() const { return error_; }
    size_t stepCount() const { return steps_.size(); }

  private:
    struct Entry {
        std::string kind;
        std::unique_ptr<ScriptStep> step;
    };
    std::vector<Entry> steps_;
    size_t current_ = 0;
    ScriptContext context_;
    std::string error_;
};

}  // namespace engine
