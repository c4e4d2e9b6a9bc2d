/*
 * Shows one no-ads offer with its consumable rewards and turns a press on it into a purchase. The
 * presenter's run picks the offer from the shop, fills the views and puts its subscriptions into
 * one bag, which a stop or the destructor disposes. A press passes copies of the services, the
 * offer's address and a weak handle to a static coroutine, so the purchase can finish without the
 * presenter. The rewards shown and the rewards given both come from ShopReward, read once at the
 * run and again after the purchase.
 */
#include "game/shop/offers/InterstitialPromoScreen.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/consumables/TransactionSource.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/shop/NoAdsItem.h"
#include "game/shop/ShopItems.h"
#include "game/shop/service/ShopService.h"

namespace Tarnvale::Shop::Offers {

const Engine::FieldList<InterstitialPromoScreen::LocalizedSettings>& InterstitialPromoScreen::LocalizedSettings::Fields() {
    using S = InterstitialPromoScreen::LocalizedSettings;
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("InterstitialPromoScreen.LocalizedSettings")
                                                   .Field("_titleField", &S::_titleField)
                                                   .Field("_descriptionField", &S::_descriptionField);
    return fields;
}

// A member added to the screen must be added here too, or a copy starts with its default value.
// The pointers are copied as they are; neither the button nor the item is cloned.
InterstitialPromoScreen::InterstitialPromoScreen(const InterstitialPromoScreen& other)
    : Gameplay::Ui::ScreenBase(other), _backgroundButton(other._backgroundButton), _noAdsItem(other._noAdsItem),
      _localizedSettings(other._localizedSettings) {}

const Engine::FieldList<InterstitialPromoScreen>& InterstitialPromoScreen::Fields() {
    using S = InterstitialPromoScreen;
    // The keys are separate from the member names: "NoAdsItem" fills _noAdsItem. Renaming a member
    // leaves its key as it was.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("InterstitialPromoScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("NoAdsItem", &S::_noAdsItem)
                                                   .Field("_localizedSettings", &S::_localizedSettings);
    return fields;
}

Engine::Observable<Engine::Unit> InterstitialPromoScreen::OnCloseButtonClickAsObservable() {
    // The qualified call reaches the base stream; an unqualified one would call this override
    // again without end.
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

InterstitialPromoScreenPresenter::InterstitialPromoScreenPresenter(Gameplay::Ui::ScreenFactory& factory,
                                                                   InterstitialPromoServices services)
    : ScreenPresenterBase(factory), _services(std::move(services)) {
    // Reads the member because the parameter has already been moved from. The sounds, toasts,
    // toast target and input blocker are left out of the check, as each is tested where it is
    // used.
    if (!_services.Interstitials || !_services.Shop || !_services.ConsumablesData || !_services.Consumables)
        throw Engine::ArgumentNullException("InterstitialPromoScreenPresenter needs the interstitials, the shop and the ledger");
}

InterstitialPromoScreenPresenter::~InterstitialPromoScreenPresenter() {
    // The base destructor cannot reach this class's OnStop, so the bag is released here as well.
    // After a stop the member is already null and nothing happens.
    if (auto bag = std::move(_disposables))
        bag->Dispose();
}

void InterstitialPromoScreenPresenter::OnRun(Engine::CancellationToken) {
    InterstitialPromoScreen& screen = *Screen();
    screen.Init();
    const std::vector<NoAdsItemInfo>& items = _services.Shop->ShopNoAdsItemsDatas();
    // The offer is the element at index 1, so one item is not enough. The run ends here before the
    // bag exists and before input is blocked.
    if (items.size() < 2) {
        Engine::Log::Error("[InterstitialPromo] ShopNoAdsItemsDatas is null or has less than 2 items. Cannot show promo.");
        Stop();
        return;
    }
    const NoAdsItemInfo* offer = &items[1];
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    _disposables->Add(screen.OnCloseButtonClickAsObservable().Subscribe([this](const Engine::Unit&) { Stop(); }));
    // The block goes into the same bag as the subscriptions, so input is freed by the same dispose
    // that ends the clicks.
    if (_services.PlayerInput)
        _disposables->Add(_services.PlayerInput->BlockInput());
    Shop::NoAdsItem* item = screen.NoAdsItem();
    if (!item)
        throw Engine::InvalidOperationException("InterstitialPromoScreen has no NoAdsItem");
    if (item->PriceText)
        item->PriceText->SetText(offer->Price);
    if (item->CrossedOutText)
        item->CrossedOutText->SetText(Engine::TextFormat::Format(_crossedOutFormat.Capture(*item->CrossedOutText), offer->CrossedOutPrice));
    ShowRewards(*item);
    // Only the presenter owns _self, so this handle expires with it. The click handler passes it
    // on instead of a bare pointer that the purchase could not check.
    std::weak_ptr<InterstitialPromoScreenPresenter*> self = _self;
    // The sound and the screen action come before the shop is asked, so a press that the shop then
    // refuses still produces both.
    _disposables->Add(Gameplay::Ui::ClickStreams::Of(item->Button).Subscribe([this, item, offer, self](const Engine::Unit&) {
        if (_services.Sounds && !item->SoundId.IsEmpty())
            _services.Sounds->RequestSoundPlay(item->SoundId);
        if (InterstitialPromoScreen* shown = Screen())
            shown->ScreenAction(InterstitialPromoScreen::NoAdsPromoAction);
        PurchaseAsync(_services, offer, self).Forget();
    }));
}

void InterstitialPromoScreenPresenter::ShowRewards(Shop::NoAdsItem& item) const {
    const std::vector<Consumables::RewardAmountConfig>& rewards = _services.Interstitials->ShopReward();
    // Rewards and views are paired by index, so the counts must match: 3 rewards with 2 views
    // throw before a single view is filled. A null view counts as a slot and is only skipped in
    // the loop.
    if (item.Consumables.size() != rewards.size())
        throw Engine::InvalidOperationException("ShopReward or noAdsItem is not some amount");
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        Gameplay::Ui::UiConsumableItemInfo* view = item.Consumables[i];
        if (!view)
            continue;
        const Consumables::ConsumableData* data = _services.ConsumablesData->GetData(rewards[i].Name);
        // A reward whose name has no data gets an empty sprite name, but its amount is still
        // shown.
        view->SetIcon(data ? data->Sprite() : std::string());
        view->SetAmount(rewards[i].Amount);
    }
}

// Static, with its arguments by value: the coroutine frame holds its own shared pointers across
// the wait and never needs this presenter's members.
Engine::Task<> InterstitialPromoScreenPresenter::PurchaseAsync(InterstitialPromoServices services, const NoAdsItemInfo* offer,
                                                               std::weak_ptr<InterstitialPromoScreenPresenter*> self) {
    // The shop refuses a second obtain while one runs: a press meanwhile gets false and nothing.
    const bool bought = co_await services.Shop->PurchaseNoAds(*offer->Data);
    // A false answer gives nothing and leaves the promo open, so the player can press again.
    if (!bought)
        co_return;
    // Paid is paid: the consumables are given even when the promo closed during the obtain.
    Engine::Transform* target = services.ToastTarget ? services.ToastTarget() : nullptr;
    for (const Consumables::RewardAmountConfig& row : services.Interstitials->ShopReward()) {
        // The reward is given before the toast checks below, so a missing target, toast service or
        // data entry costs only the animation.
        services.Consumables->TryGiveAmount(row, Consumables::TransactionSource("NoAds", "Interstitial"), 1.0f);
        const Consumables::ConsumableData* data = services.ConsumablesData->GetData(row.Name);
        if (!services.Toasts || !target || !data || !data->Id())
            continue;
        const glm::vec3 end = target->Position();
        // With a limit of 5, an amount of 3 flies 3 toasts and an amount of 200 flies 5. The full
        // amount has been given either way, and an amount of 0 flies none.
        const int flyups = std::min(services.Interstitials->MaxFlyups(), row.Amount);
        for (int i = 0; i < flyups; ++i)
            services.Toasts->ShowConsumableFlyToast(data->Id()->GetGuid(), end + glm::vec3(0, 2, 0), end, {});
    }
    // The lock fails once the presenter is gone, and then there is nothing left to close.
    if (auto alive = self.lock())
        (*alive)->Stop();
}

void InterstitialPromoScreenPresenter::OnStop() {
    // The bag moves to a local first, so the member is already null while the handlers are
    // released, and the destructor later finds nothing to do.
    if (auto bag = std::move(_disposables))
        bag->Dispose();
}

} // namespace Tarnvale::Shop::Offers
