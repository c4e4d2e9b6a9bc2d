/*
 * Shows a booster pickup and turns the player's presence into an offer. OnInit finds the flow and
 * the services, OnRun takes a skin from the pool, starts the spin and subscribes to the
 * interactable, and OnClear undoes all of that. Entering the zone opens the popup, and leaving it
 * or the interactable being disabled closes it. Taking the offer activates the flow's booster and
 * sets the flow's used flag, which blocks further popups and presses.
 */
#include "game/buildings/boosters/BoosterPickupView.h"

#include "engine/async/Awaiters.h"
#include "engine/core/InvalidCastException.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObservableDisableTrigger.h"
#include "engine/scene/Transform.h"
#include "game/buildings/boosters/IBooster.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/RewardOptionPopupScreen.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/world/pools/PickupablesPool.h"

namespace Tarnvale::Gameplay::Buildings {

// The subscriptions capture this, so they go first; the token then ends the spin, which also reads
// members of the view.
BoosterPickupView::~BoosterPickupView() {
    _disposable.Clear();
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
}

// The copy constructor takes over the source's _skinRoot pointer. Mapping it to the copy's own
// transform keeps the copy from parenting its skin to the source and spinning that.
void BoosterPickupView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _skinRoot = map.MapAs(_skinRoot);
}

const Engine::FieldList<BoosterPickupView>& BoosterPickupView::Fields() {
    using V = BoosterPickupView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("BoosterPickupView")
                                                   .Field("_skinRoot", &V::_skinRoot)
                                                   .Field("_rotateSpeed", &V::_rotateSpeed);
    return fields;
}

void BoosterPickupView::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    // WorldObjectFlow does not derive from IBoosterFlow, so this is a cast across the flow's bases
    // and needs the run-time check.
    _boosterFlow = dynamic_cast<IBoosterFlow*>(flow);
    if (!_boosterFlow)
        throw Engine::InvalidCastException("BoosterPickupView on '" + GetGameObject()->Path() +
                                           "' sits on no booster pickup flow.");
    // The pool is resolved as a requirement, while the three services below may be absent; without
    // the screen presenter ShowPopup does nothing.
    _pool = &flow->Resolve<World::GameplayPoolsService>()->Get<World::PickupablesPool>();
    _rewardedAdsService = flow->TryResolve<Services::Ads::RewardedAdsService>();
    _consumablesService = flow->TryResolve<Consumables::ConsumablesService>();
    _gameplayScreenPresenter = flow->TryResolve<Hud::GameplayScreenPresenter>();
    _interactableBase = GetGameObject()->GetComponentInChildren<Interaction::InteractableBase>(true);
}

void BoosterPickupView::OnRun() {
    // A pickup without an id runs without a skin; the spin and the popup do not depend on one.
    if (_pool && GetFlow()->TryGetId()) {
        _skin = _pool->Get(*GetFlow()->TryGetId()).Pop(true);
        if (_skin && _skinRoot) {
            _skin->GetTransform()->SetParent(_skinRoot, false);
            // A pooled skin can still have the pose of its last use. glm's quaternion takes w
            // first, so (1, 0, 0, 0) is no rotation.
            _skin->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
            _skin->GetTransform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RotateAsync(_cts->Token()).Forget();

    // Drops subscriptions left from an earlier run, which would otherwise call ShowPopup twice for
    // one entry.
    _disposable.Clear();
    if (_interactableBase) {
        Engine::Transform* point = _interactableBase->GetGameObject()->GetTransform();
        _disposable.Add(_interactableBase->OnInteractAsObservable().Subscribe(
            [this, point](Interaction::IInteractAgent* const&) { ShowPopup(point); }));
        _disposable.Add(
            _interactableBase->OnExitInteractAsObservable().Subscribe([this](Interaction::IInteractAgent* const&) { HidePopup(); }));
        // The booster hides its pickup once taken or lapsed, with the player possibly still inside.
        _disposable.Add(_interactableBase->OnDisabledAsObservable().Subscribe([this](const Engine::Unit&) { HidePopup(); }));
    }
}

// _presenter is kept after its popup stops, so a non-null pointer alone does not mean that a popup
// is open.
Ui::RewardOptionPopupScreen* BoosterPickupView::RewardOptionPopupScreen() const {
    return _presenter && _presenter->IsRunning() ? _presenter->Screen() : nullptr;
}

void BoosterPickupView::ShowPopup(Engine::Transform* point) {
    if (RewardOptionPopupScreen() || !_gameplayScreenPresenter || !_boosterFlow || _boosterFlow->IsUsed())
        return;
    IBooster* booster = _boosterFlow->Booster();
    if (!booster)
        return;
    _presenter = _gameplayScreenPresenter->ScreenPopups().ShowScreen<Ui::RewardOptionPopupScreenPresenter, Ui::RewardOptionPopupScreen>(
        point, Ui::ScreenOpenType::Interactable, 1.0f);
    // Read again through the running check, since the presenter just returned may have no open
    // screen.
    Ui::RewardOptionPopupScreen* screen = RewardOptionPopupScreen();
    if (!screen)
        return;
    screen->Init(_gameplayScreenPresenter, _consumablesService, _rewardedAdsService, booster->GetBoosterId());
    const auto [label, fallback] = booster->BoosterLabel();
    screen->Run(label, fallback, booster->Price(), booster->AdsLocation(), [this] { OnOfferTaken(); }, booster->IsFirstTime());
}

void BoosterPickupView::HidePopup() {
    if (RewardOptionPopupScreen())
        _presenter->Stop();
}

void BoosterPickupView::OnOfferTaken() {
    // A second press before the pickup hides must not start the boost again. The popup closes
    // when the booster hides the pickup, not here inside the popup's own click.
    if (!_boosterFlow || _boosterFlow->IsUsed())
        return;
    // Booster() was found non-null in ShowPopup before the popup with this callback could open.
    _boosterFlow->Booster()->ActiveBooster();
    _boosterFlow->SetIsUsed(true);
}

// Turns the root once per frame until the token is cancelled. The speed is not scaled by frame
// time: a _rotateSpeed of 2 gives 120 degrees per second at 60 frames per second.
Engine::Task<> BoosterPickupView::RotateAsync(Engine::CancellationToken ct) {
    // The root may go with its scene before the view is cleared.
    const auto root = _skinRoot ? _skinRoot->GetHandle() : Engine::Handle<Engine::Component>();
    while (true) {
        if (_skinRoot && !root.IsDestroyed())
            _skinRoot->Rotate(glm::vec3(0.0f, _rotateSpeed, 0.0f));
        co_await Engine::Yield(ct);
    }
}

void BoosterPickupView::OnClear() {
    _disposable.Clear();
    HidePopup();
    // Moving the source out leaves _cts null, so the destructor has no spin left to cancel.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    // A non-null _skin means OnRun found both the pool and the id, so neither is checked again
    // here. OnRun resets position and rotation but not scale, which is why the scale is put back
    // on return.
    if (_skin) {
        _pool->Get(*GetFlow()->TryGetId()).Push(_skin);
        _skin->GetTransform()->SetLocalScale(glm::vec3(1.0f));
        _skin = nullptr;
    }
}

} // namespace Tarnvale::Gameplay::Buildings
