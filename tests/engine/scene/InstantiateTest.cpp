/*
 * Checks that copying a live component preserves infinite field values, while reading a scene from
 * JSON rejects a number that its field cannot hold as finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Tracker : public MonoBehaviour {
 public:
  float best = 0;
  double worst = 0;
  static void DescribeFields(Fields<Tracker>& f) {
    f.Add("best", &Tracker::best).Add("worst", &Tracker::worst);
  }
};

class InstantiateTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The JSON below refers to the component by this name, not by its class name.
    TypeRegistry::Register<Tracker, MonoBehaviour>("EdgeTracker");
  }
};

TEST_F(InstantiateTest, CopiesKeepNonFiniteValuesOfLiveObjects) {
  auto* original = GameObject::Create("tracker")->AddComponent<Tracker>();
  original->best = std::numeric_limits<float>::infinity();
  original->worst = -std::numeric_limits<double>::infinity();
  Tracker* copy = nullptr;
  ASSERT_NO_THROW(copy = Instantiate(original));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->best, std::numeric_limits<float>::infinity());
  EXPECT_EQ(copy->worst, -std::numeric_limits<double>::infinity());

  // Files still hold finite numbers only.
  ReadContext ctx("big.json");
  // 1e300 is a valid double but exceeds the largest float, about 3.4e38, so the float field best
  // has no finite value for it and the reader has to throw.
  Json file =
      Json::parse(R"({"objects": [{"components": [{"type": "EdgeTracker", "fields": {"best": 1e300}}]}]})");
  EXPECT_THROW(SceneLoader::ReadScene(file, ctx, *SceneManager::Data(SceneManager::GetActiveScene())),
               DataError);
}

}  // namespace
