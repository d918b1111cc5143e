#pragma once

// Registers the digestion game's stored classes with the serializer (Bowel, SplineNumberSpawner,
// ScoreManager, MoneyView, UpgradeButton, UpgradeManager and the UiManager they need), with the
// engine and framework classes they build on. Call before loading a game scene. Idempotent.
void RegisterGameCoreTypes();
