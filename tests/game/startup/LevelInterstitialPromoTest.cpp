/*
 * Opens the no-ads promo screen over a booted level and follows its purchase, its failure and its
 * refusal to open. The fixture waits for the shop's items, then records ledger changes and screen
 * actions as plain strings that tests compare as whole lists. Open() starts the presenter without
 * awaiting it, so tests step the harness to move it on, and IsOpen() tells whether its run is
 * still going. Input must be free again however the screen ends.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/DiContainer.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/sdk/IStorePurchaseSdk.h"
#include "engine/sdk/StorePurchaseStandIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayUiInstaller.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/ui/ScreenActionInfo.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/shop/NoAdsItem.h"
#include "game/shop/ShopData.h"
#include "game/shop/offers/InterstitialPromoScreen.h"
#include "game/shop/service/ShopService.h"
#include "game/startup/level/OfferScreensBinding.h"
#include "tests/game/startup/PlayerWeapon.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Shop::Offers::InterstitialPromoScreen;

/// Level_1 booted headless with the Axe in the player's hands, so the shop lists its no-ads items;
/// the promo runs over the level's services and screens.
class LevelInterstitialPromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        ASSERT_TRUE(_run.StopGuidance());
        ASSERT_TRUE(GivePlayerWeapon(_run, "Axe"));
        Engine::DiContainer& level = *_run.LevelContainer();
        _shop = level.Resolve<Shop::ShopService>();
        // The promo shows the item at index 1, so at least two must be listed. The list fills only
        // some time after the weapon is given, hence the wait.
        ASSERT_TRUE(_run.RunUntil([&] { return _shop->ShopNoAdsItemsDatas().size() >= 2; }, 120));
        _ledger = level.Resolve<Consumables::ConsumablesService>();
        _catalogue = level.Resolve<Consumables::ConsumablesData>();
        _input = level.Resolve<Gameplay::Player::PlayerInputService>();
        _interstitials = level.Resolve<Services::Ads::IInterstitialsRewardedAdsService>();
        _toastsRoot = level.Resolve<Gameplay::Hud::GameplayUiRoots>()->ToastsRoot;
        _store = std::dynamic_pointer_cast<Engine::StorePurchaseStandIn>(level.Resolve<Engine::IStorePurchaseSdk>());
        ASSERT_NE(_store, nullptr);
        // Subscribed last, so what the setup gave the player is not recorded. An entry reads like
        // "Coins 200 NoAds/Interstitial", with "?" as the name when the catalogue has no row for
        // the id.
        _changes = _ledger->OnConsumablesChangeAmountAsObservable().Subscribe([this](const Consumables::ConsumablesChangeAmount& change) {
            const auto* row = _catalogue->GetData(change.Id);
            changes.push_back((row ? row->Name() : "?") + " " + std::to_string(change.Amount) + " " + change.Source.Name() + "/" +
                              change.Source.Type());
        });
    }
    void TearDown() override {
        // gtest calls TearDown even after a fatal failure in SetUp, so the subscription and the
        // presenter may both be null here.
        if (_changes)
            _changes->Dispose();
        _actions.reset();
        if (_presenter)
            _presenter->Stop();
        // The stopped run gets steps to finish while its presenter still exists. Only then is the
        // presenter released, with more steps for whatever that sets off.
        _run.Step(2);
        _presenter.reset();
        _run.Step(3);
    }

    bool IsOpen() const { return _presenter && _presenter->IsRunning(); }
    InterstitialPromoScreen* Open() {
        // Null from Open() can mean three things: the services could not be made, the run ended
        // within its first step, or the presenter has no screen. Tests that expect null add their
        // own checks to tell these apart.
        auto services = Startup::MakeInterstitialPromoServices(*_run.LevelContainer());
        if (!services)
            return nullptr;
        _presenter = std::make_shared<Shop::Offers::InterstitialPromoScreenPresenter>(
            *_run.LevelContainer()->Resolve<Gameplay::Ui::ScreenFactory>(), std::move(*services));
        _presenter->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, {}).Forget();
        _run.Step(1);
        if (!IsOpen())
            return nullptr;
        auto* screen = _presenter->Screen();
        // Subscribed once the screen is open, so the list holds only actions from then on.
        if (screen)
            _actions = screen->OnScreenActionAsObservable().Subscribe(
                [this](const Gameplay::Ui::ScreenActionInfo& info) { actions.push_back(info.ActionName()); });
        return screen;
    }
    int FlyingToasts() const {
        int flying = 0;
        // Passing false skips inactive objects, so toasts resting in a pool do not count as
        // flying.
        for (auto* toast : _toastsRoot->GetGameObject()->GetComponentsInChildren<Gameplay::Toasts::ConsumableFlyToast>(false))
            flying += toast->GetGameObject()->ActiveInHierarchy() ? 1 : 0;
        return flying;
    }
    /// Obtains asked of the store so far.
    std::size_t Obtains() { return _run.SdkLines(Engine::StorePurchaseStandIn::LogName).size(); }

    TempDir _data;
    // Declared after _data, whose path it uses, and before the shared pointers below, which are
    // therefore released while the harness still exists.
    StartupHarness _run{_data.Path()};
    std::shared_ptr<Shop::ShopService> _shop;
    std::shared_ptr<Shop::Offers::InterstitialPromoScreenPresenter> _presenter;
    std::shared_ptr<Consumables::ConsumablesService> _ledger;
    std::shared_ptr<Consumables::ConsumablesData> _catalogue;
    std::shared_ptr<Gameplay::Player::PlayerInputService> _input;
    std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> _interstitials;
    std::shared_ptr<Engine::StorePurchaseStandIn> _store;
    Engine::Transform* _toastsRoot = nullptr;
    std::shared_ptr<Engine::IDisposable> _changes;
    std::shared_ptr<Engine::IDisposable> _actions;
    std::vector<std::string> changes;
    std::vector<std::string> actions;
};

TEST_F(LevelInterstitialPromoTest, ShowsTheSecondNoAdsItemAndAPurchaseGivesItsSetFliesAtMostMaxFlyupsEachAndCloses) {
    InterstitialPromoScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(_input->IsBlocked());
    Shop::NoAdsItem* item = screen->NoAdsItem();
    const Shop::NoAdsItemInfo& offer = _shop->ShopNoAdsItemsDatas()[1];
    EXPECT_EQ(item->PriceText->GetText(), offer.Price);
    EXPECT_EQ(item->CrossedOutText->GetText(), offer.CrossedOutPrice);
    const auto& rewards = _interstitials->ShopReward();
    ASSERT_EQ(item->Consumables.size(), rewards.size());
    for (std::size_t i = 0; i < rewards.size(); ++i)
        EXPECT_EQ(item->Consumables[i]->GetTransform()->Find("AmountStorage/Amount")->GetGameObject()->GetComponent<Engine::Text>()->GetText(),
                  std::to_string(rewards[i].Amount))
            << rewards[i].Name;
    ASSERT_LT(_interstitials->MaxFlyups(), rewards[1].Amount) << "the content caps the toasts below each amount";

    // Both counts are taken before the click, because the log and the toasts root may already hold
    // entries from the boot.
    const std::size_t before = Obtains();
    const int toasts = FlyingToasts();
    item->Button->InvokeClick();
    _run.Step(2);
    item->Button->InvokeClick(); // during the obtain: the shop refuses it, nothing is charged twice
    // The refused second click still reports its action. The screen announces clicks, and the shop
    // decides whether a purchase starts.
    EXPECT_EQ(actions, (std::vector<std::string>{"no_ads_promo", "no_ads_promo"}));
    ASSERT_TRUE(_run.RunUntil([&] { return !IsOpen(); }, 120));
    EXPECT_EQ(Obtains(), before + 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"Coins 200 NoAds/Interstitial", "Wood 50 NoAds/Interstitial"}));
    // Two rewards, each limited to the cap. With a cap of 5 that makes 10 toasts, not one for each
    // of the 250 units given. Counted before any further step, while the toasts are still in the
    // air.
    EXPECT_EQ(FlyingToasts() - toasts, 2 * _interstitials->MaxFlyups());
    EXPECT_TRUE(_interstitials->IsNoAdsPurchased());
    _run.Step(3);
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelInterstitialPromoTest, AFailedPurchaseKeepsItOpenAndGivesNothingAndTheBackgroundClosesItWithInputBack) {
    // Must be set before the click, as the store's answer decides how the purchase ends.
    _store->SetAnswer(Engine::StorePurchaseStandIn::Answer::Failure);
    InterstitialPromoScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->NoAdsItem()->Button->InvokeClick();
    // Enough steps for the failed answer to arrive, so an open screen here means it survived the
    // failure and is not merely still waiting.
    _run.Step(60);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(_interstitials->IsNoAdsPurchased());
    screen->BackgroundButton()->InvokeClick();
    _run.Step(3);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelInterstitialPromoTest, WithoutASecondNoAdsItemItLogsAndCloses) {
    auto data = _run.LevelContainer()->Resolve<Shop::ShopData>();
    // A copy, not a reference: the resize below cuts the live list, and the full one is put back
    // at the end.
    const auto items = data->NoAdsItemsData.Items;
    data->NoAdsItemsData.Items.resize(1);
    // The shop keeps its own list built from this data, so it has to rebuild it before the promo
    // can see the shorter one.
    _shop->UpdateHardCurrencyItems();
    // Must exist before Open(), which is when the error is logged.
    LogCapture log;
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[InterstitialPromo] ShopNoAdsItemsDatas is null or has less than 2 items. Cannot show promo."));
    EXPECT_FALSE(_input->IsBlocked());
    data->NoAdsItemsData.Items = items;
    _shop->UpdateHardCurrencyItems();
}

TEST_F(LevelInterstitialPromoTest, RewardViewsThatDoNotMatchTheShopRewardFailTheOpenWithInputBack) {
    auto factory = _run.LevelContainer()->Resolve<Gameplay::Ui::ScreenFactory>();
    InterstitialPromoScreen* view = factory->Create<InterstitialPromoScreen>();
    ASSERT_NE(view, nullptr);
    factory->Destroy(view);
    auto views = view->NoAdsItem()->Consumables;
    // Leaves one reward view fewer than there are rewards, the mismatch that must make the open
    // fail.
    view->NoAdsItem()->Consumables.pop_back();
    EXPECT_EQ(Open(), nullptr);
    _run.Step(3);
    EXPECT_FALSE(_input->IsBlocked());
    view->NoAdsItem()->Consumables = views;
}

} // namespace
} // namespace Tarnvale::Testing
