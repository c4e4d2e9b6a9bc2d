#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/traps/TrapObjectViewBase.h"

namespace Engine {
class GameObject;
}

namespace Tarnvale::Gameplay::Combat {

/// Shows a timed trap's points by effect objects, one per point, active during its window and
/// scaled to the trap's VisualRadius × `_scaleMultiplier`. A point without an effect shows nothing.
class TrapObjectVfxView : public TrapObjectViewBase {
public:
    void OnAttack(int indexTarget) override;
    void OnStopAttack(int indexTarget) override;

    /// Authoring, for objects built by code.
    std::vector<Engine::GameObject*>& Effects() { return _vfxToActiveList; }
    void SetScaleMultiplier(float value) { _scaleMultiplier = value; }

    static const Engine::FieldList<TrapObjectVfxView>& Fields();

protected:
    void OnInit() override;

private:
    void SetEffectActive(int indexTarget, bool active);

    std::vector<Engine::GameObject*> _vfxToActiveList;
    float _scaleMultiplier = 1.0f;
};

} // namespace Tarnvale::Gameplay::Combat
