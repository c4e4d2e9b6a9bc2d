#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
class ConsumablesData;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}
namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Utils::Tutorial {

class TutorialFlow;

/// On the runner of a base level: when the step that starts asks for a resource no pickup of the
/// level gives, it publishes the expedition building that leads to it, and null when a step ends,
/// so the HUD marks that expedition's button. Silent in an expedition, before the first completed
/// expedition, and in a level without expedition groups. Subscribed between run and clear.
class TutorialNotificationComponent final : public World::WorldObjectComponentBase, public Gameplay::Hud::IHudTutorialNotification {
public:
    TutorialNotificationComponent() = default;
    TutorialNotificationComponent(const TutorialNotificationComponent& other) : WorldObjectComponentBase(other) {}
    ~TutorialNotificationComponent() override;

    /// True while no expedition of the first group has been completed; read once at init.
    bool FirstNotification() const override { return _firstNotification; }
    /// The building to mark, or null to clear the mark.
    Engine::Observable<std::shared_ptr<World::WorldObjectId>> OnTutorialStepPickupExpeditionsEventAsObservable() const override {
        return _onTutorialStepPickupExpeditionsEvent.AsObservable();
    }
    /// Publishes `expeditionsBuildingId` when no pickup of the level rewards the consumable of `id`.
    void TryExpeditionPickupableEvent(const Consumables::ConsumablePersistenceId& id, const World::WorldObjectId& expeditionsBuildingId);

    static const Engine::FieldList<TutorialNotificationComponent>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    void OnStepStart();
    void DisposeSubscriptions();

    TutorialFlow* _tutorialFlow = nullptr;
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditionsService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    Engine::Subject<std::shared_ptr<World::WorldObjectId>> _onTutorialStepPickupExpeditionsEvent;
    bool _firstNotification = false;
    /// A base level without expedition groups has nothing to mark.
    bool _hasGroup = false;
};

} // namespace Tarnvale::Utils::Tutorial
