#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Persistence {
class SurvivorPersistentComponent;
}

namespace Tarnvale::Gameplay::Combat {

class SurvivorAnimations;
class SurvivorSkinsPool;

/// A spot on another world object (a building, as a rule) where a rescued survivor stays: its skin
/// shows there, idle, and the objects that belong with it are switched on. A survivor rescued in
/// an earlier run shows from init; otherwise the place waits for the survivor to come into the
/// level and to reach its exit point, and until then keeps its objects hidden.
class SurvivorBuildingPlace : public World::WorldObjectComponentBase {
public:
    SurvivorBuildingPlace() = default;
    /// The authored fields; nothing placed.
    SurvivorBuildingPlace(const SurvivorBuildingPlace& other);
    ~SurvivorBuildingPlace() override;

    /// Shows the survivor's skin at the place (once) and switches the objects on. Throws the pool's
    /// errors and "SkinView is not found".
    void PlaceSurvivor();
    Engine::GameObject* Skin() const { return _skin; }
    /// The wait for the survivor runs.
    bool IsWaiting() const { return _cts != nullptr; }

    /// Authoring, for places built by code.
    void SetParts(std::shared_ptr<World::WorldObjectId> survivorId, SurvivorAnimations* animations, Engine::Transform* place,
                  std::vector<Engine::GameObject*> hideObjects) {
        _survivorId = std::move(survivorId);
        _animations = animations;
        _place = place;
        _hideObjects = std::move(hideObjects);
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<SurvivorBuildingPlace>& Fields();

protected:
    /// Throws InvalidOperationException without a survivor id.
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    bool IsSurvivorUnlocked() const;

    std::shared_ptr<World::WorldObjectId> _survivorId;
    SurvivorAnimations* _animations = nullptr;
    Engine::Transform* _place = nullptr;
    std::vector<Engine::GameObject*> _hideObjects;

    SurvivorSkinsPool* _skinsPool = nullptr;
    Engine::GameObject* _skin = nullptr;
    World::WorldObjectFlow* _flow = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Persistence::SurvivorPersistentComponent> _survivorPersistence;
};

} // namespace Tarnvale::Gameplay::Combat
