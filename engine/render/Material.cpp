#include "engine/render/Material.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/RenderCodecs.h"

namespace Engine {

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
