/*
 * Builds the field list for the references a skin carries. The component's header only
 * forward-declares the types it points to, so their full headers are included here, where the list
 * is made.
 */
#include "game/combat/creatures/EnemySkinView.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/interaction/animation/AnimatorProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<EnemySkinView>& EnemySkinView::Fields() {
    // Made on the first call; later calls return the same list.
    static const Engine::FieldList<EnemySkinView> fields = Engine::FieldList<EnemySkinView>("EnemySkinView")
                                                               .Field("_animatorProvider", &EnemySkinView::_animatorProvider)
                                                               .Field("_weaponSlots", &EnemySkinView::_weaponSlots)
                                                               .Field("_collider", &EnemySkinView::_collider);
    return fields;
}

} // namespace Tarnvale::Gameplay::Combat
