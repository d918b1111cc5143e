#pragma once

namespace engine {
// Registers the rendering model's classes with the serializer (and the engine's own classes they
// build on): Material, MeshRenderer, Spline, TrackMesh, FloatingNumber, FloatingNumberLayer,
// LegacyAnimation, Camera. Idempotent.
void RegisterRenderTypes();
}  // namespace engine
