#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Combat {

class WeaponFlow;

/// The weapon's visual: it sits in its owner's hand and shows one skin per level, the last one
/// (with an error in the log) when the level outruns the skins.
class WeaponView : public World::WorldObjectComponentBase {
public:
    WeaponView() = default;
    WeaponView(const WeaponView& other);

    /// Parents the view under `slot` (its first parent when null) with a reset local transform.
    void SetSlot(Engine::Transform* slot);
    void UpdateSkin(int upgradeLevel);

    /// Authoring, for objects built by code.
    std::vector<Engine::Transform*>& Skins() { return _skins; }

    static const Engine::FieldList<WeaponView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    std::vector<Engine::Transform*> _skins;
    Engine::Transform* _initialParent = nullptr;
    WeaponFlow* _flow = nullptr;
    Engine::DisposablePtr _subscription;
};

} // namespace Tarnvale::Gameplay::Combat
