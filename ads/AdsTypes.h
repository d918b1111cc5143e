#pragma once
// Registers the advertising components with the serializer (idempotent).
void RegisterAdsTypes();
