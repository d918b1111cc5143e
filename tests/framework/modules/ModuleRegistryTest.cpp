/*
 * Tests how modules listed in a registry are started, looked up and reported when something is
 * wrong. Start-up runs Init on the modules in list order, then goes through the list again for
 * InitSecondPass, and an exception ends it at that point. Singleton modules register themselves on
 * the way and are then reached through Instance(). Module passes write to a global log, while
 * error texts are caught as strings and compared in full. The fixture resets that log and the
 * local singletons, since both outlive a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/LevelEvents.h"
#include "framework/modules/MultiInstanceModule.h"
#include "framework/modules/SingletonModule.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkUtils.h"

// Named, not anonymous: the module classes' names appear in messages.
namespace module_registry_test {

using framework_test::AddRegistry;
using framework_test::Bootstrap;
using framework_test::FrameworkTest;
using Vantro::Keldra::Common::Core::KeldraCommonException;
using Vantro::Keldra::Common::EventBus::EventBusConfigModule;
using namespace Vantro::Keldra::Common::ModuleManagement;
using Utils = Vantro::Keldra::Common::Core::FrameworkUtils;

// Filled by module passes and emptied by SetUp; the order of its entries is what the start-up
// tests compare.
std::vector<std::string> g_calls;

// Writes its passes into g_calls and runs an optional action in each.
class TraceModule : public MultiInstanceModule<TraceModule> {
 public:
  explicit TraceModule(std::string tag) : _tag(std::move(tag)) {}
  // Optional actions, set before start-up; an empty one is skipped. They run after the pass is
  // logged, so a pass that throws still leaves its entry.
  std::function<void()> inInit, inSecondPass;

 protected:
  void Init() override {
    g_calls.push_back(_tag + ".Init");
    if (inInit) inInit();
  }
  void InitSecondPass() override {
    g_calls.push_back(_tag + ".InitSecondPass");
    if (inSecondPass) inSecondPass();
  }

 private:
  std::string _tag;
};

class Locator final : public SingletonModule<Locator> {
 public:
  bool sawItselfInInit = false;

 protected:
  void Init() override {
    g_calls.push_back("Locator.Init");
    // Instance() raises while nothing is registered, so reaching this comparison already shows
    // that registration came before Init.
    sawItselfInInit = &Instance() == this;
  }
};

// The singleton is tied to LoaderBase, so code can ask for the base type while the registry holds
// the derived PrefabLoader.
class LoaderBase : public SingletonModule<LoaderBase> {};
class PrefabLoader final : public LoaderBase {};

class ModuleRegistryTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    g_calls.clear();
    Locator::ResetInstanceForTests();
    LoaderBase::ResetInstanceForTests();
  }
  void TearDown() override {
    Locator::ResetInstanceForTests();
    LoaderBase::ResetInstanceForTests();
    FrameworkTest::TearDown();
  }

  // Runs the action and returns the text of the framework exception it raises, or a fixed text if
  // it raises none. Exceptions of other types pass through and fail the test.
  template <typename F>
  static std::string MessageOf(F&& f) {
    try {
      f();
    } catch (const KeldraCommonException& e) {
      return e.what();
    }
    return "(nothing raised)";
  }
};

const std::string kNoLocator =
    "No instances of Locator is registered! Make sure you have an instance registered on the ModuleRegistry.";
const std::string kTwoConfigs =
    "An instance of EventBusConfigModule was already registered! Make sure you have only one of it "
    "registered on "
    "the ModuleRegistry.";

// Names lose their namespaces, and that also holds inside template arguments. The exception texts
// contain these names, so a change in formatting changes the messages as well.
TEST_F(ModuleRegistryTest, MessagesNameTheFormattedType) {
  EXPECT_EQ(SingletonModule<Locator>::FormattedTypeName, "Locator");
  EXPECT_EQ(MultiInstanceModule<TraceModule>::FormattedTypeName, "TraceModule");
  EXPECT_EQ(SingletonModule<Locator>::NoInstanceExceptionMessage, kNoLocator);
  EXPECT_EQ(SingletonModule<EventBusConfigModule>::MultipleInstanceExceptionMessage, kTwoConfigs);
  EXPECT_EQ(Utils::GetFormattedName<SingletonModule<Locator>>(), "SingletonModule<Locator>");
  EXPECT_EQ(Utils::GetFormattedName<
                Vantro::Keldra::Common::EventBus::EventBus<Vantro::Keldra::Common::LevelStartEvent>>(),
            "EventBus<LevelStartEvent>");
  EXPECT_EQ(EventBusConfigModule::TypeName, "EventBusConfigModule");
  EXPECT_EQ(EventBusConfigModule::MenuName, "Vantro/EventBusConfigModule");
  EXPECT_EQ(ModuleRegistry::MenuName, "Vantro/ModuleRegistry");
}

TEST_F(ModuleRegistryTest, EveryInitRunsBeforeAnySecondPassInListOrder) {
  TraceModule a("A"), b("B"), c("C");
  Bootstrap({&a, &b, &c});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Init", "B.Init", "C.Init", "A.InitSecondPass",
                                               "B.InitSecondPass", "C.InitSecondPass"}));
}

// Instance() gives the same message before start-up and after starting an empty list, so a caller
// cannot tell the two cases apart by the text.
TEST_F(ModuleRegistryTest, EmptyRegistryBootstrapsNothingAndInstanceRaisesLater) {
  EXPECT_EQ(MessageOf([] { (void)Locator::Instance(); }), kNoLocator);  // before start-up
  Bootstrap({});
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(MessageOf([] { (void)Locator::Instance(); }), kNoLocator);
}

// In the first pass a singleton can be reached only by itself and by the modules listed after it.
// Here early fails in Init, late succeeds, and early succeeds in its second pass, when every Init
// has run. Work that needs a module further down the list belongs in the second pass.
TEST_F(ModuleRegistryTest, SingletonRegistersJustBeforeItsOwnInit) {
  TraceModule early("early");
  TraceModule late("late");
  Locator locator;
  std::string earlyInit, earlySecond;
  early.inInit = [&] { earlyInit = MessageOf([] { (void)Locator::Instance(); }); };
  early.inSecondPass = [&] { earlySecond = MessageOf([] { (void)Locator::Instance(); }); };
  // Not wrapped in MessageOf: if the singleton were missing, the exception would leave Bootstrap
  // and fail the test.
  late.inInit = [&] { EXPECT_EQ(&Locator::Instance(), &locator); };
  Bootstrap({&early, &locator, &late});
  EXPECT_EQ(earlyInit, kNoLocator);
  EXPECT_EQ(earlySecond, "(nothing raised)");
  EXPECT_TRUE(locator.sawItselfInInit);
}

// The same object listed twice is rejected just like two objects, so registration does not treat a
// repeat of the registered module as harmless.
TEST_F(ModuleRegistryTest, SecondSingletonOfATypeStopsTheBootstrap) {
  struct Case {
    const char* name;
    bool sameObjectTwice;
  };
  for (Case c : {Case{"two objects", false}, Case{"one object listed twice", true}}) {
    SCOPED_TRACE(c.name);
    // Restarts the fixture, so the configuration module registered in the first round does not
    // make the second round fail too early.
    TearDown();
    SetUp();
    TraceModule before("before"), after("after");
    EventBusConfigModule first, second;
    EventBusConfigModule* duplicate = c.sameObjectTwice ? &first : &second;
    EXPECT_EQ(MessageOf([&] { Bootstrap({&before, &first, duplicate, &after}); }), kTwoConfigs);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"before.Init"}));  // no later first pass, no second pass
    EXPECT_EQ(&EventBusConfigModule::Instance(), &first);           // what was registered stays
  }
}

// The exception comes out of start-up with its message unchanged. A has logged its Init, B never
// starts, and no second pass follows.
TEST_F(ModuleRegistryTest, ExceptionOfAnInitStopsTheBootstrapThere) {
  TraceModule a("A"), b("B");
  a.inInit = [] { throw KeldraCommonException("A failed"); };
  EXPECT_EQ(MessageOf([&] { Bootstrap({&a, &b}); }), "A failed");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Init"}));
}

// Owned through a pointer so that it can be destroyed in mid-test. Instance() then raises the
// usual message instead of returning a reference to the dead module.
TEST_F(ModuleRegistryTest, InstanceOfADestroyedModuleRaises) {
  auto locator = std::make_unique<Locator>();
  Bootstrap({locator.get()});
  EXPECT_EQ(&Locator::Instance(), locator.get());
  locator.reset();
  EXPECT_EQ(MessageOf([] { (void)Locator::Instance(); }), kNoLocator);
}

TEST_F(ModuleRegistryTest, EmptyEntryIsReportedBeforeAnyModuleBootstraps) {
  TraceModule a("A");
  auto gone = std::make_unique<TraceModule>("gone");
  ModuleRegistry& registry = AddRegistry({&a, gone.get()});
  // Destroyed after it was listed, so the registry keeps an entry that refers to nothing. A stands
  // before that entry, yet its Init must not have run: the whole list is checked before the first
  // module starts.
  gone.reset();
  EXPECT_EQ(MessageOf([] { Bootstrapper::StartupHook(); }),
            "ModuleRegistry 'ModuleRegistry': modules[1] refers to no module! Make sure every entry of the "
            "ModuleRegistry refers to a module.");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(registry.GetModules<TraceModule>(), &a);  // lookups skip the empty entry
}

// Matching is by type including base classes, and the first hit in list order wins: Module matches
// all three entries and gives first, while LoaderBase skips first and gives loader. A type with no
// match gives null rather than an exception. LoadModule makes the same lookup without being handed
// a registry.
TEST_F(ModuleRegistryTest, GetModulesReturnsTheFirstMatchInListOrder) {
  TraceModule first("first"), second("second");
  PrefabLoader loader;
  ModuleRegistry& registry = AddRegistry({&first, &loader, &second});
  EXPECT_EQ(registry.GetModules<TraceModule>(), &first);
  EXPECT_EQ(registry.GetModules<LoaderBase>(), &loader);  // a base class finds the first derived module
  EXPECT_EQ(registry.GetModules<PrefabLoader>(), &loader);
  EXPECT_EQ(registry.GetModules<Locator>(), nullptr);
  EXPECT_EQ(registry.GetModules<Module>(), &first);
  EXPECT_EQ(ModuleRegistry::LoadModule<LoaderBase>(), &loader);
  EXPECT_TRUE(g_calls.empty());  // looking up bootstraps nothing
}

// The number of registries goes from none to one to two, and only one is accepted. Start-up and a
// direct Load report a missing registry with the same text.
TEST_F(ModuleRegistryTest, LoadSingleResourceWantsExactlyOne) {
  const std::string none =
      "No instances of ModuleRegistry found! Make sure an instance exists under the root of a Resources "
      "folder.";
  const std::string many =
      "Multiple instances of ModuleRegistry found! Make sure there is only one instance under the roots of "
      "all "
      "Resources folders combined.";
  EXPECT_EQ(MessageOf([] { Bootstrapper::StartupHook(); }), none);
  EXPECT_EQ(MessageOf([] { (void)ModuleRegistry::Load(); }), none);
  ModuleRegistry& one = AddRegistry({});
  EXPECT_EQ(&ModuleRegistry::Load(), &one);
  EXPECT_EQ(&Utils::LoadSingleResource<ModuleRegistry>("ModuleRegistry"), &one);
  AddRegistry({});
  EXPECT_EQ(MessageOf([] { Bootstrapper::StartupHook(); }), many);
  // Other types under the same name do not count.
  engine::Resources::AddInMemory("Config", std::make_unique<EventBusConfigModule>());
  engine::Resources::AddInMemory("Config", std::make_unique<TraceModule>("x"));
  EXPECT_NO_THROW((void)Utils::LoadSingleResource<EventBusConfigModule>("Config"));
  EXPECT_EQ(MessageOf([] { (void)Utils::LoadSingleResource<Module>("Config"); }),
            "Multiple instances of Module found! Make sure there is only one instance under the roots of all "
            "Resources folders combined.");
}

}  // namespace module_registry_test
