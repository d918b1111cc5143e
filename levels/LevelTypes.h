#pragma once

namespace Vantro::Keldra::Common::LevelManagement {
// Registers level management's stored classes (modules and components) with the serializer,
// after the framework's own. Level records need no registration: they are read field by field
// wherever a stored field holds them. Idempotent.
void RegisterLevelTypes();
}  // namespace Vantro::Keldra::Common::LevelManagement
