#include "game/digestion/Bowel.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrackMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBus.h"
#include "game/events/GameEvents.h"
#include "game/payout/SplineNumberSpawner.h"

namespace {

using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;

int SliderId() {
  static const int id = engine::Material::PropertyToID("_Slider");
  return id;
}

// A stored speed or interval that is not a number above 0 (a damaged or edited save) would stop
// or reverse every food on the track, or add one every frame; the configured value serves instead.
bool ReadStoredFloat(const char* key, float& value, const std::string& owner) {
  if (!engine::PlayerPrefs::HasKey(key)) return false;
  const float stored = engine::PlayerPrefs::GetFloat(key, value);
  if (!std::isfinite(stored) || stored <= 0) {
    engine::Log::ErrorF(
        "Bowel '{}': the stored value of \"{}\" is {}, not a usable number above 0; keeping {}", owner, key,
        stored, value);
    return false;
  }
  value = stored;
  return true;
}

}  // namespace

Bowel::Bowel() : checkPointArrays{0.2f, 0.5f, 0.7f, 0.9f} {}

Bowel::~Bowel() = default;

void Bowel::Awake() {
  // A track feeds at most one following track: the last one created wins.
  if (Bowel* before = bowelBefore.Get())
    before->onFoodOutput = engine::Delegate<void()>::Bind<&Bowel::OnFoodInput>(this);
  numberSpawner = GetComponent<SplineNumberSpawner>();
  _renderer = GetComponent<engine::MeshRenderer>();
  foods.clear();
  const std::string& name = gameObject()->Name();
  if (!_renderer)
    engine::Log::ErrorF("Bowel '{}': there is no MeshRenderer on its object, so its food is not drawn", name);
  if (!numberSpawner)
    engine::Log::ErrorF(
        "Bowel '{}': there is no SplineNumberSpawner on its object, so its checkpoints pay nothing", name);
}

void Bowel::OnEnable() {
  _onFoodSpawningUpgrade.Enable();
  _onSpeedUp.Enable();
  _onDigestingUpgrade.Enable();
  _onAutoFastDigestion.Enable();
}

void Bowel::OnDisable() {
  _onFoodSpawningUpgrade.Disable();
  _onSpeedUp.Disable();
  _onDigestingUpgrade.Disable();
  _onAutoFastDigestion.Disable();
}

void Bowel::OnDestroy() {
  // The feeding track must not call into a destroyed track.
  if (Bowel* before = bowelBefore.Get())
    if (before->onFoodOutput == engine::Delegate<void()>::Bind<&Bowel::OnFoodInput>(this))
      before->onFoodOutput = {};
}

void Bowel::Start() {
  LoadDigestionSpeed();
  LoadFoodSpawnSpeed();
  fastBowelFoodSpeed = normalBowelFoodSpeed * 2;
  bowelFoodSpeed = normalBowelFoodSpeed;
  // The drawn track marks the checkpoints unless its data says otherwise.
  if (auto* mesh = GetComponent<engine::TrackMesh>(); mesh && mesh->markers.empty())
    mesh->markers = checkPointArrays;
  if (engine::MeshRenderer* renderer = _renderer.Get(); renderer && renderer->materials().size() != 1)
    engine::Log::WarningF(
        "Bowel '{}': its MeshRenderer starts with {} materials instead of one resting material; bulbs will "
        "not "
        "line up with their food",
        gameObject()->Name(), renderer->materials().size());
}

void Bowel::Update() {
  const float dt = engine::Time::DeltaTime();

  if (autoFastDigestionAccepted) {
    bowelFoodSpeed = fastBowelFoodSpeed;
    autoFastDigestionCounter += dt;
    if (autoFastDigestionCounter > kAutoFastDigestionSeconds) {
      autoFastDigestionCounter = 0;
      autoFastDigestionAccepted = false;
      bowelFoodSpeed = normalBowelFoodSpeed;
    }
  }

  CheckPeriodicFoodGeneration(dt);

  if (engine::Input::GetKeyDown(engine::KeyCode::A)) AddFood();
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) SetNormalSpeed(normalBowelFoodSpeed + kSpeedUpgradeStep);

  CheckSpeedUp(dt);

  // The length is read anew each time: a payout may run code that adds food to this track.
  for (size_t i = 0; i < foods.size(); ++i) {
    Food& food = *foods[i];
    food.Slide(checkPointArrays, bowelFoodSpeed * dt);
    DrawFood(food, static_cast<int>(i) + 1);
  }

  CheckIfFoodDigested();
}

void Bowel::CheckPeriodicFoodGeneration(float dt) {
  if (!generateFood) return;
  foodAddingTimeCounter += dt;
  if (foodAddingTimeCounter > foodAddingTimeInterval) {
    AddFood();
    foodAddingTimeCounter = 0;  // the excess is dropped: at most one food per frame
  }
}

void Bowel::CheckSpeedUp(float dt) {
  if (!isDigestionSpeedUp) return;
  bowelFoodSpeed = fastBowelFoodSpeed;
  digestionSpeedTimerCounter += dt;
  if (digestionSpeedTimerCounter >= digestionSpeedTimer) {
    isDigestionSpeedUp = false;
    bowelFoodSpeed = normalBowelFoodSpeed;
  }
}

void Bowel::AddFood() {
  const int materialIndex = AddNewMaterial();
  auto food = std::make_unique<Food>(materialIndex, _renderer.Get());
  food->currentPosition = startPercent;
  food->nextCheckPointIndex = 0;
  Food& added = *food;
  foods.push_back(std::move(food));
  added.onCheckPoint.AddListener(engine::Delegate<void(float)>::Bind<&Bowel::OnFoodCheckPoint>(this));
  EventBus<FoodEatenEvent>::Emit(this, FoodEatenEvent{});
}

void Bowel::OnFoodInput() {
  AddFood();
}

int Bowel::AddNewMaterial() {
  engine::Log::Info("Adding new material");
  engine::MeshRenderer* renderer = _renderer.Get();
  if (!renderer) return -1;
  std::shared_ptr<engine::Material> bulb;
  if (const engine::Material* source = digestionBulbMaterialToAdd.Get()) {
    bulb = engine::Material::Instantiate(*source);
  } else {
    // Keeps the list paired with the food even when the template is missing.
    engine::Log::ErrorF("Bowel '{}': digestionBulbMaterialToAdd is not set; the bulb gets a plain material",
                        gameObject()->Name());
    bulb = std::make_shared<engine::Material>();
  }
  engine::MaterialList list = renderer->materials();
  const int index = static_cast<int>(list.size());
  list.push_back(std::move(bulb));
  renderer->SetMaterials(std::move(list));
  return index;
}

void Bowel::DrawFood(const Food& food, int materialIndex) {
  engine::MeshRenderer* renderer = _renderer.Get();
  if (!renderer || materialIndex < 0) return;
  const engine::MaterialList& list = renderer->materials();
  if (static_cast<size_t>(materialIndex) >= list.size() || !list[materialIndex]) return;
  list[materialIndex]->SetFloat(SliderId(), PositionToVisualPercentage(food.currentPosition));
}

float Bowel::PositionToVisualPercentage(float position) const {
  return reverse ? 1 - position : position;
}

void Bowel::CheckIfFoodDigested() {
  // Newest first, so the indices still to visit stay put when a food is removed.
  for (size_t i = foods.size(); i-- > 0;) {
    if (i >= foods.size() || foods[i]->currentPosition < 1.0f) continue;
    foods[i]->onCheckPoint.RemoveListener(
        engine::Delegate<void(float)>::Bind<&Bowel::OnFoodCheckPoint>(this));
    RemoveLastFoodMaterial();
    if (onFoodOutput) onFoodOutput();  // the following track adds its food at once
    foods.erase(foods.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Bowel::RemoveLastFoodMaterial() {
  engine::MeshRenderer* renderer = _renderer.Get();
  if (!renderer) return;
  if (!renderer->materials().empty() && !oneMaterialStay) {
    EventBus<SmallBowelFinishedEvent>::Emit(this, SmallBowelFinishedEvent{});
    oneMaterialStay = true;
  }
  const engine::MaterialList& current = renderer->materials();
  if (current.size() >= 2) {
    oneMaterialStay = false;
    // Entry 0 goes: the oldest food's bulb becomes the resting entry, the others keep their food.
    renderer->SetMaterials(engine::MaterialList(current.begin() + 1, current.end()));
  }
}

void Bowel::OnFoodCheckPoint(float percentage) {
  if (SplineNumberSpawner* spawner = numberSpawner.Get())
    spawner->SpawnNumberOn(percentage, kCheckPointNumber);
}

void Bowel::SetNormalSpeed(float speed) {
  normalBowelFoodSpeed = speed;
  fastBowelFoodSpeed = speed * 2;
  bowelFoodSpeed = speed;
}

void Bowel::LoadDigestionSpeed() {
  float speed = bowelFoodSpeed;
  ReadStoredFloat(kDigestingSpeedKey, speed, gameObject()->Name());
  normalBowelFoodSpeed = speed;
}

void Bowel::SaveDigestionSpeed() {
  engine::PlayerPrefs::SetFloat(kDigestingSpeedKey, normalBowelFoodSpeed);
}

void Bowel::LoadFoodSpawnSpeed() {
  ReadStoredFloat(kFoodSpawningSpeedKey, foodAddingTimeInterval, gameObject()->Name());
}

void Bowel::SaveFoodSpawnSpeed() {
  engine::PlayerPrefs::SetFloat(kFoodSpawningSpeedKey, foodAddingTimeInterval);
}

// A track that appeared in this frame (a level just loaded) can hear an upgrade before its Start.
// Its stored values are read first: applied to the configured values instead, the upgrade would
// overwrite the stored progress of every earlier upgrade.
void Bowel::LoadStoredValuesBeforeStart() {
  if (HasStarted()) return;
  LoadDigestionSpeed();
  LoadFoodSpawnSpeed();
  SetNormalSpeed(normalBowelFoodSpeed);
}

void Bowel::OnFoodSpawningSpeedUpgrade(engine::Object*, FoodSpawningSpeedUpgradeEvent) {
  LoadStoredValuesBeforeStart();
  foodAddingTimeInterval -= foodAddingTimeIntervalChange;  // no lower bound: at 0, one food per frame
  SaveFoodSpawnSpeed();
}

void Bowel::OnDigestionSpeedUp(engine::Object*, DigestionSpeedUpEvent) {
  isDigestionSpeedUp = true;
  digestionSpeedTimerCounter = 0;  // a tap during a boost starts it again
}

void Bowel::OnDigestionSpeedUpgrade(engine::Object*, DigestingSpeedUpgradeEvent) {
  LoadStoredValuesBeforeStart();
  SetNormalSpeed(normalBowelFoodSpeed + kSpeedUpgradeStep);  // a running boost restores the fast speed
  SaveDigestionSpeed();
}

void Bowel::OnAutoFastDigestionRewardAccepted(engine::Object*, AutoFastDigestionEvent) {
  autoFastDigestionAccepted = true;  // the counter runs on: a second acceptance does not lengthen it
}

void Bowel::DescribeFields(engine::Fields<Bowel>& f) {
  f.Add("bowelFoodSpeed", &Bowel::bowelFoodSpeed)
      .Add("foodAddingTimeInterval", &Bowel::foodAddingTimeInterval)
      .Add("startPercent", &Bowel::startPercent)
      .Add("checkPointArrays", &Bowel::checkPointArrays)
      .Add("reverse", &Bowel::reverse)
      .Add("generateFood", &Bowel::generateFood)
      .Add("digestionBulbMaterialToAdd", &Bowel::digestionBulbMaterialToAdd)
      .Add("foodAddingTimeIntervalChange", &Bowel::foodAddingTimeIntervalChange)
      .Add("digestionSpeedTimer", &Bowel::digestionSpeedTimer)
      .Add("bowelBefore", &Bowel::bowelBefore);
}
