/*
 * Keeps two material lists: the configured assets and the instances made from them. The instances
 * are built on first read and kept until a new shared material discards them. Handing in a ready
 * list replaces the instances and leaves the configuration as it was.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

const MaterialList& MeshRenderer::materials() const {
  if (!_instancesBuilt) BuildInstances();
  return _materials;
}

void MeshRenderer::SetMaterials(MaterialList list) {
  _materials = std::move(list);
  // Counts as built even when the list is empty, so the next materials() call returns it instead
  // of building over it.
  _instancesBuilt = true;
}

Ref<Material> MeshRenderer::sharedMaterial() const {
  return _sharedMaterials.empty() ? Ref<Material>() : _sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(Ref<Material> material) {
  _sharedMaterials.clear();
  if (material.WasSet()) _sharedMaterials.push_back(std::move(material));
  _instancesBuilt = false;
  // A reference obtained earlier from materials() is to this same vector, so its holder sees it
  // emptied here.
  _materials.clear();
}

Color MeshRenderer::BaseColor() const {
  const MaterialList& list = materials();
  if (!list.empty() && list.front() && list.front()->IsAlive()) return list.front()->color();
  return _color;
}

void MeshRenderer::BuildInstances() const {
  _materials.clear();
  _materials.reserve(_sharedMaterials.size());
  for (const Ref<Material>& shared : _sharedMaterials)
    _materials.push_back(shared ? Material::Instantiate(*shared) : nullptr);
  _instancesBuilt = true;
}

void MeshRenderer::DescribeFields(Fields<MeshRenderer>& f) {
  f.Add("materials", &MeshRenderer::_sharedMaterials)
      .Add("color", &MeshRenderer::_color)
      .Add("sortingOrder", &MeshRenderer::_sortingOrder);
}

}  // namespace engine
