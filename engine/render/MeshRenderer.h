#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

/// Draws one simple shape at its object's transform. The drawn colour is the material's colour
/// (white without a material) times this renderer's own colour; emission adds the same way. The
/// component's enabled flag shows and hides it; enabled renderers on active objects are listed in
/// enable order for the renderer.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    /// A copy shares the material, not the instance.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    PrimitiveType Shape() const { return _shape; }
    void SetShape(PrimitiveType shape) { _shape = shape; }
    /// The shared material; may be null.
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    /// Swaps the shared material; the renderer's own instance, if any, takes its look on the next
    /// GetMaterial (until then the renderer draws the new shared material).
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        _material = std::move(material);
        _instanceStale = true;
    }
    /// This renderer's own copy of the shared material (a white one without a shared material),
    /// made on first use and drawn instead of the shared one; changing it touches no other
    /// renderer. After the first call a swap of the shared material and this call allocate nothing.
    Material& GetMaterial();
    /// What is drawn: the own instance when it is current, else the shared material; may be null.
    const Material* DrawnMaterial() const { return _instance && !_instanceStale ? _instance.get() : _material.get(); }
    /// The material list, read and written as a whole: slot 0 is the shared material (the base
    /// look), slots 1 and on are drawn as accents over the shape. A renderer has at least slot 0.
    std::vector<std::shared_ptr<Material>> SharedMaterials() const;
    /// Slot 0 from the list's first entry (none for an empty list), the further slots from the rest.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// 1 + the further slots.
    int MaterialCount() const { return 1 + static_cast<int>(_additionalMaterials.size()); }
    /// Slots 1 and on, for the renderer's per-frame read (no copy).
    const std::vector<std::shared_ptr<Material>>& AdditionalMaterials() const { return _additionalMaterials; }
    /// This renderer's own colour, multiplied with the material's.
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const Color& Emission() const { return _emission; }
    void SetEmission(const Color& color) { _emission = color; }

    /// The colour to light: material colour x own colour.
    Color DrawColor() const;
    /// The emission to add: material emission + own emission.
    Color DrawEmission() const;
    /// Every shape carries two blend shapes; shape 1 flattens it toward its base (its lowest local y).
    static constexpr int kBlendShapeCount = 2;
    /// Weight 0…100 of blend shape `index`; 0 for an index outside the shapes.
    float GetBlendShapeWeight(int index) const;
    /// Clamps to 0…100; an index outside the shapes is ignored.
    void SetBlendShapeWeight(int index, float weight);
    /// The local deformation the blend shapes give the drawn shape: shape 1 at 100 flattens it to
    /// its base; applied before the transform's matrix.
    glm::mat4 BlendShapeMatrix() const;

    /// The world-space box around the shape (its local bounds through the transform).
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;

    /// The enabled renderers on active objects.
    static const std::vector<MeshRenderer*>& ActiveRenderers();

    static const FieldList<MeshRenderer>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveType _shape = PrimitiveType::Box;
    std::shared_ptr<Material> _material;
    std::shared_ptr<Material> _instance;
    bool _instanceStale = true;
    std::vector<std::shared_ptr<Material>> _additionalMaterials;
    Color _color = Color::White();
    Color _emission = Color::Black();
    std::array<float, kBlendShapeCount> _blendShapeWeights{};
};

} // namespace Engine
