// Per-frame costs of the rendering model on the track's hot path: writing "_Slider" on every bulb
// (one per food), and what a food costs when it is added, drawn and shown as a pop-up.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/FloatingNumberPool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"
#include "engine/render/TrackMesh.h"

namespace {

constexpr int kFoods = 1000;

engine::MeshRenderer* MakeTrack(engine::GameObject*& go, int foods) {
  go = engine::GameObject::Create("Bowel");
  go->AddComponent<engine::Spline>()->SetPoints({{0, 0, 0}, {3, 4, 0}, {6, 0, 0}, {9, 4, 0}});
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  go->AddComponent<engine::TrackMesh>()->SetFractionParameter("_Slider");
  engine::Material bulb;
  bulb.SetColor({1, 0.5f, 0, 1});
  bulb.SetFloat("_Slider", 0);
  bulb.SetFloat("_Width", 1);
  engine::MaterialList list;
  list.push_back(engine::Material::Instantiate(bulb));
  for (int i = 0; i < foods; ++i) list.push_back(engine::Material::Instantiate(bulb));
  renderer->SetMaterials(std::move(list));
  return renderer;
}

// What the track's draw step does for every food each frame: entry i + 1 gets the food's position.
void BM_SetSliderById(benchmark::State& state) {
  engine::Engine e;
  engine::GameObject* go = nullptr;
  engine::MeshRenderer* renderer = MakeTrack(go, kFoods);
  const int slider = engine::Material::PropertyToID("_Slider");
  float position = 0;
  for (auto _ : state) {
    const engine::MaterialList& list = renderer->materials();
    for (int i = 0; i < kFoods; ++i)
      list[static_cast<size_t>(i) + 1]->SetFloat(slider, position + 0.0001f * i);
    position += 0.001f;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFoods);
}
BENCHMARK(BM_SetSliderById);

// The same through the name, for comparison: the name is interned on every call.
void BM_SetSliderByName(benchmark::State& state) {
  engine::Engine e;
  engine::GameObject* go = nullptr;
  engine::MeshRenderer* renderer = MakeTrack(go, kFoods);
  float position = 0;
  for (auto _ : state) {
    const engine::MaterialList& list = renderer->materials();
    for (int i = 0; i < kFoods; ++i)
      list[static_cast<size_t>(i) + 1]->SetFloat("_Slider", position + 0.0001f * i);
    position += 0.001f;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFoods);
}
BENCHMARK(BM_SetSliderByName);

// A food arriving and the oldest leaving on a track holding range(0) foods: one new bulb instance,
// the list replaced twice as a whole.
void BM_AddAndDropBulb(benchmark::State& state) {
  engine::Engine e;
  engine::GameObject* go = nullptr;
  const int foods = static_cast<int>(state.range(0));
  engine::MeshRenderer* renderer = MakeTrack(go, foods);
  engine::Material bulb;
  bulb.SetName("Bulb");
  bulb.SetFloat("_Slider", 0);
  for (auto _ : state) {
    engine::MaterialList grown = renderer->materials();
    grown.push_back(engine::Material::Instantiate(bulb));
    renderer->SetMaterials(std::move(grown));
    const engine::MaterialList& now = renderer->materials();
    renderer->SetMaterials(engine::MaterialList(now.begin() + 1, now.end()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddAndDropBulb)->Arg(8)->Arg(64)->Arg(kFoods);

// What a drawing backend asks of a track each frame: every bulb's world position on the spline.
void BM_BuildBulbs(benchmark::State& state) {
  engine::Engine e;
  engine::GameObject* go = nullptr;
  engine::MeshRenderer* renderer = MakeTrack(go, kFoods);
  const int slider = engine::Material::PropertyToID("_Slider");
  for (int i = 0; i < kFoods; ++i)
    renderer->materials()[static_cast<size_t>(i) + 1]->SetFloat(slider, static_cast<float>(i) / kFoods);
  auto* track = go->GetComponent<engine::TrackMesh>();
  std::vector<engine::TrackBulb> bulbs;
  for (auto _ : state) {
    track->BuildBulbs(bulbs);
    benchmark::DoNotOptimize(bulbs.data());
  }
  state.SetItemsProcessed(state.iterations() * kFoods);
}
BENCHMARK(BM_BuildBulbs);

// A pop-up per checkpoint with a warm pool: spawn, then a frame's update of everything alive.
void BM_FloatingNumberSpawnAndUpdate(benchmark::State& state) {
  engine::FloatingNumberPool pool;
  engine::FloatingNumberStyle style;
  style.prefix = "+";
  style.lifetime = 1;
  pool.Reserve(64);
  int value = 0;
  for (auto _ : state) {
    pool.Spawn(style, {1, 2, 0}, ++value);
    pool.Update(1.0f / 60.0f);  // about 60 alive at a time
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["growths"] = static_cast<double>(pool.Growths());
}
BENCHMARK(BM_FloatingNumberSpawnAndUpdate);

}  // namespace

BENCHMARK_MAIN();
