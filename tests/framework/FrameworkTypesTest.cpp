/*
 * Checks that the framework's types are registered with their stored fields, and that start-up
 * finds its module registry in resource files on disk. The start-up tests register the types,
 * point the resource roots at fixture folders and then call the start-up hook, in that order. The
 * fixture forgets the configuration singleton around each test, so an instance seen here comes
 * from that test's own start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/core/KeldraCommonException.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using framework_test::Bootstrapper;
using framework_test::EventBusConfigModule;
using framework_test::ModuleRegistry;
using Vantro::Keldra::Common::RegisterFrameworkTypes;
using Vantro::Keldra::Common::Core::KeldraCommonException;

const std::filesystem::path kFixtures = std::filesystem::path(DIGEST_FIXTURES_DIR) / "framework";

using FrameworkTypesTest = framework_test::FrameworkTest;

TEST_F(FrameworkTypesTest, RegistersStoredFieldsOnce) {
  RegisterFrameworkTypes();
  // The second call must change nothing: a field registered twice would show up in the exact list
  // of names below.
  RegisterFrameworkTypes();
  const engine::TypeInfo* config = engine::TypeRegistry::Find("EventBusConfigModule");
  const engine::TypeInfo* registry = engine::TypeRegistry::Find("ModuleRegistry");
  ASSERT_NE(config, nullptr);
  ASSERT_NE(registry, nullptr);
  std::vector<std::string> names;
  for (const auto& f : config->fields) names.push_back(f.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"LogEmit", "LogArguments", "LogAddListener", "LogRemoveListener"}));
  ASSERT_EQ(registry->fields.size(), 1u);
  EXPECT_EQ(registry->fields[0].name, "modules");
  EXPECT_TRUE(config->IsA(*engine::TypeRegistry::Find("Module")));
  // Looking up by name and by C++ type must give the same TypeInfo object, so the pointers are
  // compared.
  EXPECT_EQ(engine::TypeRegistry::Find(typeid(EventBusConfigModule)), config);
}

TEST_F(FrameworkTypesTest, StartupBootstrapsTheRegistryOfTheResourceFiles) {
  RegisterFrameworkTypes();
  engine::Resources::SetRoots({kFixtures / "Resources"});
  Bootstrapper::StartupHook();
  const EventBusConfigModule& config = EventBusConfigModule::Instance();
  EXPECT_FALSE(config.LogEmit());
  EXPECT_TRUE(config.LogArguments());
  EXPECT_TRUE(config.LogAddListener());
  EXPECT_FALSE(config.LogRemoveListener());
}

TEST_F(FrameworkTypesTest, RegistryInTwoRootsStopsTheStartup) {
  RegisterFrameworkTypes();
  // With a registry in each root, start-up must throw instead of picking one.
  engine::Resources::SetRoots({kFixtures / "Resources", kFixtures / "SecondRoot"});
  EXPECT_THROW(Bootstrapper::StartupHook(), KeldraCommonException);
  EXPECT_THROW((void)EventBusConfigModule::Instance(), KeldraCommonException);  // nothing bootstrapped
}

}  // namespace
