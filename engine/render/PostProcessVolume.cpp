/*
 * Holds the settings of one screen effect and keeps track of which volumes are enabled. OnEnable
 * and OnDisable maintain a shared list, which ActiveVolumes exposes to whoever blends the effects.
 * The list is not sorted by priority here.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderCodecs.h"

namespace Engine {

namespace {
ActiveList<PostProcessVolume>& Volumes() {
    static ActiveList<PostProcessVolume> list;
    return list;
}
} // namespace

const FieldList<PostProcessVolume>& PostProcessVolume::Fields() {
    static const FieldList<PostProcessVolume> fields = FieldList<PostProcessVolume>("PostProcessVolume")
        .Field("_weight", &PostProcessVolume::_weight)
        .Field("_isGlobal", &PostProcessVolume::_isGlobal)
        .Field("_priority", &PostProcessVolume::_priority)
        .Field("_colorFilter", &PostProcessVolume::_colorFilter)
        .Field("_vignette", &PostProcessVolume::_vignette);
    return fields;
}

// The list hands out plain pointers, so a destroyed volume must not stay in it.
PostProcessVolume::~PostProcessVolume() { Volumes().Remove(this); }
void PostProcessVolume::OnEnable() { Volumes().Add(this); }
void PostProcessVolume::OnDisable() { Volumes().Remove(this); }
// Out-of-range input is limited, not rejected: 1.5 is stored as 1 and -0.2 as 0.
void PostProcessVolume::SetWeight(float weight) { _weight = std::clamp(weight, 0.0f, 1.0f); }

const std::vector<PostProcessVolume*>& PostProcessVolume::ActiveVolumes() { return Volumes().Items(); }

} // namespace Engine
