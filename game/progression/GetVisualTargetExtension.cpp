/*
 * Finds the visual for a target transform by trying sources in a fixed order and returning the
 * first hit. The target's own object is asked first, then the world object flow found through its
 * parents.
 */
#include "game/progression/GetVisualTargetExtension.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/craft/CraftBuildingViewBase.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/buildings/upgrade/UpgradeBuildingView.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

Interaction::WorldObjectComponentVisual* GetVisualTargetExtension::GetVisualTarget(const Engine::Transform& target) {
    Engine::GameObject* object = target.GetGameObject();
    // An attack target whose View is null does not end the search; it falls through to the flow.
    if (auto* attackTarget = object->GetComponent<Combat::WeaponAttackTarget>())
        if (Interaction::WorldObjectComponentVisual* view = attackTarget->View())
            return view;
    auto* flow = object->GetComponentInParent<World::WorldObjectFlow>(true);
    if (!flow)
        return nullptr;
    // Each TryGet picks its component by the type of the variable passed in.
    Buildings::UnlockBuildingViewBase* unlock = nullptr;
    Combat::WeaponAttackTargetView* attack = nullptr;
    Buildings::CraftBuildingViewBase* craft = nullptr;
    Buildings::UpgradeBuildingView* upgrade = nullptr;
    // The order decides when a flow has several views: one with both unlock and craft views yields
    // the unlock view.
    if (flow->TryGet(unlock))
        return unlock;
    if (flow->TryGet(attack))
        return attack;
    if (flow->TryGet(craft))
        return craft;
    if (flow->TryGet(upgrade))
        return upgrade;
    return nullptr;
}

} // namespace Tarnvale::Gameplay::Tutorial
