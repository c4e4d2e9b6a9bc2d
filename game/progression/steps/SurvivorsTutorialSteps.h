#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectIdAsset;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Tutorial {

/// Leads the player to each listed survivor not rescued yet, in list order, until all are.
class SurvivorsTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetSurvivors(std::vector<std::shared_ptr<World::WorldObjectIdAsset>> ids) { _survivorIds = std::move(ids); }
    TutorialInfo& Info() { return _info; }
    const std::vector<std::shared_ptr<World::WorldObjectIdAsset>>& SurvivorIds() const { return _survivorIds; }

    static const Engine::FieldList<SurvivorsTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> RescueSurvivorAsync(Engine::CancellationToken ct);

    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> _survivorIds;
    TutorialInfo _info;
};

/// While one survivor is not rescued, points at the expedition car and holds until the level is
/// left; ends at once when the survivor was rescued before.
class SurvivorsInExpeditionTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetExpeditionCar(std::shared_ptr<World::WorldObjectIdAsset> id) { _expeditionCarId = std::move(id); }
    void SetSurvivor(std::shared_ptr<World::WorldObjectIdAsset> id) { _survivorId = std::move(id); }
    TutorialInfo& Info() { return _info; }
    /// The authored ids; null when unset.
    const World::WorldObjectId* ExpeditionCarId() const;
    const World::WorldObjectId* SurvivorId() const;

    static const Engine::FieldList<SurvivorsInExpeditionTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> RescueSurvivorAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _expeditionCarId;
    std::shared_ptr<World::WorldObjectIdAsset> _survivorId;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
