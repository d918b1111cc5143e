// Registration: a class is known by one name; registration functions may run again; RegisterIfAbsent
// keeps what is registered; the engine's own classes come with every engine.
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/ScriptableObject.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Crate and Barrel are alike except for their identity, so a clash between them can come only from
// the class or the name used.
class Crate : public ScriptableObject {};
class Barrel : public ScriptableObject {};

using TypeRegistryTest = testsupport::EngineTest;

TEST_F(TypeRegistryTest, AClassIsKnownByOneNameAndRegisteringItAgainChangesNothing) {
  // Kept as a reference so that later results can be compared by address: the same address means
  // the same entry, not an equal copy.
  const TypeInfo& first = TypeRegistry::Register<Crate, ScriptableObject>("Crate");
  const TypeInfo* again = &TypeRegistry::Register<Crate, ScriptableObject>("Crate");
  EXPECT_EQ(again, &first) << "again under its name";
  const TypeInfo* ifAbsent = &TypeRegistry::RegisterIfAbsent<Crate, ScriptableObject>("Box");
  EXPECT_EQ(ifAbsent, &first) << "if absent: the registration stays, under its first name";
  // The name passed to RegisterIfAbsent is dropped when the class is already known, so it does not
  // become a second way to find it.
  EXPECT_EQ(TypeRegistry::Find("Box"), nullptr);
  try {
    TypeRegistry::Register<Crate, ScriptableObject>("Box");
    ADD_FAILURE() << "a second name was taken";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "A class registered as 'Crate' is registered again as 'Box'");
  }
  // The opposite clash: a new class under a taken name. The extra parentheses keep the macro from
  // splitting its argument at the template's comma.
  EXPECT_THROW((TypeRegistry::Register<Barrel, ScriptableObject>("Crate")), std::logic_error)
      << "one name for two classes";
  // Neither refused registration may have replaced or removed the first entry.
  EXPECT_EQ(TypeRegistry::Find("Crate"), &first);
}

// The test registers nothing itself; the names have to be there once the fixture has set up its
// engine.
TEST_F(TypeRegistryTest, EveryEngineComesWithTheEngineClasses) {
  for (const char* name : {"GameObject", "Transform", "MonoBehaviour", "Material", "MeshRenderer",
                           "TrackMesh", "Canvas", "Button", "EventSystem", "Collider", "SynthSound"})
    EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace engine
