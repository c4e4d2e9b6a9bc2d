#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Persistence {
class PersistenceIdAsset;
}
namespace Tarnvale::World {
class ConfigIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators

namespace Tarnvale::Gameplay::Buildings {

class IBuildingCutscenes;
class IBuildingExpeditions;
class IBuildingLevels;
class LevelLeaveBuildingScreen;
class LevelLeaveBuildingScreenPresenter;

/// The config record of a level-leave building: "NextLevel", the index of the base level it
/// leads to, in the order of the base levels.
class LevelLeaveBuildingConfig {
public:
    int NextLevel = 0;
};

void FromConfigJson(const nlohmann::json& record, LevelLeaveBuildingConfig& config);

/// A base level's exit to another base level. Saves nothing; its next level is checked against
/// the base levels at init, so a bad one fails the object before anything is hidden or saved.
class LevelLeaveBuildingFlow : public World::WorldObjectFlow {
public:
    LevelLeaveBuildingFlow() = default;
    LevelLeaveBuildingFlow(const LevelLeaveBuildingFlow& other);
    ~LevelLeaveBuildingFlow() override;

    using World::WorldObjectFlow::Resolve;
    template <typename T>
    std::shared_ptr<T> TryResolve() const {
        return Container().TryResolve<T>();
    }

    std::string ConfigId() const;
    const LevelLeaveBuildingConfig& Config() const { return _config; }

    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<LevelLeaveBuildingFlow>& Fields();

protected:
    /// ArgumentException "Can not resolve ID = <id>" without a record; ArgumentOutOfRangeException
    /// naming the object and the index for a next level outside the base levels.
    void OnInit() override;

private:
    World::ConfigIdProvider* _configId = nullptr;
    LevelLeaveBuildingConfig _config;
};

/// The zone of a level-leave building; no behaviour of its own.
class LevelLeaveBuildingInteractable : public Interaction::InteractableBase {
public:
    LevelLeaveBuildingInteractable() = default;
    LevelLeaveBuildingInteractable(const LevelLeaveBuildingInteractable& other) : Interaction::InteractableBase(other) {}
    static const Engine::FieldList<LevelLeaveBuildingInteractable>& Fields();

protected:
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;
};

/// The leave popup while the player stands in the zone. Its button starts the leave sequence:
/// clear a current expedition, end the player's interactions (the popup hides), hide the player,
/// play the leave cutscene, save the shared storage and load the next base level. One sequence
/// runs at a time (a second press meanwhile is ignored); the level's clear cancels it.
class LevelLeaveBuildingView : public World::WorldObjectComponentBase {
public:
    LevelLeaveBuildingView() = default;
    /// The authored fields only.
    LevelLeaveBuildingView(const LevelLeaveBuildingView& other);
    ~LevelLeaveBuildingView() override;

    void ShowPopup();
    void HidePopup();
    bool IsPopupShown() const { return Screen() != nullptr; }
    LevelLeaveBuildingScreen* Screen() const;
    LevelLeaveBuildingScreenPresenter* Presenter() const { return _presenter.get(); }
    Indicators::OffscreenIndicator* Indicator() const { return _offscreenIndicator; }
    /// A leave sequence is running.
    bool IsLeaving() const { return _leaving && *_leaving; }

    Engine::Task<> LeaveLevelAsync(Engine::CancellationToken ct);
    /// Once per press that started a leave sequence, after it started.
    Engine::Observable<Engine::Unit> OnLevelLeaveButtonClickAsObservable() const {
        return _onLevelLeaveButtonClick.AsObservable();
    }

    /// Authoring, for objects built by code.
    void SetOffscreenIndicatorId(std::string guid) { _offscreenIndicatorId = std::move(guid); }
    void SetCutsceneId(std::shared_ptr<Persistence::PersistenceIdAsset> id) { _cutsceneId = std::move(id); }

    static const Engine::FieldList<LevelLeaveBuildingView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    void OnLeavePressed();

    /// The GUID text of the indicator kind; empty: none.
    std::string _offscreenIndicatorId;
    std::shared_ptr<Persistence::PersistenceIdAsset> _cutsceneId;

    LevelLeaveBuildingFlow* _flow = nullptr;
    LevelLeaveBuildingInteractable* _interactable = nullptr;
    std::shared_ptr<IBuildingLevels> _levelsLoadService;
    std::shared_ptr<IBuildingExpeditions> _expeditionsService;
    std::shared_ptr<IBuildingCutscenes> _cutsceneService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _offscreenIndicators;
    Engine::CompositeDisposable _disposable;
    std::shared_ptr<Engine::CompositeDisposable> _showPopupDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    /// Shared with the running sequence, which outlives the view once the next level loads.
    std::shared_ptr<bool> _leaving;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;
    Engine::Subject<Engine::Unit> _onLevelLeaveButtonClick;
    std::shared_ptr<LevelLeaveBuildingScreenPresenter> _presenter;
};

} // namespace Tarnvale::Gameplay::Buildings
