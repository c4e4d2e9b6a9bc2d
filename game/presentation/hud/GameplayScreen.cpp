/*
 * Holds the HUD's authored widgets and passes them on to other code, while it runs the consumable
 * counters and the expeditions buttons itself. Widgets arrive through the reflected fields or
 * SetParts, and Run then builds the counter block from them, so they must be in place before it.
 * Run also keeps the expeditions service, which later decides whether counter lookups give an
 * answer. Expeditions buttons are borrowed from a pool and recorded by group name until they are
 * removed one by one or Clear returns them all.
 */
#include "game/presentation/hud/GameplayScreen.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/pools/InjectingSceneObjectPoolBehaviour.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "game/presentation/widgets/BaseButton.h"

namespace Tarnvale::Gameplay::Hud {

// The hash is computed once and kept. Callers pass this value to PlayHandAnimation, which compares
// against it to recognise Focus.
int GameplayScreen::FocusAnim() {
    static const int hash = Engine::Animator::StringToHash("Focus");
    return hash;
}

int GameplayScreen::IdleAnim() {
    static const int hash = Engine::Animator::StringToHash("Idle");
    return hash;
}

// Copies the same members that Fields registers, so a new authored member has to be added in both
// places. Runtime state starts fresh: the copy has no counter block, no recorded buttons, no
// expeditions service and no pool given by code. The counter block is held by a unique_ptr, which
// rules out a defaulted copy.
GameplayScreen::GameplayScreen(const GameplayScreen& other)
    : Component(other),
      _canvasGroup(other._canvasGroup),
      _popupsSafeTop(other._popupsSafeTop),
      _hardConsumableCountersParent(other._hardConsumableCountersParent),
      _shortCountersRoot(other._shortCountersRoot),
      _shortCountersParent(other._shortCountersParent),
      _shortCountersButton(other._shortCountersButton),
      _allCountersRoot(other._allCountersRoot),
      _allCountersParent(other._allCountersParent),
      _allCountersButton(other._allCountersButton),
      _allCountersScrollRect(other._allCountersScrollRect),
      _consumableCountersPool(other._consumableCountersPool),
      _consumableCountersHardPool(other._consumableCountersHardPool),
      _expeditionsButtonsRoot(other._expeditionsButtonsRoot),
      _expeditionsButtonsPool(other._expeditionsButtonsPool),
      _craftStatusButton(other._craftStatusButton),
      _minimapButton(other._minimapButton),
      _questsButton(other._questsButton),
      _shopButton(other._shopButton),
      _adOfferButton(other._adOfferButton),
      _pauseButton(other._pauseButton),
      _hiderScreen(other._hiderScreen),
      _handAnimator(other._handAnimator),
      _inventoryButton(other._inventoryButton),
      _inAppOfferButton(other._inAppOfferButton),
      _noAdsButton(other._noAdsButton),
      _weaponBoosterButton(other._weaponBoosterButton),
      _weaponBoosterPanel(other._weaponBoosterPanel),
      _oneTimeWeaponPanel(other._oneTimeWeaponPanel),
      _speedUpBoosterPanel(other._speedUpBoosterPanel),
      _weaponUpgradeStatusPanel(other._weaponUpgradeStatusPanel) {}

GameplayScreen::~GameplayScreen() = default;

const Engine::FieldList<GameplayScreen>& GameplayScreen::Fields() {
    using S = GameplayScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("GameplayScreen")
                                                   .Field("_canvasGroup", &S::_canvasGroup)
                                                   .Field("_popupsSafeTop", &S::_popupsSafeTop)
                                                   .Field("_hardConsumableCountersParent", &S::_hardConsumableCountersParent)
                                                   .Field("_shortCountersRoot", &S::_shortCountersRoot)
                                                   .Field("_shortCountersParent", &S::_shortCountersParent)
                                                   .Field("_shortCountersButton", &S::_shortCountersButton)
                                                   .Field("_allCountersRoot", &S::_allCountersRoot)
                                                   .Field("_allCountersParent", &S::_allCountersParent)
                                                   .Field("_allCountersButton", &S::_allCountersButton)
                                                   .Field("_allCountersScrollRect", &S::_allCountersScrollRect)
                                                   .Field("_consumableCountersPool", &S::_consumableCountersPool)
                                                   .Field("_consumableCountersHardPool", &S::_consumableCountersHardPool)
                                                   .Field("_expeditionsButtonsRoot", &S::_expeditionsButtonsRoot)
                                                   .Field("_expeditionsButtonsPool", &S::_expeditionsButtonsPool)
                                                   .Field("_craftStatusButton", &S::_craftStatusButton)
                                                   .Field("_minimapButton", &S::_minimapButton)
                                                   .Field("_questsButton", &S::_questsButton)
                                                   .Field("_shopButton", &S::_shopButton)
                                                   .Field("_adOfferButton", &S::_adOfferButton)
                                                   .Field("_pauseButton", &S::_pauseButton)
                                                   .Field("_hiderScreen", &S::_hiderScreen)
                                                   .Field("_handAnimator", &S::_handAnimator)
                                                   .Field("_inventoryButton", &S::_inventoryButton)
                                                   .Field("_inAppOfferButton", &S::_inAppOfferButton)
                                                   .Field("_noAdsButton", &S::_noAdsButton)
                                                   .Field("_weaponBoosterButton", &S::_weaponBoosterButton)
                                                   .Field("_weaponBoosterPanel", &S::_weaponBoosterPanel)
                                                   .Field("_oneTimeWeaponPanel", &S::_oneTimeWeaponPanel)
                                                   .Field("_speedUpBoosterPanel", &S::_speedUpBoosterPanel)
                                                   .Field("_weaponUpgradeStatusPanel", &S::_weaponUpgradeStatusPanel);
    return fields;
}

// Overwrites each widget listed here, also with null where a part was left unset. The canvas group
// and the popup margin are not part of it and keep their values. Call it before Run, which hands
// the counter block its own copy of these pointers.
void GameplayScreen::SetParts(const Parts& parts) {
    _hardConsumableCountersParent = parts.Counters.HardConsumableCountersParent;
    _shortCountersRoot = parts.Counters.ShortCountersInfo.CountersRoot;
    _shortCountersParent = parts.Counters.ShortCountersInfo.CountersParent;
    _shortCountersButton = parts.Counters.ShortCountersInfo.CountersButton;
    _allCountersRoot = parts.Counters.AllCountersInfo.CountersRoot;
    _allCountersParent = parts.Counters.AllCountersInfo.CountersParent;
    _allCountersButton = parts.Counters.AllCountersInfo.CountersButton;
    _allCountersScrollRect = parts.Counters.AllCountersScrollRect;
    // Both counter pools come from the outer struct; pools set inside parts.Counters are not read.
    _consumableCountersPool = parts.CountersPool;
    _consumableCountersHardPool = parts.HardCountersPool;
    _expeditionsButtonsRoot = parts.ExpeditionsButtonsRoot;
    // Goes to a separate member typed as the pool interface, so code may supply any
    // implementation. The authored pool stays untouched and serves when this one is null.
    _codeExpeditionsPool = parts.ExpeditionsButtonsPool;
    _craftStatusButton = parts.CraftStatus;
    _minimapButton = parts.Minimap;
    _questsButton = parts.Quests;
    _shopButton = parts.Shop;
    _adOfferButton = parts.AdOffer;
    _noAdsButton = parts.NoAds;
    _pauseButton = parts.Pause;
    _hiderScreen = parts.Hider;
    _handAnimator = parts.Hand;
    _inventoryButton = parts.Inventory;
    _inAppOfferButton = parts.InAppOffer;
    _weaponBoosterButton = parts.WeaponBooster;
    _weaponBoosterPanel = parts.WeaponBoosterRunning;
    _oneTimeWeaponPanel = parts.OneTimeWeapon;
    _speedUpBoosterPanel = parts.SpeedUp;
    _weaponUpgradeStatusPanel = parts.WeaponStatus;
}

// Regroups the flat members, which are kept flat so that each can be registered as a field, into
// the struct the counter block takes. It is the reverse of what SetParts does with the counters.
ConsumableCounterParts GameplayScreen::CounterParts() const {
    ConsumableCounterParts parts;
    parts.HardConsumableCountersParent = _hardConsumableCountersParent;
    // The values are positional: root, parent, button. Keep that order here and in the next group.
    parts.ShortCountersInfo = {_shortCountersRoot, _shortCountersParent, _shortCountersButton};
    parts.AllCountersInfo = {_allCountersRoot, _allCountersParent, _allCountersButton};
    parts.AllCountersScrollRect = _allCountersScrollRect;
    parts.ConsumableCountersPool = _consumableCountersPool;
    parts.ConsumableCountersHardPool = _consumableCountersHardPool;
    return parts;
}

// A pool given by code wins over the authored one, and the result is null when neither is set. The
// choice is made anew on each call, so the pool must not change while buttons are out, or they
// would be pushed to a pool that never popped them.
Pools::ISceneObjectPool* GameplayScreen::ExpeditionsPool() const {
    if (_codeExpeditionsPool)
        return _codeExpeditionsPool;
    return _expeditionsButtonsPool;
}

// Before Run there is no service, and the answer is false. Afterwards the service is asked each
// time, so nothing is cached here.
bool GameplayScreen::InExpedition() const { return _expeditionsService && _expeditionsService->IsExpedition(); }

void GameplayScreen::Run(IHudConsumables& consumables, Toasts::ToastsService* toasts, IHudExpeditions& expeditions) {
    // Only the address is kept, so the service must outlive every later counter lookup on this
    // screen.
    _expeditionsService = &expeditions;
    // Created in an expedition too, where it is initialised but not run. Counters() dereferences
    // this pointer, so it may be used only after this line.
    _consumableCounter = std::make_unique<ConsumableCounter>(CounterParts());
    _consumableCounter->Init(&consumables, toasts);
    if (!expeditions.IsExpedition()) {
        _consumableCounter->Run();
    } else {
        // No counters run there (fly-ins go to the inventory button): hide the block, its buttons too.
        if (_shortCountersRoot)
            _shortCountersRoot->SetActive(false);
        if (_allCountersRoot)
            _allCountersRoot->SetActive(false);
        if (_hardConsumableCountersParent)
            _hardConsumableCountersParent->GetGameObject()->SetActive(false);
    }
    // A canvas group on the screen's own object replaces the authored one; without it, the
    // authored pointer stays.
    if (auto* group = GetGameObject()->GetComponent<Engine::CanvasGroup>())
        _canvasGroup = group;
}

void GameplayScreen::Show() { GetGameObject()->SetActive(true); }

void GameplayScreen::Hide() { GetGameObject()->SetActive(false); }

// Borrows an object from the pool, places it under the buttons root and records it under the group
// name. The pool keeps its role as owner: the returned button is good only until it is removed or
// the screen is cleared.
ExpeditionsButton* GameplayScreen::AddExpeditionsButton(const std::string& infoName, const std::string& icon) {
    Pools::ISceneObjectPool* pool = ExpeditionsPool();
    if (!pool)
        throw Engine::InvalidOperationException("The HUD has no expeditions buttons pool.");
    Engine::GameObject* object = pool->Pop(true);
    object->GetTransform()->SetParent(_expeditionsButtonsRoot, false);
    // The newest button comes first: adding A and then B shows B, A.
    object->GetTransform()->SetAsFirstSibling();
    auto* button = object->GetComponent<ExpeditionsButton>();
    if (!button) {
        // Hands the object back before throwing, so a template without the component does not
        // drain the pool.
        pool->Push(object);
        throw Engine::InvalidOperationException("The expeditions button template has no ExpeditionsButton.");
    }
    button->SetIcon(icon);
    // Names are not checked for duplicates. After adding the same name twice, lookup and removal
    // both act on the earlier button, since new entries go to the end of the list.
    _expeditionButtonInfos.push_back({infoName, button});
    return button;
}

void GameplayScreen::RemoveExpeditionsButton(const std::string& infoName) {
    auto it = std::find_if(_expeditionButtonInfos.begin(), _expeditionButtonInfos.end(),
                           [&](const ExpeditionButtonInfo& info) { return info.ExpeditionsArgsName == infoName; });
    // An unknown name is accepted quietly, so removing a group twice does no harm.
    if (it == _expeditionButtonInfos.end())
        return;
    // The push has to come before the erase, which invalidates the iterator. The entry is dropped
    // even when there is no pool to take the button.
    if (Pools::ISceneObjectPool* pool = ExpeditionsPool())
        pool->Push(it->Button->GetGameObject());
    _expeditionButtonInfos.erase(it);
}

// A linear search in order of adding, so the first match is the same entry that
// RemoveExpeditionsButton would take.
ExpeditionsButton* GameplayScreen::ExpeditionsButtonOf(const std::string& infoName) const {
    for (const ExpeditionButtonInfo& info : _expeditionButtonInfos)
        if (info.ExpeditionsArgsName == infoName)
            return info.Button;
    return nullptr;
}

void GameplayScreen::PlayHandAnimation(int animIndex, Engine::RectTransform* tr) {
    if (!_handAnimator)
        return;
    // The hash is known only at run time, so this is a comparison and not a switch. Any other
    // trigger skips the block and leaves the hand where it is.
    if (animIndex == FocusAnim()) {
        _handAnimatorIsPlaying = true;
        if (tr) {
            Engine::Transform* hand = _handAnimator->GetTransform();
            hand->SetParent(tr, true);
            // Must follow the reparenting, because a local position is measured from the current
            // parent: zero puts the hand on the target's origin.
            hand->SetLocalPosition(glm::vec3(0.0f));
        }
    }
    // Fired last, so the hand is already in place when the Focus animation starts.
    _handAnimator->SetTrigger(animIndex);
}

// The counter block is cleared but not destroyed, so Counters() still has an object to refer to
// afterwards.
void GameplayScreen::Clear() {
    if (_weaponUpgradeStatusPanel)
        _weaponUpgradeStatusPanel->Clear();
    if (_consumableCounter)
        _consumableCounter->Clear();
    if (Pools::ISceneObjectPool* pool = ExpeditionsPool())
        for (const ExpeditionButtonInfo& info : _expeditionButtonInfos)
            pool->Push(info.Button->GetGameObject());
    // Emptying the list keeps a second Clear from pushing the same buttons into the pool again.
    _expeditionButtonInfos.clear();
}

ConsumableCounterView* GameplayScreen::GetConsumableCounter(const Core::Guid& id) const {
    // The expedition check is needed besides the null check, because in an expedition the counter
    // block exists but was never run.
    if (InExpedition() || !_consumableCounter)
        return nullptr;
    return _consumableCounter->GetConsumableCounter(id);
}

ConsumableCounterHardView* GameplayScreen::GetConsumableHardCounter(const Core::Guid& id) const {
    // Comes before the throw below, so an expedition gives null. Called before Run, this method
    // throws, while GetConsumableCounter returns null.
    if (InExpedition())
        return nullptr;
    if (!_consumableCounter)
        throw Engine::KeyNotFoundException("counter is not found");
    return _consumableCounter->GetConsumableHardCounter(id);
}

// Unlike the lookups, this does not check for an expedition, so flights still start there. Before
// Run it does nothing. The task is let go, so the caller is not told when the icon lands.
void GameplayScreen::ShowConsumableFlyToast(const Core::Guid& id, glm::vec3 from, glm::vec3 to) {
    if (_consumableCounter)
        _consumableCounter->ShowConsumableFlyToastAsync(id, from, to).Forget();
}

} // namespace Tarnvale::Gameplay::Hud
