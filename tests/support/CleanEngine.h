#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace tiko::test {

// The start of every test that runs engine code: process-wide state reset (and reset again at
// the end), the console kept quiet, and every log line heard, errors apart. One per test.
class CleanEngine {
  public:
    CleanEngine() {
        engine::ResetStatics();
        engine::Log::SetConsoleOutput(false);
        listener_ = engine::Log::AddListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                lines_.push_back(m);
                if (t == engine::LogType::Error || t == engine::LogType::Exception ||
                    t == engine::LogType::Assert)
                    errors_.push_back(m);
            });
    }
    ~CleanEngine() {
        engine::ResetStatics();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetConsoleOutput(true);
    }
    CleanEngine(const CleanEngine&) = delete;
    CleanEngine& operator=(const CleanEngine&) = delete;

    // Errors, exceptions and failed assertions logged so far.
    const std::vector<std::string>& errors() const { return errors_; }
    std::vector<std::string>& errors() { return errors_; }
    // Every line logged so far (a test may clear them to count afresh).
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string>& lines() { return lines_; }
    // Lines that contain `text`.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines_) n += line.find(text) != std::string::npos;
        return n;
    }
    bool Logged(const std::string& text) const { return LogCount(text) > 0; }

  private:
    std::vector<std::string> errors_, lines_;
    int listener_ = 0;
};

}  // namespace tiko::test
