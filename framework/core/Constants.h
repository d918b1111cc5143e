/*
 * Holds the full key strings under which the framework's persistent values are saved, and proves
 * their spelling at compile time. The classes only group constants and cannot be constructed.
 */
#pragma once
// Fixed keys of the framework's persistent values.
#include <string_view>

namespace Vantro::Keldra::Common::Core {

class Constants {
 public:
  Constants() = delete;

  // Each key is the prefix followed by the name of its entry.
  class PlayerPrefsKeys {
   private:
    // Private, so other code uses the complete keys and does not build its own from the prefix.
    static constexpr std::string_view PrefsKeyPrefix = "Vantro.Keldra.Common__";

   public:
    PlayerPrefsKeys() = delete;

    static constexpr std::string_view LastSuccessfulLevelIndex =
        "Vantro.Keldra.Common__LastSuccessfulLevelIndex";
    static constexpr std::string_view DidCompleteAtLeastOnce = "Vantro.Keldra.Common__DidCompleteAtLeastOnce";
    static constexpr std::string_view LastSuccessfulVirtualLevelIndex =
        "Vantro.Keldra.Common__LastSuccessfulVirtualLevelIndex";

   private:
    // Each key is written out as one literal, and the assertion splits it after the prefix's 22
    // characters to compare both halves. A typing slip thus stops the build instead of silently
    // reading and writing a different saved value.
    static_assert(LastSuccessfulLevelIndex.substr(0, PrefsKeyPrefix.size()) == PrefsKeyPrefix &&
                  LastSuccessfulLevelIndex.substr(PrefsKeyPrefix.size()) == "LastSuccessfulLevelIndex");
    static_assert(DidCompleteAtLeastOnce.substr(0, PrefsKeyPrefix.size()) == PrefsKeyPrefix &&
                  DidCompleteAtLeastOnce.substr(PrefsKeyPrefix.size()) == "DidCompleteAtLeastOnce");
    static_assert(LastSuccessfulVirtualLevelIndex.substr(0, PrefsKeyPrefix.size()) == PrefsKeyPrefix &&
                  LastSuccessfulVirtualLevelIndex.substr(PrefsKeyPrefix.size()) ==
                      "LastSuccessfulVirtualLevelIndex");
  };
};

}  // namespace Vantro::Keldra::Common::Core
