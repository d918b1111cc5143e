#pragma once
// An engine per test, a captured log, and a frame driver with a chosen delta time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeEngine({}); }
  void TearDown() override { engine.reset(); }

  void MakeEngine(engine::EngineOptions options) {
    engine.reset();
    engine = std::make_unique<engine::Engine>(std::move(options));
  }

  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine->Step(dt);
  }

  static std::filesystem::path Fixture(const std::string& relative) {
    return std::filesystem::path(DIGEST_FIXTURES_DIR) / relative;
  }

  engine::ScopedLogCapture log;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testsupport
