/*
 * Fills a fixed set of item views from the shop's hard currency packs and passes their presses to
 * the caller's action. The panel's Init collects the item views and its Run pairs them with packs
 * by index, so Init must come first. Each item writes its texts and renews its click subscription
 * at every Run, which makes repeated listings harmless to the number of purchases. Clear releases
 * the clicks and forgets the items, so another Init is needed before packs can be listed again.
 */
#include "game/shop/screens/ShopHardCurrencyPanelView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/shop/ShopData.h"
#include "game/shop/ShopItems.h"
#include "game/shop/service/ShopService.h"

namespace Tarnvale::Shop::Screens {

// The shop, the pack record, the click subscription and the captured price format are not carried
// over, so a copy needs its own Init and Run.
ShopHardCurrencyPanelItem::ShopHardCurrencyPanelItem(const ShopHardCurrencyPanelItem& other)
    : Engine::Component(other), _titleText(other._titleText), _amountText(other._amountText),
      _crossedOutAmountText(other._crossedOutAmountText), _icon(other._icon), _buyButtonText(other._buyButtonText),
      _buyButton(other._buyButton), _budge(other._budge) {}

const Engine::FieldList<ShopHardCurrencyPanelItem>& ShopHardCurrencyPanelItem::Fields() {
    using S = ShopHardCurrencyPanelItem;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopHardCurrencyPanelItem")
                                                   .Field("_titleText", &S::_titleText)
                                                   .Field("_amountText", &S::_amountText)
                                                   .Field("_crossedOutAmountText", &S::_crossedOutAmountText)
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_buyButtonText", &S::_buyButtonText)
                                                   .Field("_buyButton", &S::_buyButton)
                                                   .Field("_budge", &S::_budge);
    return fields;
}

// Keeps addresses, not copies, so a new list from the shop needs a new Init. Nothing is drawn
// until Run.
void ShopHardCurrencyPanelItem::Init(ShopService& shopService, const ShopHardCurrencyItemInfo& info) {
    _shopService = &shopService;
    _info = &info;
}

void ShopHardCurrencyPanelItem::Run(const HardCurrencyBuyAction& onClickBuyAction) {
    if (!_info || !_info->Data)
        return;
    const ShopHardCurrencyItemData& data = *_info->Data;
    // A copy: the look-up may finish after the shop has replaced its records.
    _titleBinding = data.TitleLocalized;
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_titleBinding, _titleText, data.Title);
    if (_amountText)
        _amountText->SetText(Utils::AcronymedPrint::ToString(data.Amount));
    if (_icon)
        _icon->SetSpriteName(data.Icon);
    if (_buyButtonText)
        _buyButtonText->SetText(_info->Price);
    if (_crossedOutAmountText) {
        // The label holds the format only until the first price is written into it. The text is
        // therefore read once and kept, as a later Run would otherwise take the previous price for
        // the format.
        if (!_formatTaken) {
            _crossedOutFormat = _crossedOutAmountText->GetText();
            _formatTaken = true;
        }
        // The amount decides the visibility, while the text comes from CrossedOutPrice. A
        // CrossedAmount of 0 hides both this label and the object switched below; 500 shows both.
        const bool crossed = data.CrossedAmount >= 1;
        _crossedOutAmountText->GetGameObject()->SetActive(crossed);
        if (crossed)
            _crossedOutAmountText->SetText(Engine::TextFormat::Format(_crossedOutFormat, _info->CrossedOutPrice));
    }
    if (_budge)
        _budge->SetActive(data.CrossedAmount > 0);
    // The old subscription goes before the new one is made; otherwise a single press would call
    // the action once for each earlier Run.
    Clear();
    if (!_buyButton)
        return;
    ShopService* shop = _shopService;
    Engine::Transform* view = GetGameObject()->GetTransform();
    // Built once and captured by copy, so a press sends the pack that this Run listed.
    HardCurrencyBuyInfo buy{"hard", _buyButton->GetGameObject()->Name(), _info, view};
    // The handler captures values instead of this item, including its own copy of the action, so
    // the caller may reset the original.
    _disposable = _buyButton->OnButtonClickAsObservable().Subscribe([shop, buy, onClickBuyAction](const Engine::Unit&) {
        // Presses during a running hard currency purchase are dropped here, before the action is
        // called.
        if (shop && shop->IsPurchasingHardCurrencyItem())
            return;
        if (onClickBuyAction)
            onClickBuyAction(buy);
    });
}

void ShopHardCurrencyPanelItem::Clear() {
    // The move empties the member, so Clear may be called repeatedly, as Run, the panel and
    // OnDestroy do.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

void ShopHardCurrencyPanelItem::OnDestroy() { Clear(); }

ShopHardCurrencyPanelView::ShopHardCurrencyPanelView(const ShopHardCurrencyPanelView& other)
    : ShopPanelView(other), _itemsRoot(other._itemsRoot), _titleText(other._titleText) {}

const Engine::FieldList<ShopHardCurrencyPanelView>& ShopHardCurrencyPanelView::Fields() {
    using S = ShopHardCurrencyPanelView;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("ShopHardCurrencyPanelView").Field("_itemsRoot", &S::_itemsRoot).Field("TitleText", &S::_titleText);
    return fields;
}

void ShopHardCurrencyPanelView::Init(ShopService& shopService) {
    _shopService = &shopService;
    _panelItems.clear();
    // The true argument includes inactive objects. Run switches spare items off, and a later Init
    // still has to find them.
    if (_itemsRoot)
        _itemsRoot->GetGameObject()->GetComponentsInChildren(_panelItems, true);
    _collected = true;
    _titleText.SetLocalizedText();
}

void ShopHardCurrencyPanelView::Run(const HardCurrencyBuyAction& onClickBuyAction) {
    // The list is asked for at each Run, so an update is picked up without another Init. With no
    // shop or no list the items stay as they were.
    const std::vector<ShopHardCurrencyItemInfo>* packs = _shopService ? _shopService->GetHardCurrencyItems() : nullptr;
    if (!packs) {
        Engine::Log::Error("ShopHardCurrencyPanelView Run _shopService.GetHardCurrencyItems() is null");
        return;
    }
    for (std::size_t i = 0; i < _panelItems.size(); ++i) {
        ShopHardCurrencyPanelItem* item = _panelItems[i];
        // With 6 items and 4 packs, items 0 to 3 are filled and items 4 and 5 are hidden and lose
        // their clicks. With 8 packs the last two are not listed.
        const bool shown = i < packs->size();
        item->GetGameObject()->SetActive(shown);
        if (!shown) {
            item->Clear();
            continue;
        }
        item->Init(*_shopService, (*packs)[i]);
        item->Run(onClickBuyAction);
    }
    // Rebuilt after the loop, when the visibility and the texts are final, so the layout fits the
    // new content at once.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<Engine::RectTransform*>(GetGameObject()->GetTransform()));
}

void ShopHardCurrencyPanelView::Clear() {
    // Set by Init and reset below, so a second Clear returns at once.
    if (!_collected)
        return;
    for (ShopHardCurrencyPanelItem* item : _panelItems)
        item->Clear();
    _panelItems.clear();
    _collected = false;
}

} // namespace Tarnvale::Shop::Screens
