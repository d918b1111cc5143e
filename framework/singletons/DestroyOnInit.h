#pragma once
// An init action that removes its whole object, at once or at the end of the current frame.
#include "engine/data/FieldsFwd.h"
#include "framework/singletons/InitActionComponent.h"

namespace Vantro::Keldra::Common::Utility {

class DestroyOnInit final : public InitActionComponent {
 public:
  // True: the object is destroyed at once; false: at the end of the current frame.
  bool immediate = false;

  void PerformAction() override;

  static void DescribeFields(engine::Fields<DestroyOnInit>& f);
};

}  // namespace Vantro::Keldra::Common::Utility
