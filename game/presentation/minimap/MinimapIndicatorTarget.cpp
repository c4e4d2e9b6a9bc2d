/*
 * Dresses a minimap marker for the object it stands over. UpdateIndicator sets the authored icon
 * and then calls a virtual hook; the player's override limits the marker's billboard axes and
 * writes its heading.
 */
#include "game/presentation/minimap/MinimapIndicatorTarget.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/presentation/minimap/MinimapIndicator.h"

namespace Tarnvale::Gameplay::Minimap {

const Engine::FieldList<MinimapIndicatorTarget>& MinimapIndicatorTarget::Fields() {
    static const Engine::FieldList<MinimapIndicatorTarget> fields =
        Engine::FieldList<MinimapIndicatorTarget>("MinimapIndicatorTarget")
            .Field("_minimapIndicatorId", &MinimapIndicatorTarget::_minimapIndicatorId)
            .Field("_icon", &MinimapIndicatorTarget::_icon);
    return fields;
}

void MinimapIndicatorTarget::UpdateIndicator(MinimapIndicator& indicator) {
    // An empty icon name keeps the sprite the marker already has.
    if (!_icon.empty())
        indicator.SetIcon(_icon);
    OnUpdateIndicator(indicator);
}

const Engine::FieldList<PlayerMinimapIndicatorTarget>& PlayerMinimapIndicatorTarget::Fields() {
    static const Engine::FieldList<PlayerMinimapIndicatorTarget> fields =
        Engine::FieldList<PlayerMinimapIndicatorTarget>("PlayerMinimapIndicatorTarget").Base(MinimapIndicatorTarget::Fields());
    return fields;
}

void PlayerMinimapIndicatorTarget::OnUpdateIndicator(MinimapIndicator& indicator) {
    // The marker lies flat under the map camera (its X and Z follow it); its yaw is the player's.
    indicator.SetAxis(static_cast<Ui::BillboardAxis>(5));
    const glm::vec3 forward = GetTransform()->Forward();
    // Yaw is measured from +Z towards +X: forward (0, 0, 1) gives 0 degrees and (1, 0, 0) gives
    // 90. The height part of forward is ignored.
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    // Read after SetAxis, which refreshes the billboard's rotation, so the current X and Z angles
    // are kept and only the yaw is replaced.
    const glm::vec3 euler = indicator.GetTransform()->EulerAngles();
    indicator.GetTransform()->SetEulerAngles({euler.x, yaw, euler.z});
}

} // namespace Tarnvale::Gameplay::Minimap
