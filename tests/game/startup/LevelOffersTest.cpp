/*
 * Plays the one-time resource offers on a booted Level_1, from placing and saving to buying and
 * retiring. LevelOffers wraps the harness, and Boot must succeed before its other helpers are
 * used, since they go through the level's container. The first test uses the level's own offer
 * service over two boots of one data folder. Others build a second service with MakeService, write
 * records between Init and RunAsync, and then step frames while it restores them. The last test
 * drives a single spot's view with no service in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/offers/IOneTimeResourceService.h"
#include "game/offers/OneTimeResourceArgs.h"
#include "game/offers/OneTimeResourceService.h"
#include "game/offers/PickupOneTimeResourceFlow.h"
#include "game/offers/PickupOneTimeResourceView.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/catalogue/ResourcePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/RewardOptionPopupScreen.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/presentation/widgets/HardCurrencyView.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepContext.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::OneTimeResource::Consumable::ConsumableStatus;
using Gameplay::OneTimeResource::Consumable::IOneTimeResourceService;
using Gameplay::OneTimeResource::Consumable::OneTimeResourceService;
using Gameplay::OneTimeResource::Consumable::PickupOneTimeResourceFlow;
using Gameplay::OneTimeResource::Consumable::PickupOneTimeResourceView;

/// Level_1 booted in a data folder that outlives it, so a second boot restores what the first saved.
class LevelOffers {
public:
    // The constructor only starts the game and waits for nothing. Waiting is left to Boot, whose
    // result a test can assert. The fake clock keeps UTC time independent of the machine.
    explicit LevelOffers(const std::filesystem::path& data) : _run(data) {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    }
    // The three waits run in this order and stop at the first that fails. The guidance has to
    // settle before RunSlot moves the chain to a step of the test's choice.
    bool Boot() { return _run.RunUntilStarted() && _run.Startup().IsCompleted() && _run.RunUntilGuidanceSettled(); }

    World::WorldObjectsService& World() { return *_run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    // The container is asked for the interface and the result is cast to the class, whose saved
    // records and views the tests read. The cast gives null if another implementation is bound.
    OneTimeResourceService* Offers() {
        return dynamic_cast<OneTimeResourceService*>(_run.LevelContainer()->Resolve<IOneTimeResourceService>().get());
    }
    Consumables::ConsumablesService& Ledger() { return *_run.LevelContainer()->Resolve<Consumables::ConsumablesService>(); }
    int Amount(const std::string& name) {
        // Starts at 0, the answer for a consumable the ledger has no amount for.
        int now = 0;
        Ledger().TryGetAmount(*Ledger().Data().GetData(name)->Id(), now);
        return now;
    }
    void SetAmount(const std::string& name, int amount) {
        // The ledger takes changes, not totals, so the difference is passed: with 4 held and 7
        // wanted the change is 3, and with more held than wanted it is negative.
        Ledger().ChangeAmount(name, amount - Amount(name), Consumables::TransactionSource("Test", "Test"));
    }
    /// The runner's next step is the chain's step object `name`, as the debug panel moves it.
    void RunSlot(const std::string& name) {
        auto* flow = World().FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
        const auto& steps = flow->Steps();
        int slot = 0;
        while (slot < static_cast<int>(steps.size()) && steps[static_cast<size_t>(slot)]->GetGameObject()->Name() != name)
            ++slot;
        // A name that is not in the chain leaves the search at the list's size. The ASSERT then
        // returns from this helper alone, and the calling test goes on with a recorded failure.
        ASSERT_LT(slot, static_cast<int>(steps.size())) << name;
        Project::Cheats::TutorialCheatData data;
        data.OverideStep = true;
        // The index names the step before the wanted one, because the runner moves on to the next.
        // Slot 3 is reached with 2, and the first slot with -1.
        data.OverrideIndex = slot - 1;
        flow->SkipCurrentStep(std::move(data)).Forget();
    }
    /// The first offer's consumable once it stands at a spot; null until then.
    ConsumableStatus* Placed() {
        // Looks at the first view and its first consumable, with each level checked for emptiness
        // before it is used. The pointer belongs to the service's view. Tests poll this while
        // stepping frames and compare the pointer to see whether it is still the same offer.
        auto* offers = Offers();
        if (!offers || offers->CurrentViews().empty() || offers->CurrentViews().front()->Consumables.empty())
            return nullptr;
        ConsumableStatus* consumable = offers->CurrentViews().front()->Consumables.front().get();
        return consumable->Live() ? consumable : nullptr;
    }
    void StandAt(const glm::vec3& point) {
        // Teleports the player, so a spot's trigger is tested without depending on a walk.
        World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>()->Motion()->Teleport(point, glm::quat(1, 0, 0, 0));
    }
    /// Writes the level's storage, as a quit does.
    bool Save() {
        // Changes to the saved records stay in memory until this has completed, so a test that
        // boots again must call it before the first game goes away.
        auto save = _run.LevelContainer()->Resolve<Persistence::LevelPersistenceService>()->SaveAsync();
        return _run.Complete(save);
    }
    Engine::GameObject* Spot(const std::string& name) {
        // Matches by the object's name and gives null when no spot carries it.
        for (auto* flow : World().GetObjects<PickupOneTimeResourceFlow>())
            if (flow->GetGameObject()->Name() == name)
                return flow->GetGameObject();
        return nullptr;
    }

    StartupHarness& Run() { return _run; }

private:
    StartupHarness _run;
};

// Follows one offer through its whole life: placed by a step, saved, restored by a second boot,
// refused for lack of crystals, and then bought. The second half depends on what the first one
// wrote to the folder.
TEST(LevelOffersTest, TheSawmillStepsOfferStandsAtItsSpotComesBackAfterARestartAndIsBoughtWithCrystals) {
    TempDir data;
    // Kept outside the block, because the first game and its records are gone when the restored
    // offer is compared with it.
    std::string recordId;
    {
        // The block ends the first game before the second one opens the same folder.
        LevelOffers level(data.Path());
        ASSERT_TRUE(level.Boot());
        OneTimeResourceService* offers = level.Offers();
        ASSERT_NE(offers, nullptr);
        ASSERT_TRUE(offers->IsOn());
        EXPECT_EQ(level.World().GetObjects<PickupOneTimeResourceFlow>().size(), 4u) << "two by Tree_3, the sawmill's, the bench's";
        EXPECT_EQ(offers->SavedCount(), 0);

        // "Build the sawmill" asks for Wood: the offer is placed at the free spot nearest its marker.
        level.RunSlot("UnlockBuilding_Sawmill");
        ASSERT_TRUE(level.Run().RunUntil([&] { return level.Placed() != nullptr; }, 2000)) << "an offer is placed";
        ConsumableStatus* wood = level.Placed();
        EXPECT_EQ(wood->View()->GetGameObject(), level.Spot("Spot_Sawmill"));
        EXPECT_EQ(wood->View()->CurrentConsumable()->Name(), "Wood");
        EXPECT_NE(wood->View()->Skin(), nullptr) << "a log lies on the spot";
        ASSERT_EQ(offers->SavedCount(), 1);
        // This is a reference into the saved list, and the push_back below may move the elements.
        // The id is therefore copied now, and the stale record is a full copy made before the list
        // grows.
        const auto& record = offers->SavedRecords()->ResourceRVs->front();
        recordId = record.Id;
        EXPECT_EQ(record.Name, "Wood");
        EXPECT_EQ(record.Amount, 5);
        // The record keeps the sawmill marker's point, not the world origin.
        EXPECT_FLOAT_EQ(record.PositionX, 6.5f);
        EXPECT_FLOAT_EQ(record.PositionZ, 3.0f);

        // A record naming a consumable the catalogue no longer has, as an older version may leave.
        Persistence::ResourceRVPersistent stale = record;
        stale.Id = "stale";
        // Only the id and the name differ from the good record, so the unknown name is the one
        // thing that can get it dropped.
        stale.Name = "Moonstone";
        offers->SavedRecords()->ResourceRVs->push_back(stale);
        ASSERT_TRUE(level.Save());
    }

    LevelOffers level(data.Path());
    ASSERT_TRUE(level.Boot());
    OneTimeResourceService* offers = level.Offers();
    ASSERT_TRUE(level.Run().RunUntil([&] { return level.Placed() != nullptr; }, 2000))
        << "the saved offer comes back";
    // The stale record is dropped, the rest restored as the offer it was.
    EXPECT_EQ(offers->SavedCount(), 1);
    ConsumableStatus* wood = level.Placed();
    // The id shows that this is the saved offer itself and not a new one placed at the same spot.
    EXPECT_EQ(wood->RecordId(), recordId);
    EXPECT_EQ(wood->View()->GetGameObject(), level.Spot("Spot_Sawmill"));

    level.RunSlot("UnlockBuilding_Sawmill");
    // Running the step again must keep the restored offer. Comparing pointers catches a
    // replacement that would look the same from outside.
    ASSERT_TRUE(level.Run().RunUntil([&] { return level.Placed() == wood; }, 60));
    PickupOneTimeResourceView* view = wood->View();
    level.StandAt(view->Position());
    ASSERT_TRUE(level.Run().RunUntil([&] { return view->RewardOptionPopupScreen() != nullptr; }, 120)) << "the popup opens";
    Gameplay::Ui::RewardOptionPopupScreen* popup = view->RewardOptionPopupScreen();
    // A priced offer hides the free button and shows both the ad and the price. The price is read
    // from the label, and the amounts of crystals used below are chosen around it.
    EXPECT_FALSE(popup->FreeButton()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(popup->RewardedAdButton()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(popup->PriceButton()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popup->PriceButton()->PriceLabel()->GetText(), "5");
    ASSERT_EQ(popup->Rewards().size(), 1u);
    const int offered = popup->Rewards().front().Amount;
    // The popup must show the amount the service works out. It is kept in a local because it is
    // needed again after the purchase.
    EXPECT_EQ(offered, offers->OfferedAmount(*offers->CurrentViews().front(), *wood));

    // Short of the price: the crystal special opens, nothing is given and the offer stays.
    auto hud = level.Run().LevelContainer()->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    const int woodBefore = level.Amount("Wood");
    // One crystal short of the price of 5, the closest amount that must still be refused.
    level.SetAmount("Crystals", 4);
    popup->PriceButton()->Button()->InvokeClick();
    // No frame is stepped between the press and these checks, so the refusal has to take effect
    // within the click itself.
    EXPECT_TRUE(hud->HasRun(Gameplay::Hud::HudScreenKind::CrystalSpecial));
    EXPECT_EQ(level.Amount("Wood"), woodBefore);
    EXPECT_EQ(level.Amount("Crystals"), 4);
    EXPECT_EQ(offers->SavedCount(), 1);
    EXPECT_TRUE(wood->Live());
    // Closes the crystal screen, so that the second press starts from the same state as the first.
    hud->EndKind(Gameplay::Hud::HudScreenKind::CrystalSpecial);

    // Held: every reward given, the price withdrawn, the offer gone from the spot and the save.
    level.SetAmount("Crystals", 7);
    popup->PriceButton()->Button()->InvokeClick();
    EXPECT_EQ(level.Amount("Wood"), woodBefore + offered);
    // 7 held less the price of 5 leaves 2. An odd remainder like this also shows that the price
    // was taken once and not the whole balance.
    EXPECT_EQ(level.Amount("Crystals"), 2);
    EXPECT_EQ(offers->SavedCount(), 0);
    // The consumable can still be read after it was taken; it is marked as stopped and is not
    // destroyed at once.
    EXPECT_TRUE(wood->Stopped());
    ASSERT_TRUE(level.Run().RunUntil([&] { return view->RewardOptionPopupScreen() == nullptr; }, 60)) << "the popup closes";
    EXPECT_EQ(view->Skin(), nullptr) << "the log went back to its pool";

    // The step whose offer was taken gets none again in this visit.
    level.Run().Step(60 * 8);
    EXPECT_EQ(offers->SavedCount(), 0);
    EXPECT_EQ(level.Placed(), nullptr);
}

/// The level's configs with the offers' record changed (or taken away when `offers` is null).
class OffersConfig : public Core::IConfigsService {
public:
    OffersConfig(std::shared_ptr<Core::IConfigsService> inner, std::optional<nlohmann::json> offers)
        : _inner(std::move(inner)), _offers(std::move(offers)) {}
    const nlohmann::json* FindRecord(const std::string& configId) const override {
        // Other ids pass through to the wrapped configs, so the rest of the service sees the
        // level's real values.
        if (configId != "OneTimeResourceConfig")
            return _inner->FindRecord(configId);
        // The pointer leads into this object's own member and is good as long as the object lives.
        // Null is how a missing record is reported.
        return _offers ? &*_offers : nullptr;
    }

private:
    std::shared_ptr<Core::IConfigsService> _inner;
    std::optional<nlohmann::json> _offers;
};

/// A second offer service over Level_1's scope and spots, reading `configs`.
std::unique_ptr<OneTimeResourceService> MakeService(Engine::DiContainer& scope, std::shared_ptr<Core::IConfigsService> configs) {
    // A guid of its own keeps this service's saved records apart from those of the level's
    // service, so the counts in the tests start from what the test itself wrote.
    auto id = std::make_shared<Persistence::PersistenceIdAsset>();
    id->SetGuid("5b3e9d2c7a1f4e6b8c0d2e4f6a8b0c12");
    Gameplay::OneTimeResource::Consumable::OneTimeResourceArgs args;
    args.ConfigId = "OneTimeResourceConfig";
    args.ResourceOneTimeId = id;
    // The spots, the ledger, the toasts and the persistence are the level's own, so purchases made
    // here change the real amounts. The caller runs Init before RunAsync, and calls Dispose when
    // done.
    return std::make_unique<OneTimeResourceService>(
        scope.Resolve<Consumables::ConsumablesData>(), std::move(configs), scope.Resolve<World::WorldObjectsService>(),
        scope.Resolve<Consumables::ConsumablesService>(), scope.Resolve<Gameplay::Toasts::ToastsService>(),
        scope.Resolve<Persistence::LevelPersistenceService>(), scope.Resolve<Gameplay::Audio::SoundService>(),
        scope.Resolve<Gameplay::Vfx::VfxService>(), args);
}

// Two bad setups with different outcomes: too few spots make the run end with an exception, and a
// missing record leaves the service off without one.
TEST(LevelOffersTest, FewerSpotsThanTheLiveMostEndTheRunAndAMissingConfigLeavesTheServiceOff) {
    TempDir data;
    LevelOffers level(data.Path());
    ASSERT_TRUE(level.Boot());
    Engine::DiContainer& scope = *level.Run().LevelContainer();
    auto configs = scope.Resolve<Core::IConfigsService>();

    // A copy, so raising the limit to 5 does not touch the level's own record.
    nlohmann::json record = *configs->FindRecord("OneTimeResourceConfig");
    record["MaxResources"] = 5;
    auto service = MakeService(scope, std::make_shared<OffersConfig>(configs, record));
    service->Init();
    ASSERT_TRUE(service->IsOn());
    Engine::CancellationTokenSource cts;
    auto run = service->RunAsync(cts.Token());
    // Init succeeds with the bad limit and the service counts as on. The spots are counted by the
    // run, so the error stays inside the task until GetResult throws it.
    ASSERT_TRUE(level.Run().RunUntil([&] { return run.IsCompleted(); }, 120));
    try {
        run.GetResult();
        ADD_FAILURE() << "four spots against five live offers must end the run";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "OneTimeResources should be not less then MaxResources from config 5, current amount is 4");
    }
    service->Dispose();

    // No record: logged, the service stays off, and its run ends at once.
    auto off = MakeService(scope, std::make_shared<OffersConfig>(configs, std::nullopt));
    EXPECT_NO_THROW(off->Init());
    EXPECT_FALSE(off->IsOn());
    // The token has not been cancelled and no frame is stepped, so the run must have ended by its
    // own decision.
    auto idle = off->RunAsync(cts.Token());
    EXPECT_TRUE(idle.IsCompleted());
    off->Dispose();
}

// Restores one offer more than the config allows and checks which one goes, what is left of it,
// and that the service stops at one.
TEST(LevelOffersTest, AFourthLiveOfferRetiresTheEarliestPlacedInOnePass) {
    TempDir data;
    LevelOffers level(data.Path());
    ASSERT_TRUE(level.Boot());
    Engine::DiContainer& scope = *level.Run().LevelContainer();
    auto service = MakeService(scope, scope.Resolve<Core::IConfigsService>());
    service->Init();
    ASSERT_TRUE(service->IsOn());
    // The test needs the limit to be exactly one below the four records it writes. With another
    // value in the config the counts below would mean nothing, so it stops here.
    ASSERT_EQ(service->Config().MaxResources, 3);
    // Four saved offers, one by each spot of the level, as four earlier steps may leave them.
    const auto spots = level.World().GetObjects<PickupOneTimeResourceFlow>();
    ASSERT_EQ(spots.size(), 4u);
    // The records go in after Init and before RunAsync, which restores them. Their order in the
    // list is their age, so offer-0 is the earliest. The names alternate: offers 0 and 2 are Wood,
    // 1 and 3 are Stone.
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Persistence::ResourceRVPersistent record;
        record.Id = "offer-" + std::to_string(i);
        record.MissionId = "step-" + std::to_string(i);
        record.Name = i % 2 ? "Stone" : "Wood";
        record.Amount = 5;
        // Each record takes the exact position of a different spot, so the four offers do not
        // compete for one place.
        const glm::vec3 at = spots[i]->GetTransform()->Position();
        record.PositionX = at.x;
        record.PositionY = at.y;
        record.PositionZ = at.z;
        service->SavedRecords()->ResourceRVs->push_back(record);
    }

    Engine::CancellationTokenSource cts;
    auto run = service->RunAsync(cts.Token());
    ASSERT_TRUE(level.Run().RunUntil([&] { return service->SavedCount() < 4; }, 120)) << "one is retired";
    EXPECT_EQ(service->SavedCount(), 3);
    EXPECT_EQ(service->SavedRecords()->ResourceRVs->front().Id, "offer-1") << "the earliest placed went";
    // Retiring removes the record but keeps the view, so there are four views against three
    // records. The first view still holds its consumable, now stopped and without a model.
    ASSERT_EQ(service->CurrentViews().size(), 4u);
    const auto& first = *service->CurrentViews().front()->Consumables.front();
    EXPECT_TRUE(first.Stopped());
    EXPECT_EQ(first.View()->Skin(), nullptr) << "its model went back to the pool";
    int live = 0;
    for (const auto& offer : service->CurrentViews())
        live += offer->Consumables.front()->Live() ? 1 : 0;
    EXPECT_EQ(live, 3);
    // Half a second more, in which a second retirement would show as a count of 2.
    level.Run().Step(30);
    EXPECT_EQ(service->SavedCount(), 3) << "one pass retires one";
    // The token is cancelled first and the service disposed next, but the service object must
    // outlive the run, which needs some frames to finish.
    cts.Cancel();
    service->Dispose();
    EXPECT_TRUE(level.Run().RunUntil([&] { return run.IsCompleted(); }, 30));
}

struct FlyupRow {
    const char* name;
    int fieldAmount;
    // The expected icons are the smaller of the amount and the config's limit of 5: an amount of
    // 12 gives 5, and an amount of 3 gives 3.
    int flyups;
};

class LevelOfferFlyups : public ::testing::TestWithParam<FlyupRow> {};

// Checks that a saved fixed amount survives the restore unchanged, and that the limit on icons
// does not reduce what the player receives.
TEST_P(LevelOfferFlyups, ARestoredFixedAmountIsOfferedAsSavedAndItsTakeFliesAtMostFiveIcons) {
    const FlyupRow& row = GetParam();
    TempDir data;
    LevelOffers level(data.Path());
    ASSERT_TRUE(level.Boot());
    Engine::DiContainer& scope = *level.Run().LevelContainer();
    auto service = MakeService(scope, scope.Resolve<Core::IConfigsService>());
    service->Init();
    ASSERT_TRUE(service->IsOn());
    // The table's expected numbers are built on a limit of 5, so another config value must stop
    // the test before it misleads.
    ASSERT_EQ(service->Config().MaxFlyups, 5);
    // A step's fixed amount, saved with its offer.
    Persistence::ResourceRVPersistent record;
    record.Id = "fixed";
    record.MissionId = "a-step";
    record.Name = "Stone";
    // Different from both field amounts in the table, so an offer that used this number in place
    // of the fixed one would be noticed.
    record.Amount = 40;
    // This flag makes FieldAmount the amount on offer.
    record.SetValueFromField = true;
    record.FieldAmount = row.fieldAmount;
    const glm::vec3 at = level.Spot("Spot_Bench")->GetTransform()->Position();
    record.PositionX = at.x;
    record.PositionZ = at.z;
    service->SavedRecords()->ResourceRVs->push_back(record);

    Engine::CancellationTokenSource cts;
    auto run = service->RunAsync(cts.Token());
    ASSERT_TRUE(level.Run().RunUntil([&] { return !service->CurrentViews().empty(); }, 120)) << "restored";
    ConsumableStatus& stone = *service->CurrentViews().front()->Consumables.front();
    ASSERT_TRUE(stone.Live());
    PickupOneTimeResourceView* view = stone.View();
    level.StandAt(view->Position());
    ASSERT_TRUE(level.Run().RunUntil([&] { return view->RewardOptionPopupScreen() != nullptr; }, 120)) << "the popup opens";
    Gameplay::Ui::RewardOptionPopupScreen* popup = view->RewardOptionPopupScreen();
    ASSERT_EQ(popup->Rewards().size(), 1u);
    EXPECT_EQ(popup->Rewards().front().Amount, row.fieldAmount) << "the saved fixed amount, not a share of the need";

    // The icons in flight, wherever their pool keeps them.
    const auto flying = [&level] {
        std::size_t count = 0;
        // Goes through the roots of all loaded scenes, so the count does not depend on where an
        // icon is parented.
        for (Engine::Scene* scene : level.Run().Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                count += root->GetComponentsInChildren<Gameplay::Toasts::ConsumableFlyToast>(false).size();
        return count;
    };
    // Icons may already be in flight, so the check uses the growth and not the total.
    const std::size_t before = flying();
    // Exactly the price, so the purchase goes through with nothing to spare.
    level.SetAmount("Crystals", 5);
    popup->PriceButton()->Button()->InvokeClick();
    // Comparing the total with the offered amount works because the level holds no Stone at this
    // point. The whole amount is credited even when fewer icons fly.
    EXPECT_EQ(level.Amount("Stone"), row.fieldAmount);
    EXPECT_EQ(flying() - before, static_cast<std::size_t>(row.flyups));
    EXPECT_EQ(service->SavedCount(), 0);
    cts.Cancel();
    service->Dispose();
    EXPECT_TRUE(level.Run().RunUntil([&] { return run.IsCompleted(); }, 30));
}

INSTANTIATE_TEST_SUITE_P(Table, LevelOfferFlyups,
                         ::testing::Values(FlyupRow{"twelve_fly_five", 12, 5}, FlyupRow{"three_fly_three", 3, 3}),
                         [](const ::testing::TestParamInfo<FlyupRow>& info) { return std::string(info.param.name); });

// Drives the view by hand through what the service normally asks of it: showing a model, swapping
// it, opening the popup, and waiting for the player to leave.
TEST(LevelOffersTest, ASpotSwapsItsModelOpensOnePopupAndStopsWaitingOnCancellation) {
    TempDir data;
    LevelOffers level(data.Path());
    ASSERT_TRUE(level.Boot());
    auto* view = level.Spot("Spot_Bench")->GetComponent<PickupOneTimeResourceView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->PushToPool(nullptr)) << "no skin, no pool touched";
    const Consumables::ConsumablesData& catalogue = level.Ledger().Data();

    view->Active(*catalogue.GetData("Wood"));
    Engine::GameObject* log = view->Skin();
    ASSERT_NE(log, nullptr);
    // The child's name tells which model is shown, since the skins come from pools and have no
    // type of their own to compare.
    EXPECT_NE(log->GetTransform()->Find("Log_1"), nullptr);
    view->Active(*catalogue.GetData("Stone"));
    ASSERT_NE(view->Skin(), nullptr);
    EXPECT_NE(view->Skin()->GetTransform()->Find("Stone_1"), nullptr) << "the stone replaced the log";
    // The old pointer can still be read because the log was switched off and kept, not destroyed.
    EXPECT_FALSE(log->ActiveSelf()) << "the log went back to its pool";

    // A second show while the popup is open keeps the first run.
    int taken = 0;
    const Consumables::RewardAmountConfig price{"Crystals", 5};
    view->ShowPopup({}, catalogue, {{"Stone", 3}}, price, "test", [&taken] { ++taken; });
    Gameplay::Ui::RewardOptionPopupScreen* popup = view->RewardOptionPopupScreen();
    ASSERT_NE(popup, nullptr);
    // Both the amount and the callback differ from the first call. A total of 1 means the first
    // callback ran once, 10 would mean the second replaced it, and 11 that both ran.
    view->ShowPopup({}, catalogue, {{"Stone", 9}}, price, "test", [&taken] { taken += 10; });
    EXPECT_EQ(view->RewardOptionPopupScreen(), popup);
    ASSERT_EQ(popup->Rewards().size(), 1u);
    EXPECT_EQ(popup->Rewards().front().Amount, 3);
    level.SetAmount("Crystals", 5);
    // The popup handles the payment and the reward by itself, and the view's callback is told
    // once.
    popup->PriceButton()->Button()->InvokeClick();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(level.Amount("Stone"), 3);
    // Hiding takes effect in the call, and the view forgets the popup before another frame.
    view->HidePopup();
    EXPECT_EQ(view->RewardOptionPopupScreen(), nullptr);

    // The wait for the player to leave ends when its offer is cancelled.
    Engine::CancellationTokenSource cts;
    auto exit = view->WaitExit(cts.Token());
    // The wait must still be open here; otherwise the cancellation below would prove nothing.
    level.Run().Step(5);
    EXPECT_FALSE(exit.IsCompleted());
    cts.Cancel();
    ASSERT_TRUE(level.Run().RunUntil([&] { return exit.IsCompleted(); }, 5));
    // The exception tells the two endings apart: a player who left would let GetResult return
    // normally.
    EXPECT_THROW(exit.GetResult(), Engine::OperationCanceledException);
    // Takes the stone away too, so the spot is left with no model.
    view->Deactivate();
    EXPECT_EQ(view->Skin(), nullptr);
}

} // namespace
} // namespace Tarnvale::Testing
