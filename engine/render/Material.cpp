/*
 * Stores a surface's look as five colours plus a short list of float properties keyed by integer
 * id. Callers turn a name into an id once with PropertyToId and pass that id to SetFloat, GetFloat
 * and HasFloat, which search the list from the front. Fields describes the colours for reflection;
 * the floats stay out of it.
 */
#include "engine/render/Material.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/RenderCodecs.h"

#include <string>
#include <unordered_map>

namespace Engine {

int Material::PropertyToId(std::string_view name) {
    // Local to the function, so the map is ready when the initialiser of SizeId calls in before
    // main.
    static std::unordered_map<std::string, int> ids;
    // The size is read before the insert, so the first name gets 1 and the second 2. A known name
    // keeps its entry and the new value is ignored.
    const auto [it, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
    return it->second;
}

const int Material::SizeId = Material::PropertyToId("_Size");

void Material::SetFloat(int id, float value) {
    for (auto& [key, stored] : _floats)
        if (key == id) {
            stored = value;
            return;
        }
    _floats.emplace_back(id, value);
}

float Material::GetFloat(int id, float fallback) const {
    for (const auto& [key, stored] : _floats)
        if (key == id)
            return stored;
    return fallback;
}

bool Material::HasFloat(int id) const {
    for (const auto& entry : _floats)
        if (entry.first == id)
            return true;
    return false;
}

void Material::CopyLookFrom(const Material& other) {
    if (&other == this)
        return;
    _color = other._color;
    _emissionColor = other._emissionColor;
    _skyTopColor = other._skyTopColor;
    _skyHorizonColor = other._skyHorizonColor;
    _groundColor = other._groundColor;
    _floats = other._floats;
}

const FieldList<Material>& Material::Fields() {
    static const FieldList<Material> fields = FieldList<Material>("Material")
        .Field("_color", &Material::_color)
        .Field("_emissionColor", &Material::_emissionColor)
        .Field("_skyTopColor", &Material::_skyTopColor)
        .Field("_skyHorizonColor", &Material::_skyHorizonColor)
        .Field("_groundColor", &Material::_groundColor);
    return fields;
}

} // namespace Engine
