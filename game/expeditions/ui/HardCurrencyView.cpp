/*
 * Shows a price and an icon on a button and turns its clicks into a stream of paid purchases. The
 * view forwards to widgets that may be absent, while the component fills the view first and then
 * filters the click stream, so that a click reaches the subscriber only after the price has been
 * withdrawn.
 */
#include "game/expeditions/ui/HardCurrencyView.h"

#include <string>

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

const Engine::FieldList<HardCurrencyView>& HardCurrencyView::Fields() {
    using V = HardCurrencyView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("HardCurrencyView")
                                                   .Field("_button", &V::_button)
                                                   .Field("_priceLabel", &V::_priceLabel)
                                                   .Field("_icon", &V::_icon);
    return fields;
}

void HardCurrencyView::SetPrice(int amount) {
    if (_priceLabel)
        _priceLabel->SetText(std::to_string(amount));
}

void HardCurrencyView::SetIcon(const std::string& sprite) {
    // An empty name keeps the sprite already shown.
    if (_icon && !sprite.empty())
        _icon->SetSpriteName(sprite);
}

Engine::Observable<Engine::Unit> HardCurrencyView::OnClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_button);
}

Engine::Observable<Engine::Unit> HardCurrencyComponent::OnClick(HardCurrencyView& view, Consumables::ConsumablesService& consumables,
                                                                const Consumables::ConsumablesData* data,
                                                                std::function<void()> notEnough,
                                                                const Consumables::RewardAmountConfig& price) {
    view.SetPrice(price.Amount);
    // Without data, or without a record for the price's name, the button keeps its present icon.
    if (data)
        if (const Consumables::ConsumableData* consumable = data->GetData(price.Name))
            view.SetIcon(consumable->Sprite());
    Consumables::ConsumablesService* ledger = &consumables;
    // The filter itself takes the payment: at a price of 50 with 30 held it drops the click, with
    // 80 held it withdraws 50 and lets the click through. The price is captured by value, because
    // clicks come long after this call has returned.
    return view.OnClickAsObservable().Where([ledger, price, notEnough = std::move(notEnough)](const Engine::Unit&) {
        if (!ledger->HasEnoughAmount(price)) {
            if (notEnough)
                notEnough();
            return false;
        }
        ledger->ChangeAmount(price.Name, -price.Amount, Consumables::TransactionSource(TransactionName, TransactionType));
        return true;
    });
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
