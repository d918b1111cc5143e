#pragma once
// An engine per test (each a fresh world), a captured log, and a frame driver with a chosen delta
// time.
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

  // A new engine (a fresh world) in place of the current one, with RegisterTypes run on it.
  void MakeEngine(engine::EngineOptions options) {
    engine.reset();
    engine = std::make_unique<engine::Engine>(std::move(options));
    RegisterTypes();
  }

  // The classes the tests' data names, registered into every engine the fixture makes.
  virtual void RegisterTypes() {}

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
