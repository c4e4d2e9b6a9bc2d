/*
 * Implements an exit that leads from one base level to another. The flow loads and checks the
 * config, the interactable keeps an interaction open while its token lasts, and the view turns the
 * zone's enter and exit events into a popup. The popup's button starts a coroutine that hides the
 * player, plays a cutscene, saves and loads the next level. That coroutine works on its own copies
 * of the services and shares a leaving flag with the view, since the load at its end can destroy
 * the view.
 */
#include "game/buildings/exits/LevelLeaveBuilding.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/buildings/ui/ExitBuildingScreens.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/services/configs/ConfigJson.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

void FromConfigJson(const nlohmann::json& record, LevelLeaveBuildingConfig& config) {
    Core::ConfigJson::Read(record, "NextLevel", config.NextLevel);
}

// ---- LevelLeaveBuildingFlow

const Engine::FieldList<LevelLeaveBuildingFlow>& LevelLeaveBuildingFlow::Fields() {
    static const Engine::FieldList<LevelLeaveBuildingFlow> fields =
        Engine::FieldList<LevelLeaveBuildingFlow>("LevelLeaveBuildingFlow")
            .Base(World::WorldObjectFlow::Fields())
            .Field("_configId", &LevelLeaveBuildingFlow::_configId);
    return fields;
}

LevelLeaveBuildingFlow::LevelLeaveBuildingFlow(const LevelLeaveBuildingFlow& other)
    : World::WorldObjectFlow(other), _configId(other._configId) {}

LevelLeaveBuildingFlow::~LevelLeaveBuildingFlow() = default;

// Points the copy at the provider the map gives for it; until then `_configId` is still the
// source's.
void LevelLeaveBuildingFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
}

std::string LevelLeaveBuildingFlow::ConfigId() const { return _configId ? _configId->Id() : std::string(); }

void LevelLeaveBuildingFlow::OnInit() {
    // Has to come before the range check, which reads the record's NextLevel.
    _config = Core::ConfigsServiceExtension::Get<LevelLeaveBuildingConfig>(*Resolve<Core::IConfigsService>(), ConfigId());
    // The loader would refuse it only after the player was hidden and the storage saved.
    const int count = Resolve<IBuildingLevels>()->BaseLevelsCount();
    // With 3 base levels the indices 0, 1 and 2 pass, while -1 and 3 throw.
    if (_config.NextLevel < 0 || _config.NextLevel >= count)
        throw Engine::ArgumentOutOfRangeException("Level-leave building '" + ObjectName() + "': NextLevel " +
                                                  std::to_string(_config.NextLevel) + " is not a base level (there are " +
                                                  std::to_string(count) + ").");
}

// ---- LevelLeaveBuildingInteractable

const Engine::FieldList<LevelLeaveBuildingInteractable>& LevelLeaveBuildingInteractable::Fields() {
    static const Engine::FieldList<LevelLeaveBuildingInteractable> fields =
        Engine::FieldList<LevelLeaveBuildingInteractable>("LevelLeaveBuildingInteractable").Base(InteractableBase::Fields());
    return fields;
}

// The predicate is never true, so the token is the only thing that can end this wait.
Engine::Task<> LevelLeaveBuildingInteractable::OnInteractAsync(Interaction::IInteractAgent&, Engine::CancellationToken ct) {
    // The interaction lasts while the player stays in the zone.
    co_await Engine::WaitUntil([] { return false; }, ct);
}

// ---- LevelLeaveBuildingView

const Engine::FieldList<LevelLeaveBuildingView>& LevelLeaveBuildingView::Fields() {
    using V = LevelLeaveBuildingView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("LevelLeaveBuildingView")
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId)
                                                   .Field("_cutsceneId", &V::_cutsceneId);
    return fields;
}

// Neither authored field points into the scene: the text is copied and the cutscene asset is
// shared with the source. Services, flag and subscriptions are filled by the copy's own OnInit.
LevelLeaveBuildingView::LevelLeaveBuildingView(const LevelLeaveBuildingView& other)
    : World::WorldObjectComponentBase(other), _offscreenIndicatorId(other._offscreenIndicatorId),
      _cutsceneId(other._cutsceneId) {}

// A scene torn down without a clear must not leave the sequence waiting on a dead view.
LevelLeaveBuildingView::~LevelLeaveBuildingView() {
    if (_cts)
        _cts->Cancel();
}

// The presenter is kept after Stop, so IsPopupShown asks for its screen and not for the presenter
// itself.
LevelLeaveBuildingScreen* LevelLeaveBuildingView::Screen() const { return _presenter ? _presenter->Screen() : nullptr; }

void LevelLeaveBuildingView::OnInit() {
    _flow = GetFlow<LevelLeaveBuildingFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("LevelLeaveBuildingView on '" + GetGameObject()->Path() +
                                                "' has no LevelLeaveBuildingFlow.");
    if (!_cutsceneId)
        throw Engine::InvalidOperationException("LevelLeaveBuildingView on '" + GetGameObject()->Path() +
                                                "' has no _cutsceneId.");
    // Services fetched with Resolve are needed by the leave sequence. Those fetched with
    // TryResolve may be null: without the gameplay screen no popup opens, without expeditions that
    // step is skipped, and without indicators none is added.
    _levelsLoadService = _flow->Resolve<IBuildingLevels>();
    _expeditionsService = _flow->TryResolve<IBuildingExpeditions>();
    _cutsceneService = _flow->Resolve<IBuildingCutscenes>();
    _world = _flow->Resolve<World::WorldObjectsService>();
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
    _offscreenIndicators = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    // A fresh flag for each init: a sequence left from an earlier init still holds the old flag
    // and cannot reset this one when it ends.
    _leaving = std::make_shared<bool>(false);

    if (_offscreenIndicators && !_offscreenIndicatorId.empty()) {
        Core::ScriptableId kind;
        kind.SetStringValue(_offscreenIndicatorId);
        kind.OnAfterDeserialize();
        _offscreenIndicator = _offscreenIndicators->Add(kind, GetGameObject()->GetTransform());
    }

    _interactable = _flow->Get<LevelLeaveBuildingInteractable>();
    // Emptied before subscribing so that a repeated init does not handle each zone event twice.
    _disposable.Clear();
    if (_interactable) {
        _disposable.Add(_interactable->OnInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { ShowPopup(); }));
        _disposable.Add(_interactable->OnExitInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { HidePopup(); }));
    }
}

void LevelLeaveBuildingView::OnClear() {
    // The zone subscriptions go first, so that no enter or exit event reaches the view while the
    // rest is taken down.
    _disposable.Clear();
    if (_offscreenIndicator && _offscreenIndicators)
        _offscreenIndicators->Remove(_offscreenIndicator);
    _offscreenIndicator = nullptr;
    if (_showPopupDisposable) {
        _showPopupDisposable->Dispose();
        _showPopupDisposable.reset();
    }
    if (IsPopupShown())
        _presenter->Stop();
    // Cancel must precede Dispose, because the running sequence learns of the clear only through
    // this token.
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
}

void LevelLeaveBuildingView::ShowPopup() {
    if (IsPopupShown() || !_gameplayScreenPresenter)
        return;
    // The popup sits at the zone when there is one, otherwise at the building itself.
    Engine::Transform* point = _interactable ? _interactable->GetGameObject()->GetTransform() : GetGameObject()->GetTransform();
    _presenter = _gameplayScreenPresenter->ScreenPopups().ShowScreen<LevelLeaveBuildingScreenPresenter, LevelLeaveBuildingScreen>(
        point, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    // A popup can close without HidePopup and leave its bag behind; the old button subscription is
    // dropped before the new screen gets one.
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    _showPopupDisposable = std::make_shared<Engine::CompositeDisposable>();
    if (LevelLeaveBuildingScreen* screen = Screen())
        _showPopupDisposable->Add(screen->OnLevelLeaveButtonClickAsObservable().Subscribe(
            [this](const Engine::Unit&) { OnLeavePressed(); }));
}

void LevelLeaveBuildingView::HidePopup() {
    if (_showPopupDisposable) {
        // Moving the bag out empties the member before Dispose runs, so a nested call finds
        // nothing to dispose. The local keeps the bag alive until this block ends.
        const std::shared_ptr<Engine::CompositeDisposable> bag = std::move(_showPopupDisposable);
        bag->Dispose();
    }
    if (IsPopupShown())
        _presenter->Stop();
}

void LevelLeaveBuildingView::OnLeavePressed() {
    // A double tap must not start a second load racing the first.
    if (IsLeaving())
        return;
    // Only disposed, not cancelled: IsLeaving was false, so the sequence that used this source has
    // already ended.
    if (_cts)
        _cts->Dispose();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    // Nobody awaits the sequence; its progress is visible only through the leaving flag.
    LeaveLevelAsync(_cts->Token()).Forget();
    _onLevelLeaveButtonClick.OnNext(Engine::Unit{});
}

namespace {
// Marks the sequence as ended however it ends; the flag outlives the view.
struct LeaveFlagReset {
    std::shared_ptr<bool> Flag;
    // Runs when the coroutine's locals are destroyed, so a normal end, an exception and a
    // cancellation all lower the flag and allow another press.
    ~LeaveFlagReset() {
        if (Flag)
            *Flag = false;
    }
};
} // namespace

Engine::Task<> LevelLeaveBuildingView::LeaveLevelAsync(Engine::CancellationToken ct) {
    // `_leaving` is created only in OnInit, so a null flag means init has not run.
    if (!_flow || !_leaving)
        throw Engine::InvalidOperationException("LevelLeaveBuildingView: LeaveLevelAsync before init.");
    // Everything the sequence needs is taken now: the level load at its end replaces the scene
    // and with it this view.
    const LeaveFlagReset reset{_leaving};
    *_leaving = true;
    const std::shared_ptr<IBuildingLevels> levels = _levelsLoadService;
    const std::shared_ptr<IBuildingCutscenes> cutscenes = _cutsceneService;
    const std::shared_ptr<World::WorldObjectsService> world = _world;
    const int nextLevel = _flow->Config().NextLevel;
    const Persistence::PersistenceId cutsceneId = _cutsceneId->Id();

    if (_expeditionsService && _expeditionsService->IsExpedition())
        _expeditionsService->ClearAllExpeditions();

    Player::PlayerFlow* player = nullptr;
    // The predicate stores the player it finds, so `player` is not null once the wait completes.
    // Both captured references are locals of this coroutine and stay valid across the wait.
    auto found = [&world, &player] { return (player = world->FindFirstOrDefault<Player::PlayerFlow>()) != nullptr; };
    co_await Engine::WaitUntil(found, ct);
    // Interactions end while the player object is still active; the zone's exit event is what
    // leads to HidePopup.
    if (auto* interaction = player->Get<Player::PlayerInteraction>())
        interaction->ExitInteract();
    player->GetGameObject()->SetActive(false);

    // The two false arguments record the cutscene as played and leave game time running.
    co_await cutscenes->PlayCutsceneAsync(cutsceneId, ct, false, false);
    // Stops here if the level was cleared during the cutscene, even when the cutscene task itself
    // ended normally.
    ct.ThrowIfCancellationRequested();
    // Despite its name this call only forces a save of the shared storage. It has to finish before
    // the load below starts.
    co_await levels->LeaveLevelAsync();
    ct.ThrowIfCancellationRequested();
    // The load takes no token, so a clear that happens during it does not cancel it through `ct`.
    // No member of the view is used from here on.
    co_await levels->LoadLevelInOrderAsync(nextLevel);
}

} // namespace Tarnvale::Gameplay::Buildings
