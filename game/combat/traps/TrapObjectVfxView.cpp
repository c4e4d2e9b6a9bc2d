/*
 * Shows a timed trap's windows by switching on the effect object at the attacked point's index and
 * switching it off afterwards. It keeps the base CheckPoints, which reports nothing, so a short
 * list or an empty slot doesn't idle the trap.
 */
#include "game/combat/traps/TrapObjectVfxView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/traps/TrapObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<TrapObjectVfxView>& TrapObjectVfxView::Fields() {
    static const Engine::FieldList<TrapObjectVfxView> fields =
        Engine::FieldList<TrapObjectVfxView>("TrapObjectVfxView")
            .Field("_vfxToActiveList", &TrapObjectVfxView::_vfxToActiveList)
            .Field("_scaleMultiplier", &TrapObjectVfxView::_scaleMultiplier);
    return fields;
}

void TrapObjectVfxView::OnInit() {
    auto* trap = dynamic_cast<TrapObjectFlow*>(GetFlow());
    // A VisualRadius of 0.5 with a multiplier of 2 gives scale 1; under another kind of flow the
    // radius counts as 1. Computed at init only, so later radius changes don't show until the next
    // init.
    const float scale = (trap ? trap->VisualRadius() : 1.0f) * _scaleMultiplier;
    for (auto* effect : _vfxToActiveList) {
        if (!effect)
            continue;
        effect->SetActive(false);
        effect->GetTransform()->SetLocalScale(glm::vec3(scale));
    }
}

void TrapObjectVfxView::OnAttack(int indexTarget) { SetEffectActive(indexTarget, true); }

void TrapObjectVfxView::OnStopAttack(int indexTarget) { SetEffectActive(indexTarget, false); }

void TrapObjectVfxView::SetEffectActive(int indexTarget, bool active) {
    if (indexTarget >= 0 && size_t(indexTarget) < _vfxToActiveList.size() && _vfxToActiveList[size_t(indexTarget)])
        _vfxToActiveList[size_t(indexTarget)]->SetActive(active);
}

} // namespace Tarnvale::Gameplay::Combat
