/*
 * Fills one advert reward row with an icon and a formatted amount, and passes clearing on to its
 * advert button. SetInfo looks the reward up in the consumables data and then hands the amount to
 * SetAmount, which can also be called alone to change just the number.
 */
#include "game/buildings/ui/trade/TradeScreenGetResourcesPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/presentation/ads/RewardedAdButton.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<TradeScreenGetResourcesPanel>& TradeScreenGetResourcesPanel::Fields() {
    using P = TradeScreenGetResourcesPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("TradeScreenGetResourcesPanel")
                                                   .Field("_getResourceButton", &P::_getResourceButton)
                                                   .Field("_icon", &P::_icon)
                                                   .Field("_text", &P::_text);
    return fields;
}

// The label format is not copied, so a copy reads it from its own label on its first SetAmount.
TradeScreenGetResourcesPanel::TradeScreenGetResourcesPanel(const TradeScreenGetResourcesPanel& other)
    : Engine::Component(other), _getResourceButton(other._getResourceButton), _icon(other._icon), _text(other._text) {}

void TradeScreenGetResourcesPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _getResourceButton = map.MapAs(_getResourceButton);
    _icon = map.MapAs(_icon);
    _text = map.MapAs(_text);
}

void TradeScreenGetResourcesPanel::SetInfo(const Consumables::RewardAmountConfig& reward,
                                           const Consumables::ConsumablesData& data) {
    // A reward name without data leaves the previous icon in place, while the amount is still
    // written.
    if (_icon)
        if (const auto* consumable = data.GetData(reward.Name))
            _icon->SetSpriteName(consumable->Sprite());
    SetAmount(reward.Amount);
}

void TradeScreenGetResourcesPanel::SetAmount(int amount) {
    if (!_text)
        return;
    // SetText below overwrites the placeholder, so the format must be saved first. With a label of
    // "+{0}", a second read would find only the finished number and later amounts could not be
    // inserted.
    if (_amountLabelFormat.empty())
        _amountLabelFormat = _text->GetText();
    _text->SetText(Engine::TextFormat::Format(_amountLabelFormat, Utils::AcronymedPrint::ToString(amount)));
}

void TradeScreenGetResourcesPanel::Clear() {
    if (_getResourceButton)
        _getResourceButton->Clear();
}

} // namespace Tarnvale::Gameplay::Buildings
