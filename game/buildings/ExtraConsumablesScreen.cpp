/*
 * Shows the player what is missing from an agent's price and lets them get it through an advert or
 * a purchase. The screen class holds the widgets and exposes setters and click streams, while the
 * presenter makes the decisions. UpdateScreen finds the first short row, looks up its advert
 * amount and purchase offer, stores them in fields and writes them to the widgets. The advert and
 * buy handlers act on those stored values and then call UpdateScreen again, which moves on to the
 * next short row or stops the run. The handlers therefore rely on an UpdateScreen that succeeded
 * before them.
 */
#include "game/buildings/ExtraConsumablesScreen.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Disposable.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/AmountProgressPanel.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Ui {

namespace {
// Both ways of getting the missing amount, the advert and the purchase, are recorded under this
// one source.
constexpr const char* kExtraSourceName = "RewardedAd";
constexpr const char* kExtraSourceType = "RV";

// Each label needs a LabelFormat of its own, because SetText replaces the authored text that the
// format is taken from.
void WriteOneNumber(Engine::Text* label, LabelFormat& format, int amount) {
    if (!label)
        return;
    label->SetText(Engine::TextFormat::Format(format.Capture(*label), Utils::AcronymedPrint::ToString(amount)));
}

// Serves the error log when no offer matches. Starting from an explicit array makes an empty list
// print as "[]" instead of "null".
std::string PricesJson(const std::vector<Buildings::ExtraConsumablePriceConfig>& prices) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& row : prices)
        list.push_back({{"Consumable", {{"Name", row.Consumable.Name}, {"Amount", row.Consumable.Amount}}},
                        {"Price", {{"Name", row.Price.Name}, {"Amount", row.Price.Amount}}}});
    return list.dump();
}
} // namespace

// ---- ExtraConsumablesScreen

const Engine::FieldList<ExtraConsumablesScreen>& ExtraConsumablesScreen::Fields() {
    using S = ExtraConsumablesScreen;
    // Built once, on the first call. The keys are the names used in content, and the last three
    // differ from their members, so renaming a member must not change its key.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExtraConsumablesScreen")
                                                   .Base(ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_amountProgressPanel", &S::_amountProgressPanel)
                                                   .Field("_rewardedAdAmountLabel", &S::_rewardedAdAmountLabel)
                                                   .Field("_rewardedAdButton", &S::_rewardedAdButton)
                                                   .Field("_consumablesAmountLabel", &S::_consumablesAmountLabel)
                                                   .Field("_consumablesAmountButton", &S::_consumablesAmountButton)
                                                   .Field("_icons", &S::_icons)
                                                   .Field("TitleText", &S::_titleText)
                                                   .Field("AdsGetText", &S::_adsGetText)
                                                   .Field("ConsumableGetText", &S::_consumableGetText);
    return fields;
}

// Copies the authored fields only. The run state and the captured label formats start empty, so
// the copy captures formats from its own labels. The widget pointers still refer to the original's
// widgets until OnCopied remaps them.
ExtraConsumablesScreen::ExtraConsumablesScreen(const ExtraConsumablesScreen& other)
    : ScreenBase(other), _backgroundButton(other._backgroundButton), _amountProgressPanel(other._amountProgressPanel),
      _rewardedAdAmountLabel(other._rewardedAdAmountLabel), _rewardedAdButton(other._rewardedAdButton),
      _consumablesAmountLabel(other._consumablesAmountLabel), _consumablesAmountButton(other._consumablesAmountButton),
      _icons(other._icons), _titleText(other._titleText), _adsGetText(other._adsGetText),
      _consumableGetText(other._consumableGetText) {}

// A new widget pointer has to be added here as well as to Fields and the copy constructor.
// Otherwise a copied screen would keep driving the widget of the screen it was copied from.
void ExtraConsumablesScreen::OnCopied(const Engine::CopyMap& map) {
    ScreenBase::OnCopied(map);
    _backgroundButton = map.MapAs(_backgroundButton);
    _amountProgressPanel = map.MapAs(_amountProgressPanel);
    _rewardedAdAmountLabel = map.MapAs(_rewardedAdAmountLabel);
    _rewardedAdButton = map.MapAs(_rewardedAdButton);
    _consumablesAmountLabel = map.MapAs(_consumablesAmountLabel);
    _consumablesAmountButton = map.MapAs(_consumablesAmountButton);
    // The loop variable is a reference to the pointer, so the assignment changes the list element
    // and not a local copy.
    for (auto*& icon : _icons)
        icon = map.MapAs(icon);
}

void ExtraConsumablesScreen::Run(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                                 const Core::ScriptableId& id, const std::string& placement) {
    if (_runDisposable)
        _runDisposable->Dispose();
    _runDisposable = std::make_shared<Engine::CompositeDisposable>();
    // The advert button is optional. Without it the screen still runs and offers only the
    // purchase.
    if (_rewardedAdButton) {
        _rewardedAdButton->Init(std::move(rewardedAdsService), id, placement);
        _rewardedAdButton->Run();
    }
    _titleText.SetLocalizedText();
    _adsGetText.SetLocalizedText();
    _consumableGetText.SetLocalizedText();
}

void ExtraConsumablesScreen::Stop() {
    if (_rewardedAdButton)
        _rewardedAdButton->Clear();
    // Emptying the member before disposing means that a repeated or nested Stop finds nothing left
    // to dispose.
    if (auto bag = std::move(_runDisposable))
        bag->Dispose();
}

Engine::Observable<Engine::Unit> ExtraConsumablesScreen::OnCloseButtonClickAsObservable() {
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(ClickStreams::Of(_backgroundButton));
}

Engine::Observable<Services::Ads::RewardedAdResult> ExtraConsumablesScreen::OnRewardedAdShownAsObservable() const {
    // Without a button this returns a stream that neither emits nor completes, so the presenter
    // can subscribe without a check of its own.
    if (!_rewardedAdButton)
        return Engine::Observable<Services::Ads::RewardedAdResult>::Create(
            [](const std::shared_ptr<Engine::IObserver<Services::Ads::RewardedAdResult>>&) {
                return Engine::Disposable::Empty();
            });
    return _rewardedAdButton->OnRewardedAdShownAsObservable();
}

void ExtraConsumablesScreen::SetRewardedAdConsumablesAmountText(int amount) {
    WriteOneNumber(_rewardedAdAmountLabel, _rewardedAdAmountLabelFormat, amount);
}

void ExtraConsumablesScreen::SetConsumablesAmountText(int amount) {
    WriteOneNumber(_consumablesAmountLabel, _consumablesAmountLabelFormat, amount);
}

// ---- ExtraConsumablesScreenPresenter

ExtraConsumablesScreenPresenter::ExtraConsumablesScreenPresenter(Buildings::IExtraConsumablesAgent& agent,
                                                                 std::string placement)
    : ExtraConsumablesScreenPresenter(agent, agent.Resolve<ScreenFactory>(), std::move(placement)) {}

// The public constructor delegates here so that the resolved factory is already held when the base
// class needs a reference to it. The base is initialized first, so the factory is dereferenced
// before it is moved into the member, which then keeps it alive.
ExtraConsumablesScreenPresenter::ExtraConsumablesScreenPresenter(Buildings::IExtraConsumablesAgent& agent,
                                                                 std::shared_ptr<ScreenFactory> factory,
                                                                 std::string placement)
    : ScreenPresenterBase(*factory), _agent(agent), _location(std::move(placement)), _screenFactory(std::move(factory)),
      _playerInputService(agent.Resolve<IPlayerInputBlocker>()),
      _rewardedAdsService(agent.Resolve<Services::Ads::RewardedAdsService>()),
      _consumablesService(agent.Resolve<Tarnvale::Consumables::ConsumablesService>()) {}

// Releases the subscriptions and the input block if the run was not stopped first. After OnStop
// both members are empty and nothing happens here.
ExtraConsumablesScreenPresenter::~ExtraConsumablesScreenPresenter() {
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (auto block = std::move(_blockInput))
        block->Dispose();
}

// If the price is 10 wood and 5 stone and the player owns 12 wood and 3 stone, the stone row is
// returned with its full amount of 5, not the missing 2. An agent without a price counts as having
// nothing short.
std::optional<Tarnvale::Consumables::RewardAmountConfig> ExtraConsumablesScreenPresenter::GetRequiredPriceConfig() const {
    const auto* price = _agent.Price();
    if (!price)
        return std::nullopt;
    for (const auto& row : *price)
        if (!_consumablesService->HasEnoughAmount(row.Name, row.Amount))
            return row;
    return std::nullopt;
}

void ExtraConsumablesScreenPresenter::OnRun(Engine::CancellationToken) {
    // Input is blocked before the first update, because that update may stop the run at once and
    // OnStop must then have the block to release.
    _blockInput = _playerInputService->BlockInput();
    ExtraConsumablesScreen& screen = *Screen();
    screen.Run(_rewardedAdsService, *_agent.Id(), _location);
    // Subscribing comes after this check, since the handlers use the amounts that a successful
    // update stores, and a stopped run must not gain new subscriptions.
    if (!UpdateScreen() || !Screen())
        return;
    if (_disposable)
        _disposable->Dispose();
    // Held here: a handler that stops the run disposes the bag while it is still being filled.
    const auto bag = std::make_shared<Engine::CompositeDisposable>();
    _disposable = bag;
    bag->Add(screen.OnRewardedAdShownAsObservable().Subscribe(
        [this](const Services::Ads::RewardedAdResult& result) { OnAdvertResult(result); }));
    if (auto* button = screen.ConsumablesAmountButton())
        bag->Add(button->OnClickEnabledAsObservable().Subscribe([this](const Engine::Unit&) { OnBuy(); }));
}

void ExtraConsumablesScreenPresenter::OnAdvertResult(const Services::Ads::RewardedAdResult& result) {
    // Results other than Success give nothing, and neither does a result that arrives once the
    // screen is gone.
    if (!Screen() || result.State != Services::Ads::RewardedAdResultState::Success)
        return;
    _consumablesService->TryGiveAmount(_rewardedAdConsumableAmountConfig,
                                       Tarnvale::Consumables::TransactionSource(kExtraSourceName, kExtraSourceType), 1.0f);
    UpdateScreen();
}

void ExtraConsumablesScreenPresenter::OnBuy() {
    if (!Screen())
        return;
    // This refers into a field that UpdateScreen overwrites, so it must not be used after the
    // refresh at the end.
    const std::string& payWith = _extraConsumablePrice.Price.Name;
    // The button's enabled state dates from the last refresh, so the balance is checked again
    // before anything is withdrawn.
    if (!_consumablesService->HasEnoughAmount(payWith, _extraConsumableNeedPrice))
        return;
    const Tarnvale::Consumables::TransactionSource source(kExtraSourceName, kExtraSourceType);
    _consumablesService->WithdrawAmount(payWith, _extraConsumableNeedPrice, source, 1.0f);
    _consumablesService->TryGiveAmount(_extraConsumablePrice.Consumable.Name, _extraConsumableAmountNeed, source, 1.0f);
    UpdateScreen();
}

// Recomputes everything from the current balances. Each failed lookup stops the run and returns
// false, so the stored amounts are complete only when the result is true.
bool ExtraConsumablesScreenPresenter::UpdateScreen() {
    ExtraConsumablesScreen* screen = Screen();
    if (!screen)
        return false;
    const auto required = GetRequiredPriceConfig();
    if (!required) {
        Stop();
        return false;
    }
    _priceConfig = *required;
    const auto* data = _consumablesService->Data().GetData(_priceConfig.Name);
    if (!data) {
        Engine::Log::Error("Extra consumables: the price row '{}' names no consumable of this level", _priceConfig.Name);
        Stop();
        return false;
    }
    // The row is short, so this is below its amount, and the subtraction further down starts from
    // a real shortage.
    const int owned = _consumablesService->GetAmountProp(*data->Id()).Value();
    if (auto* progress = screen->GetAmountProgressPanel())
        progress->SetAmount(owned, _priceConfig.Amount);
    for (Engine::Image* icon : screen->Icons())
        if (icon)
            icon->SetSpriteName(data->Sprite());

    // A short row the agent's configs do not cover closes the screen instead of failing the click.
    const auto* adConfig = _agent.RewardedAdConsumablesAmountConfig();
    const auto* priceConfig = _agent.ExtraConsumablesPriceConfig();
    const Tarnvale::Consumables::RewardAmountConfig* adRow = nullptr;
    // The first row with a matching name wins, here and in the offer search below. Later
    // duplicates are ignored.
    if (adConfig)
        for (const auto& row : adConfig->RewardedAdConsumablesAmounts())
            if (row.Name == _priceConfig.Name) {
                adRow = &row;
                break;
            }
    if (!adRow) {
        Engine::Log::Error("Extra consumables: no rewarded-advert amount for {}", _priceConfig.Name);
        Stop();
        return false;
    }
    // Stored as a copy, because the advert result arrives long after this call and is paid out
    // from the field.
    _rewardedAdConsumableAmountConfig = *adRow;
    screen->SetRewardedAdConsumablesAmountText(adRow->Amount);

    const Buildings::ExtraConsumablePriceConfig* offer = nullptr;
    if (priceConfig)
        for (const auto& row : priceConfig->ConsumablePrices())
            if (row.Consumable.Name == _priceConfig.Name) {
                offer = &row;
                break;
            }
    if (!offer) {
        // Stands in for a missing price config, so the log line prints an empty list instead of
        // dereferencing null.
        static const std::vector<Buildings::ExtraConsumablePriceConfig> kNone;
        Engine::Log::Error("Searching {} in {}", _priceConfig.Name,
                           PricesJson(priceConfig ? priceConfig->ConsumablePrices() : kNone));
        Stop();
        return false;
    }
    _extraConsumablePrice = *offer;

    // For a row of 10 with 4 owned, and an offer of 1 unit at a price of 3, the need is 1 * 10 - 4
    // = 6 and the cost is 6 * 3 = 18.
    _extraConsumableAmountNeed = _extraConsumablePrice.Consumable.Amount * _priceConfig.Amount - owned;
    screen->SetConsumablesAmountText(_extraConsumableAmountNeed);
    _extraConsumableNeedPrice = _extraConsumableAmountNeed * _extraConsumablePrice.Price.Amount;
    if (auto* button = screen->ConsumablesAmountButton()) {
        // The button shows the icon of the consumable paid with, not the one being bought. If that
        // name is unknown, the previous icon stays.
        if (const auto* pay = _consumablesService->Data().GetData(_extraConsumablePrice.Price.Name))
            button->SetIcon(pay->Sprite());
        // An offer the player cannot afford stays visible with its cost, but the button is
        // disabled.
        button->SetEnabled(_consumablesService->HasEnoughAmount(_extraConsumablePrice.Price.Name, _extraConsumableNeedPrice));
        button->SetAmount(_extraConsumableNeedPrice);
    }
    return true;
}

// The screen may already be gone, but the input block and the subscriptions are released either
// way. Both are moved out of their members before being disposed, so a nested stop or the
// destructor does not release them twice.
void ExtraConsumablesScreenPresenter::OnStop() {
    if (ExtraConsumablesScreen* screen = Screen())
        screen->Stop();
    if (auto block = std::move(_blockInput))
        block->Dispose();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

} // namespace Tarnvale::Gameplay::Ui
