#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Combat {

class SurvivorFlow;

/// What a survivor waits for before the player can rescue it. `Collect` behaves as `None`.
enum class SurvivorUnlockType : int { None = 0, Enemy = 1, Collect = 2 };

/// A survivor's unlock condition. `Enemy` counts the expedition's enemies: the died counts saved
/// by the level's enemy spawners at init, then one more for each despawn while some remain.
class SurvivorUnlock : public World::WorldObjectComponentBase {
public:
    SurvivorUnlock() = default;
    /// The authored type; no count.
    SurvivorUnlock(const SurvivorUnlock& other) : WorldObjectComponentBase(other), _type(other._type) {}

    /// 0 outside expeditions; otherwise the quest's enemies less those counted, which may go
    /// below 0.
    int GetRemainingEnemies() const;
    /// `None` and `Collect`: true; `Enemy`: no enemies remain. Throws ArgumentOutOfRangeException
    /// for any other type.
    bool ReadyToUnlock() const;
    int DeadEnemies() const { return _deadEnemies; }
    SurvivorUnlockType Type() const { return _type; }

    /// Authoring, for survivors built by code.
    void SetType(SurvivorUnlockType type) { _type = type; }

    static const Engine::FieldList<SurvivorUnlock>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    SurvivorUnlockType _type = SurvivorUnlockType::None;
    std::shared_ptr<World::WorldObjectsService> _world;
    SurvivorFlow* _flow = nullptr;
    int _deadEnemies = 0;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Combat
