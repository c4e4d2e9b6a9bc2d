#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/quests/BaseQuest.h"

namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Buildings {
class UnlockBuildingFlow;
}
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}
namespace Tarnvale::Gameplay::Tutorial {
class ITutorialScreenPresenter;
}

namespace Tarnvale::Gameplay::Quests {

class QuestsService;

/// Counts, inside an expedition only, each first completion of an expedition of the current
/// entry. Drawn only while the chosen group's expedition building stands unlocked; its go button
/// points at that building. A level whose expedition data has no group never draws it.
class ExpeditionsQuest : public BaseQuest {
public:
    ExpeditionsQuest() = default;
    ExpeditionsQuest(const ExpeditionsQuest& other) : BaseQuest(other) {}

    void Construct(std::shared_ptr<Expeditions::ExpeditionsService> expeditionsService,
                   std::shared_ptr<QuestsService> questsService, std::shared_ptr<World::WorldObjectsService> world,
                   std::shared_ptr<Tutorial::ITutorialScreenPresenter> tutorialScreenPresenter);

    void OnClickGo() override;
    bool CanPerform() override { return GetExpeditionBuilding() != nullptr; }
    /// The unlocked expedition building of the first group with an expedition left to complete
    /// (the first group when all are done); null when it is missing or still locked.
    Buildings::UnlockBuildingFlow* GetExpeditionBuilding() const;

    static const Engine::FieldList<ExpeditionsQuest>& Fields();

protected:
    void OnResolve(Engine::IResolver& resolver) override;
    void OnRun(const QuestId& id) override;
    void OnClear() override;

private:
    std::shared_ptr<QuestsService> _questsService;
    std::shared_ptr<Expeditions::ExpeditionsService> _expeditionsService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Tutorial::ITutorialScreenPresenter> _tutorialScreenPresenter;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Quests
