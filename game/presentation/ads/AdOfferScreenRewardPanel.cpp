/*
 * Turns a list of earned rewards into pooled item views under one storage transform, and hands the
 * views back when the panel is cleared. Init supplies the pool and the catalogue, SetInfo narrows
 * to SetRewards, and SetRewards takes a view for each usable row and remembers it in _itemInfos.
 * That list is the record of what is owed to the pool, so a view that is not shown must be pushed
 * back at once. Clicks are only passed on as a stream.
 */
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui::Ads {

// The pool, the catalogue and the list of shown views stay behind: a copy that shared the list
// would push the same views to the pool a second time. The copy needs its own Init.
AdOfferScreenRewardPanel::AdOfferScreenRewardPanel(const AdOfferScreenRewardPanel& other)
    : Component(other), TitleText(other.TitleText), ButtonText(other.ButtonText), _root(other._root),
      _button(other._button), _backgroundButton(other._backgroundButton),
      _consumableItemsStorage(other._consumableItemsStorage), _title(other._title) {}

const Engine::FieldList<AdOfferScreenRewardPanel>& AdOfferScreenRewardPanel::Fields() {
    using C = AdOfferScreenRewardPanel;
    static const Engine::FieldList<C> fields = Engine::FieldList<C>("AdOfferScreenRewardPanel")
                                                   .Field("_root", &C::_root)
                                                   .Field("_button", &C::_button)
                                                   .Field("_backgroundButton", &C::_backgroundButton)
                                                   .Field("_consumableItemsStorage", &C::_consumableItemsStorage)
                                                   .Field("_title", &C::_title)
                                                   .Field("TitleText", &C::TitleText)
                                                   .Field("ButtonText", &C::ButtonText);
    return fields;
}

void AdOfferScreenRewardPanel::SetParts(Engine::GameObject* root, Engine::Button* button, Engine::Button* backgroundButton,
                                        Engine::Transform* consumableItemsStorage, Engine::Text* title) {
    _root = root;
    _button = button;
    _backgroundButton = backgroundButton;
    _consumableItemsStorage = consumableItemsStorage;
    _title = title;
}

void AdOfferScreenRewardPanel::Init(Pools::ISceneObjectPool* pool,
                                    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData) {
    if (!pool || !consumablesData)
        throw Engine::ArgumentNullException("AdOfferScreenRewardPanel needs the item-view pool and the catalogue");
    // Clear returns views to whichever pool is stored at that moment, so clear the panel before
    // running Init again with a different pool.
    _pool = pool;
    _consumablesData = std::move(consumablesData);
    TitleText.SetLocalizedText();
    ButtonText.SetLocalizedText();
}

void AdOfferScreenRewardPanel::SetInfo(const std::optional<::Tarnvale::Consumables::RewardAmountConfig>& reward) {
    if (!reward) {
        ShowRoot(false);
        return;
    }
    ::Tarnvale::Consumables::RewardAmountConfig row;
    // Only the name and the amount are carried over; the row's other fields keep their defaults.
    row.Name = reward->Name;
    row.Amount = reward->Amount;
    SetRewards({row});
}

// Rows are appended to those already shown, so call Clear between two lists. The empty-list path
// only hides the root; views taken earlier stay listed until Clear.
void AdOfferScreenRewardPanel::SetRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards) {
    if (rewards.empty()) {
        ShowRoot(false);
        return;
    }
    if (!_pool)
        throw Engine::InvalidOperationException("AdOfferScreenRewardPanel.SetRewards before Init");
    ShowRoot(true);
    for (const ::Tarnvale::Consumables::RewardAmountConfig& reward : rewards) {
        // Checked before a view is taken, so a nameless row never touches the pool.
        if (reward.Name.empty())
            continue;
        UiConsumableItemInfo* info = TakeItemView(*_pool, _consumableItemsStorage);
        if (!info)
            continue;
        Engine::GameObject* view = info->GetGameObject();
        const ::Tarnvale::Consumables::ConsumableData* data = _consumablesData->GetData(reward.Name);
        if (!data) {
            Engine::Log::Error("[AdOfferScreenRewardPanel] Consumable '{}' not found in ConsumablesData. Check config for typos.",
                               reward.Name);
            // The view was already taken for this row and is not in _itemInfos yet, so Clear would
            // not find it; it has to go back here. With three rows whose second name is unknown,
            // two views end up listed.
            _pool->Push(view);
            continue;
        }
        info->SetAmount(reward.Amount);
        info->SetIcon(data->Sprite());
        _itemInfos.push_back(info);
    }
}

UiConsumableItemInfo* AdOfferScreenRewardPanel::TakeItemView(Pools::ISceneObjectPool& pool, Engine::Transform* parent) {
    Engine::GameObject* view = pool.Pop(true);
    if (!view)
        return nullptr;
    auto* info = view->GetComponent<UiConsumableItemInfo>();
    if (!info) {
        pool.Push(view);
        return nullptr;
    }
    Engine::Transform* transform = view->GetTransform();
    // False keeps the local values instead of the world placement. They are then set outright,
    // because a pooled view may still carry the position, scale or size of its last use.
    transform->SetParent(parent, false);
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalScale({1, 1, 1});
    // A plain Transform has no size delta, so such a view keeps its own size.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform))
        rect->SetSizeDelta({kItemSize, kItemSize});
    return info;
}

// Emptying the list afterwards matters: a second Clear would otherwise push the same views again.
void AdOfferScreenRewardPanel::Clear() {
    ShowRoot(false);
    for (UiConsumableItemInfo* info : _itemInfos)
        if (_pool && info)
            _pool->Push(info->GetGameObject());
    _itemInfos.clear();
}

Engine::Observable<Engine::Unit> AdOfferScreenRewardPanel::OnClickButtonAsObservable() const {
    return ClickStreams::Of(_button).Merge(ClickStreams::Of(_backgroundButton));
}

// Without a root the panel has nothing to switch, and the rows are still filled and cleared as
// usual.
void AdOfferScreenRewardPanel::ShowRoot(bool shown) {
    if (_root)
        _root->SetActive(shown);
}

} // namespace Tarnvale::Gameplay::Ui::Ads
