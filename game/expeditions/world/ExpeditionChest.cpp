/*
 * Runs an expedition chest from the first touch to the payout. The interactable drives the
 * sequence: it awaits the view's progress popup, then the open animation, then rolls and pays the
 * flow's reward rows, and last sets the collected flag. That saved flag is the shared state: the
 * flow reads it to refuse a second opening and to hide an opened chest at init, and the view
 * subscribes to it for the off-screen indicator. The view subscribes only if the flag already
 * exists, so the flow has to be initialised before the view.
 */
#include "game/expeditions/world/ExpeditionChest.h"

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
// One source shared by all chests, returned by reference so that SetRollSource can assign to it.
// It starts as an empty function, which Roll takes as "use the engine's random".
ExpeditionChestInteractable::RollSource& ChestRollSource() {
    static ExpeditionChestInteractable::RollSource source;
    return source;
}
} // namespace

// ---- flow ----

bool ExpeditionChestFlow::IsCollected() const { return _collectedPersistence && _collectedPersistence->Value(); }

Engine::Transform* ExpeditionChestFlow::Transform() const { return GetTransform(); }

// Binds the chest to its saved state by id, then sets the starting visibility from the collected
// flag. The view's own subscription to that flag touches only the indicator, so a chest opened
// later is not hidden by it at that moment.
void ExpeditionChestFlow::OnInit() {
    auto storage = Resolve<Persistence::LevelPersistenceService>();
    const auto& id = Id();
    // The id is the key of the saved object, so without one there is nothing to load or store the
    // flag under.
    if (!id)
        throw Engine::InvalidOperationException("Expedition chest '" + ObjectName() + "' has no id.");
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*storage, *id);
    _collectedPersistence = object->GetOrAdd<Persistence::ExpeditionChestCollectedPersistentComponent>();
    _configIndexPersistence = object->GetOrAdd<Persistence::ExpeditionChestPersistentComponent>();
    // -1 means that no index was handed over, and the stored one is then left as it is. An index
    // has to be set before init to be written here.
    if (_index != -1)
        _configIndexPersistence->SetValue(_index);
    if (_view) {
        if (IsCollected())
            _view->Hide();
        else
            _view->Show();
    }
}

void ExpeditionChestFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _view = map.MapAs(_view);
}

// Only the authored members are listed. The config index and the selected rewards come in at run
// time through SetConfigIndex and AddRewards.
const Engine::FieldList<ExpeditionChestFlow>& ExpeditionChestFlow::Fields() {
    static const Engine::FieldList<ExpeditionChestFlow> fields = Engine::FieldList<ExpeditionChestFlow>("ExpeditionChestFlow")
                                                                     .Base(WorldObjectFlow::Fields())
                                                                     .Field("_view", &ExpeditionChestFlow::_view)
                                                                     .Field("_ownRewards", &ExpeditionChestFlow::_ownRewards);
    return fields;
}

// ---- animations ----

void ExpeditionChestAnimatorProvider::OnAnimationEvent(const Engine::AnimationEvent& event) {
    // The name must match the event in the open clip exactly; events with other names are ignored.
    if (event.functionName == "Animator_Internal_OnOpened")
        _openedSubject.OnNext(Engine::Unit{});
}

const Engine::FieldList<ExpeditionChestAnimatorProvider>& ExpeditionChestAnimatorProvider::Fields() {
    static const Engine::FieldList<ExpeditionChestAnimatorProvider> fields =
        Engine::FieldList<ExpeditionChestAnimatorProvider>("ExpeditionChestAnimatorProvider").Base(AnimatorProvider::Fields());
    return fields;
}

int ExpeditionChestAnimations::Open() {
    static const int hash = Engine::Animator::StringToHash("Open");
    return hash;
}

// With a provider present, the wait ends on the first opened event or through ct, so the clip has
// to send that event for the opening to go on to the payout.
Engine::Task<> ExpeditionChestAnimations::PlayOpenAsync(Engine::CancellationToken ct) {
    ChangeState(Open(), false);
    if (auto* provider = GetAnimatorProvider<ExpeditionChestAnimatorProvider>())
        co_await Engine::FirstAsync(provider->OnOpenedAsObservable(), ct);
}

const Engine::FieldList<ExpeditionChestAnimations>& ExpeditionChestAnimations::Fields() {
    static const Engine::FieldList<ExpeditionChestAnimations> fields =
        Engine::FieldList<ExpeditionChestAnimations>("ExpeditionChestAnimations").Base(WorldObjectAnimationsBase::Fields());
    return fields;
}

// ---- view ----

ExpeditionChestView::ExpeditionChestView(const ExpeditionChestView& other)
    : WorldObjectComponentBase(other), _offscreenIndicatorId(other._offscreenIndicatorId), _animations(other._animations),
      _notEnoughLevelText(other._notEnoughLevelText), _notEnoughLevelToastAnchor(other._notEnoughLevelToastAnchor),
      _vfx(other._vfx) {}

void ExpeditionChestView::Show() {
    GetGameObject()->SetActive(true);
    // Started only when idle, so a repeated Show leaves a running effect alone.
    if (_vfx && !_vfx->IsPlaying())
        _vfx->Play();
}

void ExpeditionChestView::Hide() {
    GetGameObject()->SetActive(false);
    if (_vfx && _vfx->IsPlaying())
        _vfx->Stop();
}

// Both services are optional here. Without the indicator service the indicator is skipped
// silently, while a missing screen presenter makes ShowProgressPopupAsync throw.
void ExpeditionChestView::OnInit() {
    _flow = GetFlow<ExpeditionChestFlow>();
    _offscreenIndicatorsService = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The flag is inverted: an uncollected chest asks for the indicator, a collected one drops it.
    // The callback captures this, so the subscription is tied to _disposable, which OnClear
    // disposes.
    if (_offscreenIndicatorId && _flow->CollectedPersistence())
        Engine::AddTo(_flow->CollectedPersistence()->ValueProperty().Subscribe(
                          [this](bool collected) { UpdateOffscreenIndicator(!collected); }),
                      *_disposable);
}

// The indicator goes first, while the service pointer is still held; after the reset below it
// could no longer be removed from the service. Cancelling the token ends an open animation that is
// still being awaited.
void ExpeditionChestView::OnClear() {
    UpdateOffscreenIndicator(false);
    HideProgressPopup();
    if (_cts) {
        _cts->Cancel();
        _cts.reset();
    }
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
    _offscreenIndicatorsService.reset();
    _gameplayScreenPresenter.reset();
}

// The stored pointer records whether an indicator exists, so repeated calls with the same value
// neither add a second one nor remove it twice.
void ExpeditionChestView::UpdateOffscreenIndicator(bool isEnabled) {
    if (isEnabled) {
        if (!_offscreenIndicator && _offscreenIndicatorId && _offscreenIndicatorsService)
            _offscreenIndicator = _offscreenIndicatorsService->Add(_offscreenIndicatorId->Id(), _flow->GetTransform());
    } else if (_offscreenIndicator) {
        if (_offscreenIndicatorsService)
            _offscreenIndicatorsService->Remove(_offscreenIndicator);
        _offscreenIndicator = nullptr;
    }
}

Gameplay::Ui::ProgressScreen* ExpeditionChestView::ProgressScreen() const {
    return _progressScreenPresenter ? _progressScreenPresenter->Screen() : nullptr;
}

Engine::Task<> ExpeditionChestView::ShowProgressPopupAsync(Engine::Transform* popupPoint, float duration,
                                                           Engine::CancellationToken ct) {
    // A second call during a running popup completes at once instead of waiting for the first one.
    if (_popupRunning)
        co_return;
    if (!_gameplayScreenPresenter)
        throw Engine::InvalidOperationException("ProgressScreen is not found");
    _popupRunning = true;
    _progressScreenPresenter = _gameplayScreenPresenter->ScreenPopups().ShowScreen<Gameplay::Ui::ProgressScreenPresenter, Gameplay::Ui::ProgressScreen>(
        popupPoint, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    auto* screen = ProgressScreen();
    if (!screen)
        throw Engine::InvalidOperationException("ProgressScreen is not found");
    co_await screen->ShowProgressPopupAsync(duration, ct, 0.0f);
    // Not reached when the wait above ends in an exception; the interactable's cancel and exit
    // handlers also close the popup.
    HideProgressPopup();
}

// Can be called with no popup open: the flag is simply cleared, and the presenter is stopped only
// while it has a screen.
void ExpeditionChestView::HideProgressPopup() {
    _popupRunning = false;
    if (_progressScreenPresenter && _progressScreenPresenter->Screen())
        _progressScreenPresenter->Stop();
}

Engine::Task<> ExpeditionChestView::PlayInteractionAsync() {
    Engine::CancellationToken ct = _cts ? _cts->Token() : Engine::CancellationToken::None();
    // Without animations a one-second delay takes their place, so the payout still comes a moment
    // after the popup.
    if (!_animations) {
        co_await Engine::Delay(1.0, ct);
        co_return;
    }
    co_await _animations->PlayOpenAsync(ct);
    if (_vfx)
        _vfx->Stop();
}

void ExpeditionChestView::ShowNotEnoughToast(Toasts::ToastsService& toastsService) {
    Engine::Transform* anchor = _notEnoughLevelToastAnchor ? _notEnoughLevelToastAnchor : GetTransform();
    toastsService.ShowTextToast(anchor->Position(), _notEnoughLevelText);
}

// Pointers to scene objects go through the copy map. The indicator id is a shared asset, so the
// copy constructor's value stays.
void ExpeditionChestView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _animations = map.MapAs(_animations);
    _notEnoughLevelToastAnchor = map.MapAs(_notEnoughLevelToastAnchor);
    _vfx = map.MapAs(_vfx);
}

const Engine::FieldList<ExpeditionChestView>& ExpeditionChestView::Fields() {
    static const Engine::FieldList<ExpeditionChestView> fields =
        Engine::FieldList<ExpeditionChestView>("ExpeditionChestView")
            .Field("_offscreenIndicatorId", &ExpeditionChestView::_offscreenIndicatorId)
            .Field("_animations", &ExpeditionChestView::_animations)
            .Field("_notEnoughLevelText", &ExpeditionChestView::_notEnoughLevelText)
            .Field("_notEnoughLevelToastAnchor", &ExpeditionChestView::_notEnoughLevelToastAnchor)
            .Field("_vfx", &ExpeditionChestView::_vfx);
    return fields;
}

// ---- interactable ----

ExpeditionChestInteractable::ExpeditionChestInteractable(const ExpeditionChestInteractable& other)
    : InteractableBase(other), _view(other._view), _openDuration(other._openDuration) {}

void ExpeditionChestInteractable::SetRollSource(RollSource source) { ChestRollSource() = std::move(source); }

// A replaced source is used as it is, with no range check.
int ExpeditionChestInteractable::Roll() {
    if (auto& source = ChestRollSource())
        return source();
    return Utils::Random::EngineRandom::Range(1, 100);
}

// Payment needs the consumables data and service, so they are resolved as required. Toasts and the
// world only serve the visuals and may be null.
void ExpeditionChestInteractable::OnInit() {
    _flow = GetFlow<ExpeditionChestFlow>();
    _consumablesData = _flow->Resolve<Consumables::ConsumablesData>();
    _consumablesService = _flow->Resolve<Consumables::ConsumablesService>();
    _toastsService = _flow->TryResolve<Toasts::ToastsService>();
    _world = _flow->TryResolve<World::WorldObjectsService>();
}

void ExpeditionChestInteractable::OnClear() {
    // The services go with the level; a chest left in the scene must not keep them.
    _consumablesData.reset();
    _consumablesService.reset();
    _toastsService.reset();
    _world.reset();
}

Engine::Task<> ExpeditionChestInteractable::OnInteractAsync(Interaction::IInteractAgent&, Engine::CancellationToken ct) {
    // Stops a second interaction during an opening, and any after the chest has been collected.
    if (_isCollecting || !_flow || _flow->IsCollected())
        co_return;
    _isCollecting = true;
    if (_view) {
        co_await _view->ShowProgressPopupAsync(GetTransform(), _openDuration, ct);
        // The popup above follows ct, but the animation runs on the view's own token.
        co_await _view->PlayInteractionAsync();
    }
    GiveRewards(_flow->Rewards(), _flow->MaxFlyups);
    // Set after paying and whatever the rolls gave, so a chest whose rows all failed is used up
    // too. The change also lets the view drop its indicator.
    _flow->CollectedPersistence()->SetValue(true);
    _isCollecting = false;
}

// No partial progress is kept: the next attempt passes the full _openDuration again.
void ExpeditionChestInteractable::OnCancelInteract(Interaction::IInteractAgent&) {
    if (_view)
        _view->HideProgressPopup();
    _isCollecting = false;
}

void ExpeditionChestInteractable::OnExitInteract(Interaction::IInteractAgent&) {
    if (_view)
        _view->HideProgressPopup();
    _isCollecting = false;
}

// Works in two passes: the first rolls the rows and credits the units, the second only shows the
// fly toasts.
void ExpeditionChestInteractable::GiveRewards(const std::vector<Consumables::RewardAmountConfig>& rewards, int maxFlyups) {
    struct Paid {
        const Consumables::ConsumableData* data;
        int amount;
    };
    // Both pointers are null before OnInit and after OnClear.
    if (!_consumablesData || !_consumablesService) {
        Engine::Log::Error("[Expeditions] Chest '{}' pays while it is not initialised: nothing paid", GetGameObject()->Name());
        return;
    }
    std::vector<Paid> paid;
    const std::string sourceName = _flow ? _flow->GetGameObject()->Name() : GetGameObject()->Name();
    for (size_t i = 0; i < rewards.size(); ++i) {
        const auto& row = rewards[i];
        // Rolled for each row, even one that always pays, so a seeded source gives up exactly one
        // value per row.
        const int roll = Roll();
        const int threshold = row.Chance == -1 ? 100 : row.Chance;
        // With Chance 30, a roll of 30 pays and 31 skips the row. Chance -1 becomes a threshold of
        // 100.
        if (threshold < roll)
            continue;
        const auto* data = _consumablesData->GetData(row.Name);
        if (!data) {
            // A broken row must not stop the rows after it from paying.
            Engine::Log::Error("[Expeditions] Chest '{}': reward row {} names '{}', which is no consumable; skipped",
                               sourceName, i, row.Name);
            continue;
        }
        paid.push_back({data, row.Amount});
        // An Amount of 5 makes five changes of 1, each with its own transaction source.
        for (int unit = 0; unit < row.Amount; ++unit)
            _consumablesService->ChangeAmount(*data->Id(), 1, Consumables::TransactionSource(sourceName, "Expedition"));
    }
    if (paid.empty()) {
        if (_view && _toastsService)
            _view->ShowNotEnoughToast(*_toastsService);
        return;
    }
    // The units are already credited at this point, so only the visuals are lost.
    if (!_toastsService)
        return;
    Player::PlayerFlow* player = _world ? _world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
    const glm::vec3 start = _flow->GetTransform()->Position() + glm::vec3(0.0f, 2.0f, 0.0f);
    // With no player found, the toasts start and end at the same point above the chest.
    const glm::vec3 end = player ? player->GetTransform()->Position() : start;
    for (const auto& pair : paid) {
        int n = pair.amount;
        // The cap applies per row and only to the toasts. With Amount 10 and maxFlyups 3, ten
        // units are paid and three toasts fly; two such rows show six. A negative cap means no
        // limit, and 0 shows none.
        if (maxFlyups >= 0 && maxFlyups < n)
            n = maxFlyups;
        for (int k = 0; k < n; ++k)
            _toastsService->ShowConsumableFlyToast(pair.data->Id()->GetGuid(), start, end, nullptr);
    }
}

void ExpeditionChestInteractable::OnCopied(const Engine::CopyMap& map) {
    InteractableBase::OnCopied(map);
    _view = map.MapAs(_view);
}

const Engine::FieldList<ExpeditionChestInteractable>& ExpeditionChestInteractable::Fields() {
    static const Engine::FieldList<ExpeditionChestInteractable> fields =
        Engine::FieldList<ExpeditionChestInteractable>("ExpeditionChestInteractable")
            .Base(InteractableBase::Fields())
            .Field("_view", &ExpeditionChestInteractable::_view)
            .Field("_openDuration", &ExpeditionChestInteractable::_openDuration);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions
