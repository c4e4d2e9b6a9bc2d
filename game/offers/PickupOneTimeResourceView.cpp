/*
 * Runs one pickup from showing to stopping, around a skin borrowed from a pool and a popup tracked
 * through its presenter. Show swaps the skin and is shared by Active and WaitEnter, while the two
 * waits complete on trigger events. OnInit has to run first, since it finds the trigger, pool and
 * services that the other methods use. Without a pool the pickup still runs, but shows no skin.
 */
#include "game/offers/PickupOneTimeResourceView.h"

#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumableRewardPool.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/interaction/pickups/OneTimePickupTrigger.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/RewardOptionPopupScreen.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

PickupOneTimeResourceView::~PickupOneTimeResourceView() = default;

void PickupOneTimeResourceView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    // The copy constructor carries over the source's skin root; left unmapped, the copy would
    // parent its skins under the original's transform.
    _skinRoot = map.MapAs(_skinRoot);
}

const Engine::FieldList<PickupOneTimeResourceView>& PickupOneTimeResourceView::Fields() {
    using V = PickupOneTimeResourceView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("PickupOneTimeResourceView").Field("_skinRoot", &V::_skinRoot);
    return fields;
}

void PickupOneTimeResourceView::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    _trigger = flow->GetGameObject()->GetComponentInChildren<Pickup::OneTimePickupTrigger>(true);
    _gameplayScreenPresenter = flow->TryResolve<Hud::GameplayScreenPresenter>();
    _consumablesService = flow->TryResolve<Consumables::ConsumablesService>();
    _rewardedAdsService = flow->TryResolve<Services::Ads::RewardedAdsService>();
    // Only a raw pointer is kept, so the pool has to outlive this view's use of it.
    if (auto pools = flow->TryResolve<World::GameplayPoolsService>())
        _pool = &pools->Get<Consumables::ConsumableRewardPool>();
}

bool PickupOneTimeResourceView::IsOnTrigger() const {
    return _trigger && _trigger->IsOnTrigger();
}

glm::vec3 PickupOneTimeResourceView::Position() const {
    return GetFlow()->GetTransform()->Position();
}

void PickupOneTimeResourceView::Active(const Consumables::ConsumableData& consumable) {
    _consumable = &consumable;
    Show();
}

void PickupOneTimeResourceView::Show() {
    GetFlow()->RunAsync().Forget();
    // The old skin goes back before a new one is popped, so repeated calls, such as Active
    // followed by WaitEnter, don't hold two. The push reads _skinConsumable, so that field may be
    // cleared only afterwards.
    PushToPool(_skin);
    _skin = nullptr;
    _skinConsumable = nullptr;
    if (!_pool || !_consumable || !_consumable->Id())
        return;
    _skin = Pools::KeyedSceneObjectPoolsStorageExtension::Pop(*_pool, *_consumable->Id(), true);
    _skinConsumable = _consumable;
    // Position and rotation are reset under the root so the skin sits exactly on it; glm's
    // quaternion takes w first, making this the identity. Scale is reset in PushToPool instead.
    if (_skin && _skinRoot) {
        _skin->GetTransform()->SetParent(_skinRoot, false);
        _skin->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
        _skin->GetTransform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

Engine::Task<> PickupOneTimeResourceView::WaitEnter(Engine::CancellationToken ct) {
    Show();
    // With no trigger there is no event to wait for, so the wait throws.
    if (!_trigger)
        throw Engine::InvalidOperationException("PickupOneTimeResourceView on '" + GetGameObject()->Path() +
                                                "' has no OneTimePickupTrigger.");
    co_await Engine::FirstAsync(_trigger->OnEnterInteractAsObservable(), ct);
}

Engine::Task<> PickupOneTimeResourceView::WaitExit(Engine::CancellationToken ct) {
    if (!_trigger)
        throw Engine::InvalidOperationException("PickupOneTimeResourceView on '" + GetGameObject()->Path() +
                                                "' has no OneTimePickupTrigger.");
    co_await Engine::FirstAsync(_trigger->OnExitInteractAsObservable(), ct);
}

Ui::RewardOptionPopupScreen* PickupOneTimeResourceView::RewardOptionPopupScreen() const {
    // The presenter pointer is kept after the popup closes, so its running state, not the pointer
    // alone, tells whether a popup is open.
    return _presenter && _presenter->IsRunning() ? _presenter->Screen() : nullptr;
}

void PickupOneTimeResourceView::ShowPopup(const Core::ScriptableId& rewardAdId, const Consumables::ConsumablesData& consumablesData,
                                          const std::vector<Consumables::RewardAmountConfig>& rewards,
                                          const Consumables::RewardAmountConfig& price, const std::string& placement,
                                          std::function<void()> onSuccess) {
    // While a popup is open, a further call is dropped together with its onSuccess.
    if (RewardOptionPopupScreen() || !_gameplayScreenPresenter || !_trigger)
        return;
    _presenter = _gameplayScreenPresenter->ScreenPopups().ShowScreen<Ui::RewardOptionPopupScreenPresenter, Ui::RewardOptionPopupScreen>(
        _trigger->GetGameObject()->GetTransform(), Ui::ScreenOpenType::Interactable, 1.0f);
    // Reading back through the accessor turns a null or non-running presenter into a null screen,
    // so Init and Run are skipped.
    Ui::RewardOptionPopupScreen* screen = RewardOptionPopupScreen();
    if (!screen)
        return;
    screen->Init(_gameplayScreenPresenter, _consumablesService, _rewardedAdsService, rewardAdId);
    screen->Run(consumablesData, rewards, price, placement, std::move(onSuccess), false);
}

void PickupOneTimeResourceView::HidePopup() {
    // A non-null screen already implies that _presenter is set and running.
    if (RewardOptionPopupScreen())
        _presenter->Stop();
}

void PickupOneTimeResourceView::Deactivate() {
    GetFlow()->Stop();
}

bool PickupOneTimeResourceView::PushToPool(Engine::GameObject* skin) {
    // The key is the consumable the skin was taken for, not the current one: when Active switches
    // from A to B, the A skin still goes back under A's id.
    if (!skin || !_pool || !_skinConsumable || !_skinConsumable->Id())
        return false;
    Pools::KeyedSceneObjectPoolsStorageExtension::Push(*_pool, *_skinConsumable->Id(), skin);
    skin->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    return true;
}

void PickupOneTimeResourceView::OnStop() {
    PushToPool(_skin);
    // Cleared so that a later Show can't push the same skin a second time.
    _skin = nullptr;
    _skinConsumable = nullptr;
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
