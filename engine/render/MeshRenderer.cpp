/*
 * Keeps what one shape needs to be drawn: its kind, its materials, its own colours and its blend
 * weights. Enabling puts the renderer in a shared list that ActiveRenderers hands out. The colour
 * getters go through DrawnMaterial, so they follow either the shared material or the private
 * instance. The _instanceStale flag decides between the two: swapping the shared material sets it,
 * and GetMaterial refreshes the instance and clears it.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::pair<PrimitiveType, const char*> Names[] = {
        {PrimitiveType::Box, "Box"},           {PrimitiveType::Sphere, "Sphere"}, {PrimitiveType::Capsule, "Capsule"},
        {PrimitiveType::Cylinder, "Cylinder"}, {PrimitiveType::Cone, "Cone"},     {PrimitiveType::Plane, "Plane"},
    };
};
template <>
struct Codec<PrimitiveType> : NamedEnumCodec<PrimitiveType> {};

namespace {
// Built on first use and shared by all renderers. It hands out plain pointers, so a renderer must
// leave it before it is destroyed.
ActiveList<MeshRenderer>& Renderers() {
    static ActiveList<MeshRenderer> list;
    return list;
}
} // namespace

float MeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < kBlendShapeCount ? _blendShapeWeights[size_t(index)] : 0.0f;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index >= 0 && index < kBlendShapeCount)
        _blendShapeWeights[size_t(index)] = std::clamp(weight, 0.0f, 100.0f);
}

// Scales y about the shape's base by moving the base to 0, scaling, and moving it back. A box at
// weight 50 has height 0.5 and base -0.5: its top goes from 0.5 to 1, to 0.5, to 0, while its
// bottom stays at -0.5. Only the weight at index 1 takes part.
glm::mat4 MeshRenderer::BlendShapeMatrix() const {
    const float flatten = _blendShapeWeights[1] / 100.0f;
    if (flatten <= 0)
        return glm::mat4(1.0f);
    // A flat shape would lose its normals; keep a sliver of it.
    const float height = std::max(1.0f - flatten, 0.01f);
    // These values must match the lowest y that PrimitiveMesh::LocalBounds gives for each shape,
    // or the flattened shape would drift off its base.
    float base = -0.5f;
    if (_shape == PrimitiveType::Capsule || _shape == PrimitiveType::Cylinder)
        base = -1.0f;
    else if (_shape == PrimitiveType::Cone || _shape == PrimitiveType::Plane)
        base = 0.0f;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0, base, 0));
    m = glm::scale(m, glm::vec3(1, height, 1));
    return glm::translate(m, glm::vec3(0, -base, 0));
}

const FieldList<MeshRenderer>& MeshRenderer::Fields() {
    static const FieldList<MeshRenderer> fields = FieldList<MeshRenderer>("MeshRenderer")
        .Field("_shape", &MeshRenderer::_shape)
        .Field("_material", &MeshRenderer::_material)
        .Field("_additionalMaterials", &MeshRenderer::_additionalMaterials)
        .Field("_color", &MeshRenderer::_color)
        .Field("_emission", &MeshRenderer::_emission);
    return fields;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::SharedMaterials() const {
    std::vector<std::shared_ptr<Material>> list;
    list.reserve(_additionalMaterials.size() + 1);
    list.push_back(_material);
    list.insert(list.end(), _additionalMaterials.begin(), _additionalMaterials.end());
    return list;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    if (materials.empty()) {
        _material = nullptr;
        // Without this, DrawnMaterial would go on returning the instance with the look of the old
        // material.
        _instanceStale = true;
        _additionalMaterials.clear();
        return;
    }
    _material = std::move(materials.front());
    _instanceStale = true;
    // Entry 0 has already been moved into _material, so the copy starts at 1. A list of one entry
    // leaves the further slots empty.
    _additionalMaterials.assign(std::make_move_iterator(materials.begin() + 1), std::make_move_iterator(materials.end()));
}

MeshRenderer::~MeshRenderer() { Renderers().Remove(this); }
void MeshRenderer::OnEnable() { Renderers().Add(this); }
void MeshRenderer::OnDisable() { Renderers().Remove(this); }

// _instance stays null and _instanceStale true, so the copy draws the shared material until its
// own GetMaterial call. It is not listed until OnEnable runs for it.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), _shape(other._shape), _material(other._material),
      _additionalMaterials(other._additionalMaterials), _color(other._color), _emission(other._emission),
      _blendShapeWeights(other._blendShapeWeights) {}

// The instance is created once and overwritten in place afterwards, so a reference from an earlier
// call still points at it. A refresh replaces all colours and floats, including those set through
// that reference before the swap.
Material& MeshRenderer::GetMaterial() {
    if (!_instance) {
        _instance = std::make_shared<Material>();
        _instanceStale = true;
    }
    if (_instanceStale) {
        if (_material)
            _instance->CopyLookFrom(*_material);
        else
            _instance->CopyLookFrom(Material());
        _instanceStale = false;
    }
    return *_instance;
}

Color MeshRenderer::DrawColor() const {
    const Material* material = DrawnMaterial();
    return material ? material->GetColor() * _color : _color;
}

Color MeshRenderer::DrawEmission() const {
    const Material* material = DrawnMaterial();
    if (!material)
        return _emission;
    const Color& m = material->EmissionColor();
    // The sum is not clamped, so channels can pass 1: 0.7 plus 0.6 gives 1.3. Alpha is fixed at 1
    // here, while the path without a material keeps the alpha of _emission.
    return {m.r + _emission.r, m.g + _emission.g, m.b + _emission.b, 1.0f};
}

// Transforms all eight corners because a rotation can make any of them the outermost. Blend
// weights do not enter, so a flattened shape keeps its full box.
void MeshRenderer::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 localMin, localMax;
    PrimitiveMesh::LocalBounds(_shape, localMin, localMax);
    const glm::mat4 toWorld = GetTransform()->LocalToWorldMatrix();
    // Starts inside out so that the first corner replaces both values. lowest() is needed because
    // min() is the smallest positive float.
    min = glm::vec3(std::numeric_limits<float>::max());
    max = glm::vec3(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks a side on one axis: corner 5 is binary 101, so max x, min
        // y, max z.
        const glm::vec3 local{corner & 1 ? localMax.x : localMin.x, corner & 2 ? localMax.y : localMin.y,
                              corner & 4 ? localMax.z : localMin.z};
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        min = glm::min(min, world);
        max = glm::max(max, world);
    }
}

const std::vector<MeshRenderer*>& MeshRenderer::ActiveRenderers() { return Renderers().Items(); }

} // namespace Engine
