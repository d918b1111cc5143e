// Tags and layers of game objects: set in code, read from scene data, kept by copies.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Gives each test a scene of its own to read JSON into, and turns loader errors into strings that
// can be compared.
class TagLayerTest : public testsupport::EngineTest {
 protected:
  // Reads `text` into the test's scene; the error message, empty on success.
  std::string ReadScene(const std::string& text) {
    // The name given here is the source that error messages have to mention.
    ReadContext ctx("tags.json");
    try {
      SceneLoader::ReadScene(Json::parse(text), ctx, *SceneManager::Data(scene));
    } catch (const DataError& e) {
      // Only a DataError becomes a message; an exception of another type leaves the helper and
      // fails the test.
      return e.what();
    }
    return {};
  }
  void SetUp() override {
    EngineTest::SetUp();
    scene = SceneManager::CreateScene("tags");
  }
  Scene scene;
};

TEST_F(TagLayerTest, TagsAndLayersAreSetAndBadValuesRefused) {
  GameObject* go = GameObject::Create("Coin");
  EXPECT_EQ(go->tag(), "Untagged");
  EXPECT_EQ(go->layer(), 0);
  go->SetTag("Pickup");
  // 31 is the highest layer accepted, so 32 and -1 below are the nearest values outside the range.
  go->SetLayer(31);
  EXPECT_TRUE(go->CompareTag("Pickup"));
  EXPECT_FALSE(go->CompareTag("pickup"));
  go->SetTag("");
  go->SetLayer(32);
  go->SetLayer(-1);
  // A refused value leaves the previous one in place instead of going back to the default.
  EXPECT_EQ(go->tag(), "Pickup");
  EXPECT_EQ(go->layer(), 31);
  EXPECT_EQ(log->Count("an empty tag is not a tag"), 1u);
  EXPECT_EQ(log->Count("is not one of 0..31; it stays 31"), 2u);
}

TEST_F(TagLayerTest, SceneDataCarriesThemAndCopiesKeepThem) {
  ASSERT_EQ(ReadScene(R"({"objects": [{"name": "Enemy", "tag": "Enemy", "layer": 8,
                          "children": [{"name": "Plain"}]}]})"),
            "");
  GameObject* enemy = SceneManager::Data(scene)->objects.front().get();
  ASSERT_EQ(enemy->Name(), "Enemy");
  EXPECT_EQ(enemy->tag(), "Enemy");
  EXPECT_EQ(enemy->layer(), 8);
  // Tags are not inherited: a child that names none gets the default, whatever its parent has.
  EXPECT_EQ(enemy->transform()->GetChild(0)->gameObject()->tag(), "Untagged");
  GameObject* copy = Instantiate(enemy);
  EXPECT_EQ(copy->tag(), "Enemy");
  EXPECT_EQ(copy->layer(), 8);

  const std::pair<const char*, const char*> bad[] = {
      {R"({"objects": [{"tag": ""}]})", "a tag cannot be empty"},
      {R"({"objects": [{"tag": 3}]})", "expected a string"},
      {R"({"objects": [{"layer": 32}]})", "layer 32 is not one of 0..31"},
      {R"({"objects": [{"layer": -1}]})", "layer -1 is not one of 0..31"},
  };
  // Each text breaks one rule. The error must name both that rule and the source, so that bad data
  // can be traced to its file.
  for (const auto& [text, message] : bad) {
    std::string error = ReadScene(text);
    EXPECT_NE(error.find(message), std::string::npos) << text << " gave: " << error;
    EXPECT_NE(error.find("tags.json"), std::string::npos) << error;
  }
}

}  // namespace
