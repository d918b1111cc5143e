#pragma once
// Draws its object's mesh with an ordered list of materials.
//
// The configured materials ("materials": asset references) are never changed: on the first read of
// materials() each becomes an instance of its own, and from then on the renderer draws the instance
// list. The list is read and replaced as a whole; entries are shared pointers, so an instance lives
// while any list holds it. The renderer keeps the entries it is given as they are: distinct instances
// stay distinct, and a pointer given twice is one material drawn twice.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"

namespace engine {

using MaterialList = std::vector<std::shared_ptr<Material>>;

class MeshRenderer final : public Behaviour {
 public:
  // The instances drawn, entry 0 first. A configured material that is missing gives a null entry,
  // so indices still match the configuration.
  [[nodiscard]] const MaterialList& materials() const;
  void SetMaterials(MaterialList list);

  // The first configured material (an asset), or empty. Setting it replaces the configuration with
  // this one material; the instance list is rebuilt from it on its next read.
  [[nodiscard]] Ref<Material> sharedMaterial() const;
  void SetSharedMaterial(Ref<Material> material);
  [[nodiscard]] const std::vector<Ref<Material>>& sharedMaterials() const { return _sharedMaterials; }

  // Drawn when entry 0 is missing (no material, or a null or destroyed one).
  [[nodiscard]] Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // The colour the mesh is drawn in: entry 0's colour, or the fallback colour.
  [[nodiscard]] Color BaseColor() const;

  // Lower orders are drawn first (further back); equal orders keep scene order.
  [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  static void DescribeFields(Fields<MeshRenderer>& f);

 private:
  void BuildInstances() const;

  std::vector<Ref<Material>> _sharedMaterials;
  Color _color = Color::White();
  int _sortingOrder = 0;
  // Run-time state, built lazily from the configuration (which a copy of the object starts from).
  mutable MaterialList _materials;
  mutable bool _instancesBuilt = false;
};

}  // namespace engine
