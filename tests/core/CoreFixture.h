#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"

// A clean engine per test, frames of 1/60 s, and the errors logged during the test.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetStatics();
        engine::Log::SetConsoleOutput(false);
        listener_ = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error || t == engine::LogType::Exception) errors.push_back(m);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        engine::Log::SetConsoleOutput(true);
        engine::ResetStatics();
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame(dt, dt);
    }

    std::vector<std::string> errors;

private:
    int listener_ = 0;
};
