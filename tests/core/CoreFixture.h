#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "tests/support/CleanEngine.h"

// A clean engine per test, frames of 1/60 s, and the errors logged during the test.
class CoreTest : public ::testing::Test {
  protected:
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::PlayerLoop::RunFrame(dt, dt);
    }

  private:
    tiko::test::CleanEngine engine_;

  protected:
    std::vector<std::string>& errors = engine_.errors();
};
