/*
 * Shows a price on a button and turns its clicks into a stream of paid clicks. OnClick first fills
 * in the price and icon, then returns the view's click stream filtered by a predicate that also
 * does the payment. Subscribers therefore see a click only after the withdrawal has been
 * requested, and without a subscription no payment takes place.
 */
#include "game/presentation/widgets/HardCurrencyView.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui {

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
    // An empty sprite name keeps the icon as it is.
    if (_icon && !sprite.empty())
        _icon->SetSpriteName(sprite);
}

Engine::Observable<Engine::Unit> HardCurrencyView::OnClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_button);
}

Engine::Observable<Engine::Unit> HardCurrencyComponent::OnClick(HardCurrencyView& view, Tarnvale::Consumables::ConsumablesService& consumables,
                                                                const Tarnvale::Consumables::ConsumablesData* data,
                                                                std::function<void()> notEnough,
                                                                const Tarnvale::Consumables::RewardAmountConfig& price) {
    // The empty reward list makes the shared overload skip the giving step and only withdraw.
    return OnClick(view, consumables, data, std::move(notEnough), {}, price);
}

Engine::Observable<Engine::Unit> HardCurrencyComponent::OnClick(HardCurrencyView& view, Tarnvale::Consumables::ConsumablesService& consumables,
                                                                const Tarnvale::Consumables::ConsumablesData* data,
                                                                std::function<void()> notEnough,
                                                                std::vector<Tarnvale::Consumables::RewardAmountConfig> rewards,
                                                                const Tarnvale::Consumables::RewardAmountConfig& price) {
    view.SetPrice(price.Amount);
    // The icon is optional: without data, or without an entry for the price's name, the view keeps
    // its present icon and the button still works.
    if (data)
        if (const Tarnvale::Consumables::ConsumableData* consumable = data->GetData(price.Name))
            view.SetIcon(consumable->Sprite());
    Tarnvale::Consumables::ConsumablesService* ledger = &consumables;
    // The lambda outlives this call, so it owns copies of the price, rewards and callback and
    // holds the service by pointer. As usual for Where, the predicate runs for each subscription,
    // so two subscribers would pay twice for one click.
    return view.OnClickAsObservable().Where(
        [ledger, price, rewards = std::move(rewards), notEnough = std::move(notEnough)](const Engine::Unit&) {
            // The balance is tested at click time, not when binding. At a price of 50, a balance
            // of 30 calls notEnough and the click is dropped; a balance of 80 goes on to the
            // withdrawal.
            if (!ledger->HasEnoughAmount(price)) {
                if (notEnough)
                    notEnough();
                return false;
            }
            if (!rewards.empty())
                ledger->TryGiveAmount(rewards, Tarnvale::Consumables::TransactionSource("RewardedAd", TransactionType), 1.0f);
            ledger->WithdrawAmount(price, Tarnvale::Consumables::TransactionSource(TransactionName, TransactionType), 1.0f);
            return true;
        });
}

} // namespace Tarnvale::Gameplay::Ui
