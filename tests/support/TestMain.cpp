#include <gtest/gtest.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests attach their own capture sinks; the console stays quiet unless asked for.
  if (std::getenv("DIGEST_TEST_LOG")) engine::Log::AddSink(std::make_shared<engine::ConsoleLogSink>());
  return RUN_ALL_TESTS();
}
