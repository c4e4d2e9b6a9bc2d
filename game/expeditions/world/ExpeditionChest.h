#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/interaction/animation/AnimatorProvider.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/world/IExpeditionItem.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine
namespace Tarnvale::Core {
class ScriptableIdAsset;
}
namespace Tarnvale::Persistence {
class ExpeditionChestPersistentComponent;
class ExpeditionChestCollectedPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Ui {
class ProgressScreen;
class ProgressScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Expeditions {

class ExpeditionChestView;

/// A chest of an expedition zone: the content selection hands it a reward list; opened once, its
/// saved flag keeps it hidden until the expedition is cleared. A chest outside the zones carries
/// a list of its own, which the selection hands it at every run's start.
class ExpeditionChestFlow : public World::WorldObjectFlow, public World::IExpeditionItem {
public:
    ExpeditionChestFlow() = default;
    ExpeditionChestFlow(const ExpeditionChestFlow& other)
        : WorldObjectFlow(other), _view(other._view), _ownRewards(other._ownRewards) {}

    void SetConfigIndex(int index) { _index = index; }
    int GetConfigIndex() const { return _index; }
    void AddRewards(const Consumables::RewardAmountConfig& reward, int maxFlyups) {
        _rewards.push_back(reward);
        MaxFlyups = maxFlyups;
    }
    const std::vector<Consumables::RewardAmountConfig>& Rewards() const { return _rewards; }
    int MaxFlyups = -1;
    /// The authored list of a chest that no zone's selection chooses; empty for a zone's chest.
    const std::vector<Consumables::RewardAmountConfig>& OwnRewards() const { return _ownRewards; }
    bool HasOwnRewards() const { return !_ownRewards.empty(); }
    /// Authoring, for levels built by code.
    void SetOwnRewards(std::vector<Consumables::RewardAmountConfig> rewards) { _ownRewards = std::move(rewards); }

    /// Null before Init.
    const std::shared_ptr<Persistence::ExpeditionChestPersistentComponent>& ConfigIndexPersistence() const {
        return _configIndexPersistence;
    }
    const std::shared_ptr<Persistence::ExpeditionChestCollectedPersistentComponent>& CollectedPersistence() const {
        return _collectedPersistence;
    }
    bool IsCollected() const;

    Engine::Transform* Transform() const override;
    bool IsActive() const override { return !IsCollected(); }

    ExpeditionChestView* View() const { return _view; }
    void SetView(ExpeditionChestView* view) { _view = view; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionChestFlow>& Fields();

protected:
    void OnInit() override;

private:
    ExpeditionChestView* _view = nullptr;
    std::vector<Consumables::RewardAmountConfig> _ownRewards;
    int _index = -1;
    std::vector<Consumables::RewardAmountConfig> _rewards;
    std::shared_ptr<Persistence::ExpeditionChestPersistentComponent> _configIndexPersistence;
    std::shared_ptr<Persistence::ExpeditionChestCollectedPersistentComponent> _collectedPersistence;
};

/// The chest's open animation: the "Open" trigger, finished by the clip's opened event.
class ExpeditionChestAnimatorProvider : public Interaction::AnimatorProvider, public Engine::IAnimationEventReceiver {
public:
    ExpeditionChestAnimatorProvider() = default;
    ExpeditionChestAnimatorProvider(const ExpeditionChestAnimatorProvider& other) : AnimatorProvider(other) {}

    Engine::Observable<Engine::Unit> OnOpenedAsObservable() const { return _openedSubject.AsObservable(); }
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

    static const Engine::FieldList<ExpeditionChestAnimatorProvider>& Fields();

private:
    Engine::Subject<Engine::Unit> _openedSubject;
};

class ExpeditionChestAnimations : public Interaction::WorldObjectAnimationsBase {
public:
    static int Open();
    /// Sets the trigger and waits for the opened event when the provider sends one; at once otherwise.
    Engine::Task<> PlayOpenAsync(Engine::CancellationToken ct);

    static const Engine::FieldList<ExpeditionChestAnimations>& Fields();
};

/// The chest's looks: visibility and effect, the progress popup, the open animation, the
/// "nothing in it" toast and the off-screen indicator while closed.
class ExpeditionChestView : public World::WorldObjectComponentBase {
public:
    ExpeditionChestView() = default;
    ExpeditionChestView(const ExpeditionChestView& other);

    void Show();
    void Hide();
    /// Fills the popup over `duration`; "ProgressScreen is not found" when the popup has no screen.
    Engine::Task<> ShowProgressPopupAsync(Engine::Transform* popupPoint, float duration, Engine::CancellationToken ct);
    void HideProgressPopup();
    /// The open animation on the view's own token (leaving the chest does not stop it).
    Engine::Task<> PlayInteractionAsync();
    void ShowNotEnoughToast(Toasts::ToastsService& toastsService);
    void UpdateOffscreenIndicator(bool isEnabled);

    const std::shared_ptr<Gameplay::Ui::ProgressScreenPresenter>& ProgressScreenPresenter() const { return _progressScreenPresenter; }
    Gameplay::Ui::ProgressScreen* ProgressScreen() const;
    bool HasIndicator() const { return _offscreenIndicator != nullptr; }
    const std::string& NotEnoughLevelText() const { return _notEnoughLevelText; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionChestView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    std::shared_ptr<Core::ScriptableIdAsset> _offscreenIndicatorId;
    ExpeditionChestAnimations* _animations = nullptr;
    std::string _notEnoughLevelText = "Empty";
    Engine::Transform* _notEnoughLevelToastAnchor = nullptr;
    Engine::ParticleSystem* _vfx = nullptr;

    ExpeditionChestFlow* _flow = nullptr;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _offscreenIndicatorsService;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::shared_ptr<Gameplay::Ui::ProgressScreenPresenter> _progressScreenPresenter;
    bool _popupRunning = false;
};

/// Opens the chest while the player stands at it: the popup fills, the animation plays, the rows
/// are rolled and paid, and the chest is marked opened.
class ExpeditionChestInteractable : public Interaction::InteractableBase {
public:
    /// A roll from 1 to 99 for each reward row.
    using RollSource = std::function<int()>;

    ExpeditionChestInteractable() = default;
    ExpeditionChestInteractable(const ExpeditionChestInteractable& other);

    /// Rows whose roll is at or below their Chance (-1: always) pay Amount single units. A row naming
    /// no consumable is logged and skipped. Nothing paid shows the empty toast.
    void GiveRewards(const std::vector<Consumables::RewardAmountConfig>& rewards, int maxFlyups);
    /// Replaces the engine's random roll (tests and seeded runs); null restores it.
    static void SetRollSource(RollSource source);
    bool IsCollecting() const { return _isCollecting; }
    float OpenDuration() const { return _openDuration; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionChestInteractable>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;
    Engine::Task<> OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) override;
    void OnCancelInteract(Interaction::IInteractAgent& agent) override;
    void OnExitInteract(Interaction::IInteractAgent& agent) override;

private:
    static int Roll();

    ExpeditionChestView* _view = nullptr;
    float _openDuration = 2.0f;
    ExpeditionChestFlow* _flow = nullptr;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Toasts::ToastsService> _toastsService;
    std::shared_ptr<World::WorldObjectsService> _world;
    bool _isCollecting = false;
};

} // namespace Tarnvale::Gameplay::Expeditions
