#pragma once

namespace Vantro::Keldra::Common::MenuManagement {
// Registers the menu base and the menu manager with the serializer, before any of their data is
// loaded; concrete menus register over "Menu". Idempotent.
void RegisterMenuTypes();
}  // namespace Vantro::Keldra::Common::MenuManagement
