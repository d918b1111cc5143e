/*
 * Turns the spline and materials of one object into plain drawing data: tube points, bulbs, gates
 * and shading. The sibling components are looked up on each call, so nothing goes stale when they
 * change, and a missing one gives an empty list or a default colour. Positions come out in world
 * units; WorldDrawer turns them into pixels.
 */
#include "engine/render/TrackMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"

namespace engine {

void TrackMesh::SetFractionParameter(std::string name) {
  _fractionParameter = std::move(name);
  // Resolved once here, so BuildBulbs can read each material by id; -1 makes it return no bulbs.
  _fractionId = _fractionParameter.empty() ? -1 : Material::PropertyToID(_fractionParameter);
}

Spline* TrackMesh::spline() const {
  return GetComponent<Spline>();
}
MeshRenderer* TrackMesh::meshRenderer() const {
  return GetComponent<MeshRenderer>();
}

bool TrackMesh::closed() const {
  const Spline* s = spline();
  return s && s->closed();
}

void TrackMesh::BuildSamples(std::vector<Vector3>& out) const {
  out.clear();
  const Spline* s = spline();
  if (!s) return;
  const int count = std::clamp(samples, kMinSamples, kMaxSamples);
  // Five samples give fractions 0, 0.25, 0.5, 0.75 and 1 when open, but 0, 0.2, 0.4, 0.6 and 0.8
  // when closed. The minimum of two keeps count - 1 from being zero.
  const bool loop = s->closed();
  // Open: count points including both ends. Closed: count points around, the end equal to the start.
  const double step = 1.0 / (loop ? count : count - 1);
  for (int i = 0; i < count; ++i) out.push_back(s->EvaluatePosition(i * step));
}

void TrackMesh::BuildBulbs(std::vector<TrackBulb>& out) const {
  out.clear();
  const Spline* s = spline();
  const MeshRenderer* renderer = meshRenderer();
  if (!s || !renderer || _fractionId < 0) return;
  const MaterialList& list = renderer->materials();
  const int slider = _fractionId;
  // A width of 0.5 and a bulbScale of 1.5 give a diameter of 0.75, so a radius of 0.375.
  const float radius = width * bulbScale * 0.5f;
  // Starts at 1 because entry 0 belongs to the tube. Skipped entries leave gaps in materialIndex,
  // which stays the index in the renderer's list.
  for (size_t i = 1; i < list.size(); ++i) {
    const Material* material = list[i].get();
    if (!material || !material->IsAlive()) continue;
    const double fraction = material->GetFloat(slider);
    // Written as a negated range test so that NaN is rejected too.
    if (!(fraction >= 0.0 && fraction <= 1.0)) continue;
    out.push_back(TrackBulb{i, fraction, s->EvaluatePosition(fraction), material->color(), radius});
  }
}

Color TrackMesh::TubeColor() const {
  const MeshRenderer* renderer = meshRenderer();
  if (!renderer) return Color::White();
  // The configured resting material colours the tube for good: when the oldest food leaves, its
  // bulb becomes entry 0 of the live list, and the tube must not take on the food's colour.
  const auto& configured = renderer->sharedMaterials();
  if (!configured.empty() && configured.front()) return configured.front()->color();
  return renderer->BaseColor();
}

void TrackMesh::BuildMarkers(std::vector<Vector3>& out) const {
  out.clear();
  const Spline* s = spline();
  if (!s) return;
  for (float m : markers)
    if (m >= 0 && m <= 1) out.push_back(s->EvaluatePosition(m));
}

void TrackMesh::BuildGates(std::vector<TrackGate>& out) const {
  out.clear();
  const Spline* s = spline();
  if (!s) return;
  for (float m : markers) {
    if (!(m >= 0 && m <= 1)) continue;
    const Vector3 tangent = s->EvaluateTangent(m);
    // Only the x-y part of the tangent counts, so it is normalised again: (0.6, 0, 0.8) has length
    // 0.6 here and gives across = (0, 1, 0).
    const float length = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
    // A spline that stands still there has no direction: the gate spans it horizontally.
    const Vector3 across =
        length > 1e-6f ? Vector3{-tangent.y / length, tangent.x / length, 0} : Vector3{1, 0, 0};
    out.push_back({s->EvaluatePosition(m), across});
  }
}

TubeShade TrackMesh::Shade() const {
  const Color c = TubeColor();
  // A factor that is not finite falls back to no shading at all: 1 keeps the rim at the tube's
  // colour, and 0 below adds no highlight.
  const float k = std::isfinite(edgeShade) ? std::max(edgeShade, 0.0f) : 1.0f;
  const float h = std::isfinite(highlightMix) ? std::clamp(highlightMix, 0.0f, 1.0f) : 0.0f;
  // Rim, body and highlight, with alpha unchanged. A channel of 0.4 with the default settings
  // becomes 0.4 * 0.55 = 0.22 at the rim and 0.4 + 0.6 * 0.45 = 0.67 in the middle.
  return {{c.r * k, c.g * k, c.b * k, c.a},
          c,
          {c.r + (1 - c.r) * h, c.g + (1 - c.g) * h, c.b + (1 - c.b) * h, c.a}};
}

// fractionParameter is stored through its setter, as writing the name alone would leave
// _fractionId unresolved.
void TrackMesh::DescribeFields(Fields<TrackMesh>& f) {
  f.Add("width", &TrackMesh::width)
      .Add("bulbScale", &TrackMesh::bulbScale)
      .Add("samples", &TrackMesh::samples)
      .Add("markers", &TrackMesh::markers)
      .Add("markerColor", &TrackMesh::markerColor)
      .Add("gateLength", &TrackMesh::gateLength)
      .Add("gateWidth", &TrackMesh::gateWidth)
      .Add("edgeShade", &TrackMesh::edgeShade)
      .Add("highlightMix", &TrackMesh::highlightMix)
      .Add("bulbShade", &TrackMesh::bulbShade)
      .Add("bulbHighlight", &TrackMesh::bulbHighlight)
      .Property<std::string>(
          "fractionParameter", [](const TrackMesh& t) { return t.FractionParameter(); },
          [](TrackMesh& t, std::string name) { t.SetFractionParameter(std::move(name)); });
}

}  // namespace engine
