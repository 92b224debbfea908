/*
 * Holds the names of the files still on their way and the callbacks waiting for them, in one state
 * object made on first use. Expect adds names, Arrived empties the list and runs the callbacks,
 * and the queries only look at which names are left.
 */
#include "engine/resources/AssetStream.h"

#include <set>
#include <utility>

#include "engine/core/Statics.h"

namespace engine {
namespace {

struct State {
    std::set<std::string, std::less<>> coming;
    std::vector<std::function<void()>> handlers;
    bool resetRegistered = false;
};

State& S() {
    static State s;
    if (!s.resetRegistered) {
        s.resetRegistered = true;
        RegisterStaticReset(&s.coming, [] {
            S().coming.clear();
            S().handlers.clear();
        });
    }
    return s;
}

}  // namespace

void AssetStream::Expect(std::vector<std::string> files) {
    S().coming.insert(std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
}

void AssetStream::Arrived() {
    State& s = S();
    // Cleared before the handlers run, so AllArrived is already true inside them and a WhenArrived
    // made there calls its handler at once.
    s.coming.clear();
    // A handler may ask for more handlers: they run too, as everything is in.
    std::vector<std::function<void()>> handlers = std::exchange(s.handlers, {});
    for (auto& handler : handlers) handler();
}

bool AssetStream::AllArrived() {
    return S().coming.empty();
}

bool AssetStream::IsComing(std::string_view resourcePath,
                           const std::vector<std::string>& extensions) {
    const State& s = S();
    if (s.coming.empty()) return false;
    for (const auto& ext : extensions)
        if (s.coming.count(std::string(resourcePath) + ext)) return true;
    return false;
}

void AssetStream::WhenArrived(std::function<void()> handler) {
    if (AllArrived()) {
        handler();
        return;
    }
    S().handlers.push_back(std::move(handler));
}

}  // namespace engine
