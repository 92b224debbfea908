/*
 * Plays a script of steps in between the frames of a run. Load looks up each step's key in a
 * shared table of factories and builds all the steps up front, so a wrong value shows before the
 * first frame; a kind must therefore be registered before a script using it is loaded. BeforeFrame
 * then ticks the current step and moves on until one needs a frame to pass. Factories and Tick
 * report trouble by throwing, and the runner turns that into a message with the step's index,
 * counted from 0.
 */
#include "engine/runtime/ScriptRunner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonNumber.h"
#include "engine/runtime/StateDump.h"

namespace engine {
namespace {

std::map<std::string, ScriptRunner::Factory>& Factories();

// Holds the script for n frames: with 2, Tick returns false twice and true on the third call, so
// the next step starts before the third frame. 0 completes at once.
class FramesStep : public ScriptStep {
  public:
    explicit FramesStep(int n) : remaining_(n) {}
    bool Tick(ScriptContext&) override {
        if (remaining_ <= 0) return true;
        --remaining_;
        return false;
    }

  private:
    int remaining_;
};

class WaitStep : public ScriptStep {
  public:
    explicit WaitStep(double seconds) : seconds_(seconds) {}
    bool Tick(ScriptContext&) override {
        // The wait counts from the step's first Tick, not from loading.
        if (!started_) {
            started_ = true;
            until_ = Time::timeAsDouble + seconds_;
        }
        // Summed frame times can land just short of the target; the slack accepts 2.9999995 for
        // 3.0 instead of costing one more frame.
        return Time::timeAsDouble + 1e-6 >= until_;
    }

  private:
    double seconds_, until_ = 0;
    bool started_ = false;
};

class DumpStep : public ScriptStep {
  public:
    explicit DumpStep(std::string path) : path_(std::move(path)) {}
    // Runs ahead of the frame, so the dump shows what the previous frame left.
    bool Tick(ScriptContext&) override {
        std::string error;
        if (!StateDump::Write(path_, error)) throw ScriptError(error);
        return true;
    }

  private:
    std::string path_;
};

class QuitStep : public ScriptStep {
  public:
    bool Tick(ScriptContext& c) override {
        c.quit = true;
        return true;
    }
};

void RegisterBuiltIns(std::map<std::string, ScriptRunner::Factory>& f) {
    f["frames"] = [](const nlohmann::json& v) -> std::unique_ptr<ScriptStep> {
        auto n = JsonNumber::Integer<int>(v);
        if (!v.is_number_integer() || !n || *n < 0 || *n > 10000000)
            throw ScriptError("\"frames\" needs a whole number of frames, 0 or more");
        return std::make_unique<FramesStep>(*n);
    };
    f["wait"] = [](const nlohmann::json& v) -> std::unique_ptr<ScriptStep> {
        // The type is tested first because get<double> on a string would throw a less helpful
        // error.
        if (!v.is_number() || v.get<double>() < 0)
            throw ScriptError("\"wait\" needs a number of seconds, 0 or more");
        return std::make_unique<WaitStep>(v.get<double>());
    };
    f["dump"] = [](const nlohmann::json& v) -> std::unique_ptr<ScriptStep> {
        if (!v.is_string() || v.get<std::string>().empty())
            throw ScriptError("\"dump\" needs the path of the file to write");
        return std::make_unique<DumpStep>(v.get<std::string>());
    };
    f["quit"] = [](const nlohmann::json& v) -> std::unique_ptr<ScriptStep> {
        if (v != true) throw ScriptError("\"quit\" takes the value true");
        return std::make_unique<QuitStep>();
    };
}

std::map<std::string, ScriptRunner::Factory>& Factories() {
    // Built on first use, so registering works even during static initialisation. The built-ins go
    // in first, and RegisterStep with the same kind replaces them.
    static std::map<std::string, ScriptRunner::Factory> factories = [] {
        std::map<std::string, ScriptRunner::Factory> f;
        RegisterBuiltIns(f);
        return f;
    }();
    return factories;
}

}  // namespace

void ScriptRunner::RegisterStep(const std::string& kind, Factory factory) {
    Factories()[kind] = std::move(factory);
}

bool ScriptRunner::HasStep(const std::string& kind) {
    return Factories().count(kind) != 0;
}

bool ScriptRunner::Load(const std::string& text, std::string& error) {
    nlohmann::json script;
    try {
        script = Json::ParsePlain(text);
    } catch (const JsonError& e) {
        error = std::string("the script is not valid JSON: ") + e.what();
        return false;
    }
    return Load(script, error);
}

// Starts afresh, clearing an earlier quit. After a failure the steps before the bad one remain, so
// the script must not be run. An empty array loads and is finished at once.
bool ScriptRunner::Load(const nlohmann::json& script, std::string& error) {
    steps_.clear();
    current_ = 0;
    context_ = {};
    if (!script.is_array()) {
        error = "the script must be a JSON array of steps";
        return false;
    }
    for (size_t i = 0; i < script.size(); ++i) {
        const auto& s = script[i];
        if (!s.is_object() || s.size() != 1) {
            error =
                Format("script step {}: a step is an object with one key, like {\"frames\": 3}", i);
            return false;
        }
        const std::string kind = s.begin().key();
        auto it = Factories().find(kind);
        if (it == Factories().end()) {
            error = Format("script step {}: unknown step \"{}\"", i, kind);
            return false;
        }
        try {
            steps_.push_back({kind, it->second(s.begin().value())});
        } catch (const std::exception& e) {
            error = Format("script step {} ({}): {}", i, kind, e.what());
            return false;
        }
    }
    return true;
}

// Several steps can complete in one call: after {"frames": 1}, a dump and a quit both run before
// the second frame. Steps behind a quit are not ticked. True means that nothing failed, so the
// caller must still ask quitRequested() and finished().
bool ScriptRunner::BeforeFrame() {
    while (current_ < steps_.size() && !context_.quit) {
        try {
            if (!steps_[current_].step->Tick(context_)) return true;
        } catch (const std::exception& e) {
            error_ = Format("script step {} ({}): {}", current_, steps_[current_].kind, e.what());
            return false;
        }
        ++current_;
    }
    return true;
}

}  // namespace engine
