/*
 * Passes each message to standard error and to the registered listeners, with every public logging
 * call going through Write. Errors, asserts and exceptions also carry a stack trace where the
 * platform offers one. One mutex guards the listeners, the id counter and the console flag, but it
 * is released before anything is printed or called.
 */
#include "engine/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define TIKO_HAS_BACKTRACE 1
#endif

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool console = true;
};

// Built on first use, so logging works even while other files' static objects are being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

std::string StackTrace() {
#ifndef TIKO_HAS_BACKTRACE
    return {};  // the platform has no way to walk its own stack
#else
    // Holds at most 32 frames; with the first three skipped, a trace has no more than 29 lines.
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string text;
    // Skip the logging frames themselves.
    for (int i = 3; i < n && names; ++i) {
        text += names[i];
        text += '\n';
    }
    // backtrace_symbols returns a single allocated block that includes the strings, so one free
    // releases them all. It returns null on failure, which the loop tests for and free accepts.
    free(names);
    return text;
#endif
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Log:
            return "log";
        case LogType::Exception:
            return "exception";
    }
    // Reached only by a value outside the enum.
    return "log";
}

}  // namespace

void Log::Write(LogType type, std::string_view message) {
    // A string_view need not be terminated, but the %s below needs it, and listeners take a
    // std::string.
    std::string text(message);
    std::string stack =
        type == LogType::Log || type == LogType::Warning ? std::string() : StackTrace();
    // Listeners are called from a copy outside the lock, so one may log, add or remove listeners
    // without a deadlock. A listener removed meanwhile by another thread can still get this
    // message.
    std::vector<Listener> listeners;
    bool console;
    {
        std::lock_guard lock(State().mutex);
        for (auto& [id, l] : State().listeners) listeners.push_back(l);
        console = State().console;
    }
    if (console) std::fprintf(stderr, "[%s] %s\n", Prefix(type), text.c_str());
    for (auto& l : listeners) l(text, stack, type);
}

void Log::Info(std::string_view message) {
    Write(LogType::Log, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}
void Log::Assertion(std::string_view message) {
    Write(LogType::Assert, message);
}
void Log::Exception(const std::exception& e) {
    Write(LogType::Exception, e.what());
}
void Log::Exception(std::string_view message) {
    Write(LogType::Exception, message);
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not reused after removal, so an old id can't remove a newer
    // listener.
    int id = State().nextId++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    auto& ls = State().listeners;
    // An unknown id removes nothing.
    std::erase_if(ls, [id](auto& p) { return p.first == id; });
}

void Log::SetConsoleOutput(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

bool Log::ConsoleOutput() {
    std::lock_guard lock(State().mutex);
    return State().console;
}

}  // namespace engine
