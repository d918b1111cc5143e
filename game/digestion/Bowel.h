#pragma once
// A digestion track. Food enters at `startPercent` on a timer (or from the track before it), slides
// at one speed common to the whole track, pays at each checkpoint through the number spawner on the
// same object, and leaves at the end, feeding the following track if there is one.
//
// Each food is drawn as a bulb on the track's mesh. The renderer's material list always holds one
// entry more than `foods`: entry 0 rests, entry i + 1 is the bulb of foods[i], an instance of its own
// made from `digestionBulbMaterialToAdd` whose "_Slider" follows the food.
//
// Frame order: auto-fast boost, timed generation, debug keys (A adds a food, S speeds up unsaved),
// tap boost, move and draw every food, let food leave. Upgrades, taps and rewarded boosts arrive as
// events, heard while the track is enabled.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/signal/Delegate.h"
#include "framework/event_bus/EventSubscription.h"
#include "framework/singletons/SceneSingleton.h"
#include "game/digestion/Food.h"
#include "game/events/GameEvents.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class SplineNumberSpawner;

// A scene may hold several tracks: nothing reaches a track through Instance().
class Bowel : public Vantro::Keldra::Common::SceneSingleton<Bowel> {
 public:
  // Keys of the two values the upgrades store; every track reads both when it starts.
  static constexpr const char* kDigestingSpeedKey = "DigestingSpeedUpgrade";
  static constexpr const char* kFoodSpawningSpeedKey = "FoodSpawningSpeedUpgrade";
  static constexpr float kSpeedUpgradeStep = 0.005f;  // track fractions per second per upgrade
  static constexpr float kAutoFastDigestionSeconds = 20.0f;
  static constexpr int kCheckPointNumber = 10;  // only echoed by the spawner's log

  Bowel();
  ~Bowel() override;

  float bowelFoodSpeed = 0;             // current speed; its configured value is the base speed
  float foodAddingTimeInterval = 0;     // seconds between two generated foods
  float normalBowelFoodSpeed = 0;       // speed outside boosts
  float startPercent = 0;               // where a new food is placed
  std::vector<float> checkPointArrays;  // ascending positions of the payouts
  bool reverse = false;                 // the mesh is drawn from the end to the start
  bool generateFood = true;             // food arrives on the timer
  engine::Ref<engine::Material> digestionBulbMaterialToAdd;  // template of every bulb
  float foodAddingTimeIntervalChange = 0;    // seconds one food-arrival upgrade takes off the interval
  float digestionSpeedTimer = 0;             // length of one tap boost
  std::vector<std::unique_ptr<Food>> foods;  // in order of arrival, so in descending position
  engine::Ref<SplineNumberSpawner> numberSpawner;
  engine::Ref<Bowel> bowelBefore;         // the track that feeds this one
  engine::Delegate<void()> onFoodOutput;  // set by the following track; called once per food leaving
  float foodAddingTimeCounter = 0;
  float digestionSpeedTimerCounter = 0;
  float fastBowelFoodSpeed = 0;  // twice normalBowelFoodSpeed once started
  bool oneMaterialStay = false;  // latch of the finish event
  bool isDigestionSpeedUp = false;
  bool autoFastDigestionAccepted = false;
  float autoFastDigestionCounter = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  [[nodiscard]] engine::MeshRenderer* Renderer() const { return _renderer.Get(); }

  static void DescribeFields(engine::Fields<Bowel>& f);

 private:
  void AddFood();
  void OnFoodInput();
  int AddNewMaterial();
  void DrawFood(const Food& food, int materialIndex);
  [[nodiscard]] float PositionToVisualPercentage(float position) const;
  void RemoveLastFoodMaterial();
  void OnFoodCheckPoint(float percentage);
  void CheckPeriodicFoodGeneration(float dt);
  void CheckSpeedUp(float dt);
  void CheckIfFoodDigested();
  void LoadDigestionSpeed();
  void SaveDigestionSpeed();
  void LoadFoodSpawnSpeed();
  void SaveFoodSpawnSpeed();
  void SetNormalSpeed(float speed);
  void LoadStoredValuesBeforeStart();

  void OnFoodSpawningSpeedUpgrade(engine::Object* sender, FoodSpawningSpeedUpgradeEvent e);
  void OnDigestionSpeedUp(engine::Object* sender, DigestionSpeedUpEvent e);
  void OnDigestionSpeedUpgrade(engine::Object* sender, DigestingSpeedUpgradeEvent e);
  void OnAutoFastDigestionRewardAccepted(engine::Object* sender, AutoFastDigestionEvent e);

  engine::Ref<engine::MeshRenderer> _renderer;  // on the track's own object
  Vantro::Keldra::Common::EventBus::EventSubscription<FoodSpawningSpeedUpgradeEvent> _onFoodSpawningUpgrade{
      Vantro::Keldra::Common::EventBus::EventListener<FoodSpawningSpeedUpgradeEvent>::Bind<
          &Bowel::OnFoodSpawningSpeedUpgrade>(this)};
  Vantro::Keldra::Common::EventBus::EventSubscription<DigestionSpeedUpEvent> _onSpeedUp{
      Vantro::Keldra::Common::EventBus::EventListener<DigestionSpeedUpEvent>::Bind<
          &Bowel::OnDigestionSpeedUp>(this)};
  Vantro::Keldra::Common::EventBus::EventSubscription<DigestingSpeedUpgradeEvent> _onDigestingUpgrade{
      Vantro::Keldra::Common::EventBus::EventListener<DigestingSpeedUpgradeEvent>::Bind<
          &Bowel::OnDigestionSpeedUpgrade>(this)};
  Vantro::Keldra::Common::EventBus::EventSubscription<AutoFastDigestionEvent> _onAutoFastDigestion{
      Vantro::Keldra::Common::EventBus::EventListener<AutoFastDigestionEvent>::Bind<
          &Bowel::OnAutoFastDigestionRewardAccepted>(this)};
};
