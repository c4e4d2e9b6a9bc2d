/*
 * Tests the live-ops offers from their definitions up to the cards and roots that show them. The
 * service fixture writes pack rows into a config, and Run builds a service that loads them;
 * activations, purchases and session counts live in storage that outlasts a service, so another
 * Run plays a later level load. Purchases go through the shop to a fake store that the test
 * answers, with the loop stepped before and after. The view tests build their objects by code on
 * top of the same fixture.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/LiveopsInAppOfferPersistentComponent.h"
#include "game/shop/liveops/ILiveopsLevels.h"
#include "game/shop/liveops/InAppOfferDefinition.h"
#include "game/shop/liveops/InAppOfferRootView.h"
#include "game/shop/liveops/InAppOfferView.h"
#include "game/shop/liveops/LiveopsService.h"
#include "game/shop/liveops/LiveopsSessionCounter.h"
#include "tests/game/shop/ShopFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Shop::Testing {
namespace {

using Consumables::RewardAmountConfig;
using Liveops::InAppOfferDefinition;

RewardAmountConfig Row(std::string name, int amount) {
    RewardAmountConfig row;
    row.Name = std::move(name);
    row.Amount = amount;
    return row;
}

// Each default is a filled value, so a test that checks a fallback passes an empty string for that
// field.
InAppOfferDefinition Definition(std::vector<RewardAmountConfig> rewards, std::string header = "H", std::string price = "$1",
                                std::string packId = "pack", std::string productId = "product") {
    return InAppOfferDefinition(rewards, std::move(productId), 1, std::move(header), "", "", "", "", std::move(price), "",
                                std::move(packId), "base", -1);
}

TEST(InAppOfferDefinitionRules, EmptyFieldsTakeTheirDefaultsAndBadRowsAreDropped) {
    const InAppOfferDefinition empty = Definition({Row("Wood", 5)}, "", "", "", "pack_x");
    EXPECT_EQ(empty.Header(), "InAppOffer");
    // With no pack id of its own, the definition takes the product id, here "pack_x".
    EXPECT_EQ(empty.PackId(), "pack_x");
    EXPECT_EQ(empty.Price(), "$$");
    EXPECT_EQ(empty.CrossedOutPrice(), "");

    const InAppOfferDefinition kept = Definition({Row("Wood", 5)}, "Header", "$4.99", "bunkerpack");
    EXPECT_EQ(kept.Header(), "Header");
    EXPECT_EQ(kept.Price(), "$4.99");
    EXPECT_EQ(kept.PackId(), "bunkerpack");

    // An empty name, a zero amount and a negative amount each drop a row, which leaves Metal
    // alone. If every row is dropped, HasRewards is false.
    const InAppOfferDefinition filtered = Definition({Row("", 5), Row("Wood", 0), Row("Stone", -1), Row("Metal", 2)});
    ASSERT_EQ(filtered.Rewards().size(), 1u);
    EXPECT_EQ(filtered.Rewards()[0].Name, "Metal");
    EXPECT_FALSE(Definition({Row("", 5), Row("Wood", 0)}).HasRewards());
}

TEST(InAppOfferDefinitionRules, ALaterChangeOfTheRowsLeavesTheDefinitionAsBuilt) {
    std::vector<RewardAmountConfig> rows = {Row("Wood", 5)};
    const InAppOfferDefinition definition = Definition(rows);
    // The caller's rows change after the build; the definition must hold its own copies for the
    // old values to remain.
    rows[0].Amount = 99;
    rows[0].Name = "Stone";
    EXPECT_EQ(definition.Rewards()[0].Name, "Wood");
    EXPECT_EQ(definition.Rewards()[0].Amount, 5);
}

TEST(LiveopsSessions, ACounterWithoutItsStorageCountsNothingAndNeverShows) {
    Tarnvale::Testing::LogCapture log;
    // With neither storage nor id, AddSession warns instead of failing, and even an argument of 0
    // does not lead to a show.
    Liveops::LiveopsSessionCounter none(nullptr, std::nullopt);
    none.AddSession();
    EXPECT_FALSE(none.ShouldAutoShowInAppOffer(0));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Liveops] SharedPersistenceService is null, cannot increment session."));
}

/// Levels stored by the test.
class FakeLevels : public Liveops::ILiveopsLevels {
public:
    // Read on every query, so a test can move to another level without a new service.
    int index = 0;
    int GetActiveLevelIndex() const override { return index; }
};

/// A live-ops service over the shop fixture: the packs of `config` (rows added by the test), the
/// shop with its fake store, a stopped clock the test moves, no screens and no pools.
class LiveopsServiceTest : public ShopFixture {
protected:
    LiveopsServiceTest() {
        // The two ids differ, so the offers and the session count are saved as separate records.
        offerId->SetGuid("7a4c2e9b1d3f4a6c8e0b2d4f6a8c1e31");
        sessionsId->SetGuid("7a4c2e9b1d3f4a6c8e0b2d4f6a8c1e32");
        sessions = std::make_shared<Liveops::LiveopsSessionCounter>(shared, sessionsId->Id());
        // Three sessions must be counted before an offer opens by itself; the tests below count up
        // to and past that number.
        configs->records["InAppPackConfig"] = {{"SessionsBetweenShows", 3}, {"PurchasePacks", nlohmann::json::array()}};
        StartShop();
    }
    ~LiveopsServiceTest() override {
        // The service is let go here, before the base fixture takes down the shop and storage it
        // was built on.
        if (service)
            service->Dispose();
        service.reset();
    }
    // Rows must be added before Run, which loads them. A level of -1 puts the pack on offer
    // everywhere, and leaving out the rewards gives 100 Crystals and 500 Coins.
    void AddPack(const std::string& id, const std::string& type, int level, nlohmann::json rewards = nullptr) {
        if (rewards.is_null())
            rewards = nlohmann::json::array({{{"Name", "Crystals"}, {"Amount", 100}}, {{"Name", "Coins"}, {"Amount", 500}}});
        configs->records["InAppPackConfig"]["PurchasePacks"].push_back(
            {{"Id", id}, {"Type", type}, {"Level", level}, {"Rewards", rewards}, {"ProductId", "pack_" + id}, {"UsdPriceOverride", 1.99}});
    }
    /// A new service (a level load) run to its end.
    void Run(bool withSessions = true) {
        // The earlier service is disposed before its successor starts, so two services do not work
        // on the same saved records.
        if (service)
            service->Dispose();
        Liveops::LiveopsServiceDeps deps;
        deps.ConsumablesData = catalogue;
        deps.ConsumablesService = consumables;
        deps.Shop = shop;
        deps.SharedPersistence = shared;
        deps.Configs = configs;
        deps.Levels = levels;
        deps.Clock = clock;
        if (withSessions)
            deps.SessionCounter = sessions;
        Liveops::LiveopsInAppOfferArgs args;
        args.PersistenceId = offerId;
        service = std::make_shared<Liveops::LiveopsService>(std::move(deps), args);
        // Nothing waits for the task; the loop step that follows carries it to its end, so a test
        // can query the service right after Run.
        service->RunAsync({}).Forget();
        loop.Step(1);
    }
    // Takes whole seconds since the clock's epoch, the same unit in which purchase timestamps are
    // read back.
    void At(long long seconds) { clock->Set(std::chrono::system_clock::time_point(std::chrono::seconds(seconds))); }
    std::vector<std::string> OrderedIds() const {
        std::vector<std::string> ids;
        for (const auto& record : service->GetActivePacksOrdered())
            ids.push_back(record.PackId);
        return ids;
    }
    /// Buys through the service and answers the store with `success`.
    bool Buy(const std::string& packId, bool success) {
        auto task = service->PurchaseLiveopsPackAsync(packId);
        loop.Step(1);
        // A purchase refused before it reaches the store leaves nothing pending, so there is
        // nothing to answer. The second step then lets the result travel back to the task.
        if (store->pending)
            store->Answer(success);
        loop.Step(1);
        return task.IsCompleted() && task.GetResult();
    }

    // Passed on at each Run; a test that resets it before Run gets a service without a saved
    // record.
    std::shared_ptr<Persistence::PersistenceIdAsset> offerId = std::make_shared<Persistence::PersistenceIdAsset>();
    std::shared_ptr<Persistence::PersistenceIdAsset> sessionsId = std::make_shared<Persistence::PersistenceIdAsset>();
    std::shared_ptr<FakeLevels> levels = std::make_shared<FakeLevels>();
    std::shared_ptr<Liveops::LiveopsSessionCounter> sessions;
    std::shared_ptr<Liveops::LiveopsService> service;
};

TEST_F(LiveopsServiceTest, BadRowsAreSkippedWithTheirErrorsAndTheOthersLoad) {
    AddPack("good", "base", -1);
    configs->records["InAppPackConfig"]["PurchasePacks"].push_back({{"Id", "norewards"}, {"ProductId", "p"}});
    configs->records["InAppPackConfig"]["PurchasePacks"].push_back(
        {{"Id", "noproduct"}, {"Rewards", {{{"Name", "Wood"}, {"Amount", 1}}}}});
    configs->records["InAppPackConfig"]["PurchasePacks"].push_back({{"ProductId", "p"}, {"Rewards", {{{"Name", "Wood"}, {"Amount", 1}}}}});
    // Its only reward has an amount of zero, so after filtering the row counts as having no
    // rewards and is skipped.
    configs->records["InAppPackConfig"]["PurchasePacks"].push_back(
        {{"Id", "zeroes"}, {"ProductId", "p"}, {"Rewards", {{{"Name", "Wood"}, {"Amount", 0}}}}});
    configs->records["InAppPackConfig"]["PurchasePacks"].push_back(
        {{"Id", "picture"}, {"ProductId", "p"}, {"Picture", "Pack_none"}, {"Rewards", {{{"Name", "Wood"}, {"Amount", 1}}}}});
    // Repeats an id that is already in the list. The row still loads and counts, so the total is
    // 3: good, picture, good.
    AddPack("good", "starter", -1);
    Tarnvale::Testing::LogCapture log;
    Run();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Liveops] Pack config has no rewards, skipping."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Liveops] Pack config has no ProductId, skipping."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Liveops] Pack config has no Id, skipping."));
    // No sprite loader here: the picture fails, its pack still loads.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Liveops] Failed to load sprite for pack 'picture': "));
    ASSERT_EQ(service->TotalPackCount(), 3);
    EXPECT_EQ(service->GetAllPackDefinitions()[1].PackId(), "picture");
    EXPECT_EQ(service->GetAllPackDefinitions()[1].Picture(), "");
    // Two rows of one id: the first is found.
    EXPECT_EQ(service->FindDefinition("good")->Type(), "base");
    EXPECT_EQ(service->GetAllPackDefinitions()[0].Price(), "$1.99");
}

TEST_F(LiveopsServiceTest, WithoutPacksTheServiceSaysSoAndAnswersEmpty) {
    // An object without the PurchasePacks key, so the packs are absent altogether rather than an
    // empty list.
    configs->records["InAppPackConfig"] = nlohmann::json::object();
    Tarnvale::Testing::LogCapture log;
    Run();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Liveops] No purchase packs found in config."));
    EXPECT_EQ(service->TotalPackCount(), 0);
    // Activation does not ask for a definition, so it succeeds here, but the offer query leaves
    // the id out.
    EXPECT_TRUE(service->ActivatePack("nodefinition"));
    EXPECT_FALSE(service->HasUnpurchasedActivePacks()) << "an id without a definition is active and never offered";
}

TEST_F(LiveopsServiceTest, TheOrderedListPutsUnpurchasedNewestFirstThenBoughtOldestFirst) {
    for (const char* id : {"a", "b", "c", "d", "e"})
        AddPack(id, "base", -1);
    Run();
    // Pack c is activated and bought at 50, a is activated at 100 and b at 200. The unbought ones
    // come first, newest ahead, which gives b, a and then the bought c.
    At(50);
    ASSERT_TRUE(service->ActivatePack("c"));
    ASSERT_TRUE(Buy("c", true));
    At(100);
    service->ActivatePack("a");
    At(200);
    service->ActivatePack("b");
    EXPECT_EQ(OrderedIds(), (std::vector<std::string>{"b", "a", "c"}));
    // Equal times keep activation order.
    service->ActivatePack("d");
    service->ActivatePack("e");
    EXPECT_EQ(OrderedIds(), (std::vector<std::string>{"b", "d", "e", "a", "c"}));
}

TEST_F(LiveopsServiceTest, APackOfOneLevelIsOnOfferOnlyThereAndAnyLevelPackEverywhere) {
    AddPack("second", "base", 2);
    AddPack("any", "base", -1);
    Run();
    // Activation succeeds although the level index is 0 and the pack belongs to level 2; the level
    // is applied when the ordered list is read.
    service->ActivatePack("second");
    service->ActivatePack("any");
    EXPECT_EQ(OrderedIds(), std::vector<std::string>{"any"});
    levels->index = 2;
    EXPECT_EQ(OrderedIds().size(), 2u);
    EXPECT_EQ(service->GetActivePacks().size(), 2u) << "the saved records stay, whatever the level";
}

TEST_F(LiveopsServiceTest, ActivationRefusesBoughtActiveAndEmptyIds) {
    AddPack("firsttimebonus", "starter", -1);
    Run();
    Tarnvale::Testing::LogCapture log;
    EXPECT_FALSE(service->ActivatePack(""));
    // An empty id is refused without a log line, unlike the two refusals below.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(service->ActivatePack("firsttimebonus"));
    EXPECT_FALSE(service->ActivatePack("firsttimebonus"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Liveops] ActivatePack(firsttimebonus): Already active, skipping activation."));
    ASSERT_TRUE(Buy("firsttimebonus", true));
    // Takes the pack off the active list, so the refusal that follows can rest only on the
    // purchase history, and its message says so.
    service->DeactivatePack("firsttimebonus");
    EXPECT_FALSE(service->ActivatePack("firsttimebonus"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Liveops] ActivatePack(firsttimebonus): Already purchased, skipping activation."));
}

TEST_F(LiveopsServiceTest, APurchaseRecordsMarksAndGivesOnceAndAFailureChangesNothing) {
    AddPack("firsttimebonus", "starter", -1);
    Run();
    At(1000);
    service->ActivatePack("firsttimebonus");
    changes.clear();
    // A failed purchase leaves the pack active: the next attempt below needs no new activation.
    EXPECT_FALSE(Buy("firsttimebonus", false));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(service->GetTimesPurchased("firsttimebonus"), 0);

    // Two quick presses: the shop refuses the second while the first runs.
    auto first = service->PurchaseLiveopsPackAsync("firsttimebonus");
    auto second = service->PurchaseLiveopsPackAsync("firsttimebonus");
    loop.Step(1);
    // One answer is enough for both tasks, because the refused second press never reached the
    // store.
    store->Answer(true);
    loop.Step(1);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_FALSE(second.GetResult());
    // The default rewards of the row appear once each, so the refused press gave nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"Crystals 100 HardShop/IAP", "Coins 500 HardShop/IAP"}));
    EXPECT_EQ(service->GetTimesPurchased("firsttimebonus"), 1);
    ASSERT_EQ(service->GetPurchaseHistory().size(), 1u);
    EXPECT_EQ(service->GetPurchaseHistory()[0].ProductId, "pack_firsttimebonus");
    EXPECT_EQ(service->GetPurchaseHistory()[0].PurchaseTimestamp, 1000);
    // A bought pack stays in the active list with a mark. Code that looks for something to sell
    // must therefore check the mark and not just the list.
    EXPECT_TRUE(service->GetActivePacks()[0].IsPurchased);
    EXPECT_FALSE(service->HasUnpurchasedActivePacks());
}

TEST_F(LiveopsServiceTest, TheOfferOpensByItselfOnceTheSessionsReachTheSettingAndTheCountRestarts) {
    AddPack("firsttimebonus", "starter", -1);
    // No session is counted yet, so not even an argument of 0 opens the offer.
    EXPECT_FALSE(sessions->ShouldAutoShowInAppOffer(0)) << "before any session";
    Run();
    service->ActivatePack("firsttimebonus");
    // Counts 1 and 2 lie below the configured 3, so each Run leaves the count as it is. The pack's
    // activation carries over from one service to the next.
    for (int session = 1; session <= 2; ++session) {
        sessions->AddSession();
        Run();
        EXPECT_EQ(sessions->Sessions(), session);
    }
    sessions->AddSession();
    Tarnvale::Testing::LogCapture log;
    Run();
    // The third session reaches the setting, and the count goes back to 0 even though the show
    // itself is refused below.
    EXPECT_EQ(sessions->Sessions(), 0);
    // No screens in this fixture: the show is tried and refused.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Liveops] In-app offer dependencies are not configured."));

    ASSERT_TRUE(Buy("firsttimebonus", true));
    // Four sessions are past the setting, but the only pack is bought; with nothing to offer, Run
    // does not reset the count.
    for (int session = 1; session <= 4; ++session)
        sessions->AddSession();
    Run();
    EXPECT_EQ(sessions->Sessions(), 4) << "without a pack on offer the count keeps growing";
}

TEST_F(LiveopsServiceTest, WithoutTheSavedRecordEveryQueryAnswersEmpty) {
    AddPack("firsttimebonus", "starter", -1);
    // Must come before Run, which copies the pointer into the service's arguments.
    offerId.reset();
    Tarnvale::Testing::LogCapture log;
    Run();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Liveops] PersistenceId is null, cannot load persistent component."));
    EXPECT_FALSE(service->ActivatePack("firsttimebonus"));
    EXPECT_FALSE(service->IsPackActive("firsttimebonus"));
    EXPECT_EQ(service->GetTimesPurchased("firsttimebonus"), 0);
    EXPECT_TRUE(service->GetPurchaseHistory().empty());
    // Definitions come from the config and not from the saved record, so the pack is still
    // counted.
    EXPECT_EQ(service->TotalPackCount(), 1);
}

/// Item cells made on demand in the test's scene; counts those handed out.
class FakeItemPool : public Pools::ISceneObjectPool {
public:
    // Keeps a reference to the caller's pointer, not a copy, so the scene is looked up at each
    // Pop. The pointer variable must outlive the pool.
    explicit FakeItemPool(Engine::Scene*& scene) : _scene(scene) {}
    Engine::GameObject* Pop(bool activate) override {
        // The count goes up with each Pop and down with each Push, so 0 at the end means that as
        // many cells came back as went out.
        ++out;
        Engine::GameObject* object = _scene->CreateGameObject("Cell");
        // The component is added here because the card's ItemInfos are counted by the tests, one
        // for each cell it filled.
        object->AddComponent<Gameplay::Ui::UiConsumableItemInfo>();
        object->SetActive(activate);
        return object;
    }
    void Push(Engine::GameObject* object) override {
        --out;
        // A returned cell is switched off but not kept for reuse; the next Pop makes a new one.
        object->SetActive(false);
    }
    void EnsurePooledObjectCount(int) override {}
    int out = 0;

private:
    Engine::Scene*& _scene;
};

/// Cards and roots made by code in a scene of their own, over the service fixture.
class LiveopsViewsTest : public LiveopsServiceTest {
protected:
    LiveopsViewsTest() {
        _card = _scene->CreateGameObject("Card");
        _view = _card->AddComponent<Liveops::InAppOfferView>();
        Liveops::InAppOfferView::Parts parts;
        // The authored text holds a {0} for the price, so a test can tell a filled label from a
        // replaced or a restored one.
        parts.CrossedOutPrice = Label("Crossed", "was {0}");
        parts.Price = Label("Price", "");
        parts.Header = Label("Header", "");
        parts.Badge = _scene->CreateGameObject("Badge");
        // The "Authored_" names mark sprites that the view has not touched, which the tests
        // compare after SetRewards and ResetContent.
        parts.HeaderImage = ImageOf("HeaderImage", "Authored_Header");
        parts.MainImage = ImageOf("MainImage", "Authored_Main");
        parts.Picture = ImageOf("Picture", "Authored_Picture");
        parts.ActionButton = _scene->CreateGameObject("Buy")->AddComponent<Engine::Button>();
        // A copy of the pointers, so the tests look at the very objects that the view changes.
        _parts = parts;
        _view->SetParts(parts);
    }
    Engine::Text* Label(const char* name, const char* text) {
        auto* label = _scene->CreateGameObject(name)->AddComponent<Engine::Text>();
        label->SetText(text);
        return label;
    }
    Engine::Image* ImageOf(const char* name, const char* sprite) {
        auto* image = _scene->CreateGameObject(name)->AddComponent<Engine::Image>();
        image->SetSpriteName(sprite);
        return image;
    }
    // The arrow comes back through the reference parameter so that the test can watch it, while
    // the root is returned by value and belongs to the caller.
    Liveops::InAppOfferRootView Root(const std::string& type, Engine::GameObject*& arrow) {
        Engine::GameObject* root = _scene->CreateGameObject("Root_" + type);
        Engine::GameObject* content = _scene->CreateGameObject("Content_" + type);
        arrow = _scene->CreateGameObject("Arrow_" + type);
        Liveops::InAppOfferRootView view(root, content->GetTransform(), nullptr, nullptr);
        view.SetType(type);
        view.SetArrow(arrow);
        return view;
    }

    Engine::SceneManager _scenes;
    Engine::Scene* _scene = _scenes.CreateScene("Ui");
    Engine::GameObject* _card = nullptr;
    Liveops::InAppOfferView* _view = nullptr;
    Liveops::InAppOfferView::Parts _parts;
    // Must stay below _scene, because it is built on a reference to that member.
    FakeItemPool _pool{_scene};
};

TEST_F(LiveopsViewsTest, TheCrossedOutLabelFillsItsFormatHidesWhenEmptyAndResetsToItsAuthoredText) {
    _view->Init(nullptr, catalogue);
    _view->SetPrice("$1.99", "$3.98");
    EXPECT_EQ(_parts.CrossedOutPrice->GetText(), "was $3.98");
    EXPECT_TRUE(_parts.Badge->ActiveSelf());
    // An empty crossed-out price hides the label and the badge with it; a filled one showed both.
    _view->SetPrice("$1.99", "");
    EXPECT_FALSE(_parts.CrossedOutPrice->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(_parts.Badge->ActiveSelf());
    // SetPrice has overwritten the label, so the view must have kept the authored format; without
    // it "was {0}" could not come back for the next offer.
    _view->ResetContent();
    EXPECT_EQ(_parts.CrossedOutPrice->GetText(), "was {0}");

    _parts.CrossedOutPrice->SetText("plain");
    // A second view is needed because the first has already remembered "was {0}" as the label's
    // authored text.
    auto* second = _scene->CreateGameObject("Second")->AddComponent<Liveops::InAppOfferView>();
    second->SetParts(_parts);
    second->Init(nullptr, catalogue);
    second->SetPrice("$1", "$2");
    EXPECT_EQ(_parts.CrossedOutPrice->GetText(), "$2") << "an authored text without {0} is replaced";
}

TEST_F(LiveopsViewsTest, MissingImagesKeepTheAuthoredSpritesButAMissingPictureShowsNone) {
    Tarnvale::Testing::LogCapture log;
    _view->Init(&_pool, catalogue);
    // Three rows give two cells: the unknown name is logged and skipped, and the row after it is
    // still shown.
    _view->SetRewards({Row("Wood", 1), Row("Nosuch", 2), Row("Coins", 3)}, "Header", "", "$1", "", "", "", "");
    // An empty picture name clears the sprite, whereas empty header and main image names leave the
    // authored ones in place.
    EXPECT_EQ(_parts.Picture->SpriteName(), "");
    EXPECT_EQ(_parts.HeaderImage->SpriteName(), "Authored_Header");
    EXPECT_EQ(_parts.MainImage->SpriteName(), "Authored_Main");
    EXPECT_EQ(_parts.Header->GetText(), "Header");
    EXPECT_EQ(_view->ItemInfos().size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[InAppOfferView] Consumable 'Nosuch' not found in ConsumablesData. Check config for typos."));
    // Called again without a reset in between, so the two cells of the first call must also be
    // returned for the pool to end at 0.
    _view->SetRewards({Row("Wood", 1)}, "Header", "", "$1", "Pack_a", "Head", "Main", "");
    EXPECT_EQ(_parts.Picture->SpriteName(), "Pack_a");
    _view->ResetContent();
    EXPECT_EQ(_parts.Picture->SpriteName(), "Authored_Picture");
    EXPECT_TRUE(_view->ItemInfos().empty());
    EXPECT_EQ(_pool.out, 0) << "every cell went back";
}

TEST_F(LiveopsViewsTest, RootsShowWhileTheirTypeIsOnOfferWithTheArrowFromTwoPacks) {
    AddPack("one", "starter", -1);
    AddPack("two", "starter", -1);
    AddPack("base", "base", -1);
    Run();
    Engine::GameObject* arrow = nullptr;
    Liveops::InAppOfferRootView root = Root("starter", arrow);
    // The service is given the address of a local object, so the root must stay alive and in place
    // until it is unregistered. Registering hides it at once, since no starter pack is active yet.
    service->RegisterInAppOfferRoot(&root);
    EXPECT_FALSE(root.Root()->ActiveSelf());
    service->ActivatePack("one");
    // One active pack of the root's type shows the root; the arrow waits for the second.
    EXPECT_TRUE(root.Root()->ActiveSelf());
    EXPECT_FALSE(arrow->ActiveSelf());
    service->ActivatePack("two");
    EXPECT_TRUE(arrow->ActiveSelf());
    // With both starter packs gone the root hides again, although its registration still stands.
    service->DeactivatePack("one");
    service->DeactivatePack("two");
    EXPECT_FALSE(root.Root()->ActiveSelf());
    // Needed before the test ends: root is destroyed on leaving the test, earlier than the
    // service, which is disposed with the fixture.
    service->UnregisterInAppOfferRoot(&root);

    Liveops::InAppOfferRootView invalid;
    // The type matches the pack activated below, so it is the root's lack of objects, not its
    // type, that keeps any card from being spawned.
    invalid.SetType("base");
    service->RegisterInAppOfferRoot(&invalid);
    service->ActivatePack("base");
    EXPECT_TRUE(service->SpawnedViews().empty()) << "an invalid root is ignored";
}

} // namespace
} // namespace Tarnvale::Shop::Testing
