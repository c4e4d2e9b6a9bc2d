/*
 * Checks the offers that fly out of broken rocks and crates: a break launches a pickup, standing
 * at it opens a popup, and a click pays the price and grants the reward. Camp boots Level_1 and
 * gives the tests short ways to break, move, pay and save. SecondService runs an offer service
 * with an edited record, over a camp whose configs lack that record, so two services never arm the
 * same objects. Saved records tie the parts together: one is made when an object is armed and is
 * marked once its offer is bought or evicted. A Camp must therefore outlive the SecondService
 * built on it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/IStreamingAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/offers/IOneTimeResourceWorldObjectService.h"
#include "game/offers/OneTimeResourceArgs.h"
#include "game/offers/OneTimeResourceWorldObjectService.h"
#include "game/offers/OneTimeWorldObjectView.h"
#include "game/offers/PickupOneTimeResourceView.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/catalogue/ResourcePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/popups/RewardOptionPopupScreen.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/presentation/widgets/HardCurrencyView.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::OneTimeResource::Consumable::PickupOneTimeResourceView;
using Gameplay::OneTimeResource::WorldObject::IOneTimeResourceWorldObjectService;
using Gameplay::OneTimeResource::WorldObject::OneTimeResourceWorldObjectService;
using Gameplay::OneTimeResource::WorldObject::OneTimeWorldObjectView;

// Steps allowed for a pickup to fly and land. The tests find it among the spawned offers after
// this many, while after 20 it is still in the air.
constexpr int kFlightFrames = 90;

// Parses the file on each call, so callers get a document of their own to edit.
nlohmann::json ShippedConfigs() {
    std::ifstream file(SourceDir() / "content" / "StreamingAssets" / "Configs.json");
    return nlohmann::json::parse(file);
}

/// The shipped configs without the offers' record: the level's own offer services stay off.
class WithoutOffersConfig final : public Engine::IStreamingAssets {
public:
    // Ignores the requested path and answers any read with the edited configs.
    Engine::Task<std::string> ReadTextAsync(std::string, double, Engine::CancellationToken, Progress) override {
        auto configs = ShippedConfigs();
        configs.erase("OneTimeResourceConfig");
        co_return configs.dump();
    }
};

/// Level_1 booted in a data folder that outlives it, so a second boot reads what the first saved.
class Camp {
public:
    // Starts the harness but does not wait for it; Boot() does that, and nothing else here may be
    // called before it succeeds.
    explicit Camp(const std::filesystem::path& data, std::shared_ptr<Engine::IStreamingAssets> configs = nullptr) : _run(data) {
        _run.Start({}, std::move(configs), std::make_shared<Engine::FakeUtcClock>());
    }
    // The order matters: completion is asked once startup has begun, and guidance is waited for
    // last, with the level loaded.
    bool Boot() { return _run.RunUntilStarted() && _run.Startup().IsCompleted() && _run.RunUntilGuidanceSettled(); }

    Engine::DiContainer& Scope() { return *_run.LevelContainer(); }
    World::WorldObjectsService& World() { return *Scope().Resolve<World::WorldObjectsService>(); }
    // Null when the level binds another implementation of the interface.
    OneTimeResourceWorldObjectService* Offers() {
        return dynamic_cast<OneTimeResourceWorldObjectService*>(Scope().Resolve<IOneTimeResourceWorldObjectService>().get());
    }
    // Returns the first object of that name, or null. The helpers below dereference the result, so
    // the name must exist in the level.
    World::WorldObjectFlow* Object(const std::string& name) {
        for (auto* flow : World().GetObjects())
            if (flow->GetGameObject()->Name() == name)
                return flow;
        return nullptr;
    }
    void Break(const std::string& name) {
        auto* health = Object(name)->GetGameObject()->GetComponent<Gameplay::Combat::Health>();
        // Far more than an object's health (a rock has 60), so a single call breaks it without a
        // weapon or an attacker.
        health->ApplyDamage(nullptr, 10000.0f);
    }
    void StandAt(const glm::vec3& point) {
        World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>()->Motion()->Teleport(point, glm::quat(1, 0, 0, 0));
    }
    int Amount(const std::string& name) {
        auto ledger = Scope().Resolve<Consumables::ConsumablesService>();
        int now = 0;
        ledger->TryGetAmount(*ledger->Data().GetData(name)->Id(), now);
        return now;
    }
    void SetAmount(const std::string& name, int amount) {
        // The service takes a change and not a total, so the difference is passed: with 3 held and
        // 5 wanted it adds 2.
        Scope().Resolve<Consumables::ConsumablesService>()->ChangeAmount(name, amount - Amount(name),
                                                                         Consumables::TransactionSource("Test", "Test"));
    }
    // Counts active toasts in the scene that holds Rock_1. Tests compare the count before and
    // after a click, so toasts already showing do no harm.
    int ActiveFlyToasts() {
        int count = 0;
        for (auto* root : Object("Rock_1")->GetGameObject()->GetScene()->GetRootGameObjects())
            count += static_cast<int>(root->GetComponentsInChildren<Gameplay::Toasts::ConsumableFlyToast>(false).size());
        return count;
    }
    bool Save() {
        auto save = Scope().Resolve<Persistence::LevelPersistenceService>()->SaveAsync();
        return _run.Complete(save);
    }
    StartupHarness& Run() { return _run; }

private:
    StartupHarness _run;
};

// Gives null when the object was not armed. The service must be on, since its saved records are
// null otherwise, and the pointer refers into the record list, so it should not be kept while
// records may be added.
const Persistence::WorldObjectResourceRV* RecordOf(const OneTimeResourceWorldObjectService& offers, const std::string& name) {
    const std::string key = OneTimeResourceWorldObjectService::RecordKey(name);
    for (const auto& record : *offers.SavedRecords()->Resources)
        if (record.Guid == key)
            return &record;
    return nullptr;
}

/// The level's configs with the offers' record edited (or taken away when `edit` is null).
class EditedConfigs : public Core::IConfigsService {
public:
    EditedConfigs(std::shared_ptr<Core::IConfigsService> inner, std::optional<nlohmann::json> offers)
        : _inner(std::move(inner)), _offers(std::move(offers)) {}
    const nlohmann::json* FindRecord(const std::string& configId) const override {
        // Other configs pass through unchanged, so the service under test differs from the shipped
        // one in this record alone.
        if (configId != "OneTimeResourceConfig")
            return _inner->FindRecord(configId);
        // The pointer refers to this object's own copy, so it is valid for as long as the object
        // lives.
        return _offers ? &*_offers : nullptr;
    }

private:
    std::shared_ptr<Core::IConfigsService> _inner;
    std::optional<nlohmann::json> _offers;
};

/// A world-object offer service of the test's own over a camp booted without the offers' record
/// (so the level's own service is off), reading the shipped record as `edit` changes it; it runs
/// until it goes out of scope, as a level's run ends with its token.
class SecondService {
public:
    // Edits a copy of the shipped record, builds the service from the camp's own level services,
    // and starts it. By the time the constructor returns, the run has had ten steps to arm the
    // objects.
    SecondService(Camp& camp, const std::function<void(nlohmann::json&)>& edit) : _camp(camp) {
        Engine::DiContainer& scope = camp.Scope();
        auto configs = scope.Resolve<Core::IConfigsService>();
        nlohmann::json record = ShippedConfigs()["OneTimeResourceConfig"];
        edit(record);
        auto id = std::make_shared<Persistence::PersistenceIdAsset>();
        // The id is fixed, so two of these services made one after the other in a camp share the
        // same saved records.
        id->SetGuid("9c4d2e6f8a0b4c1d9e2f3a4b5c6d7e81");
        Gameplay::OneTimeResource::Consumable::OneTimeResourceArgs args;
        args.ConfigId = "OneTimeResourceConfig";
        args.ResourceOneTimeId = id;
        // The level's own collect burst and sound, as Level_1's installer names them.
        args.CollectVFXId.SetGuid(*Core::Guid::TryParse("f8a80953d87a4dd2a331230bbba02835"));
        args.CollectSoundId.SetGuid(*Core::Guid::TryParse("a76c694ac558455c8ca6c3d07407d273"));
        Service = std::make_unique<OneTimeResourceWorldObjectService>(
            scope.Resolve<World::WorldObjectsService>(), scope.Resolve<Consumables::ConsumablesData>(),
            scope.Resolve<World::GameplayPoolsService>(), scope.Resolve<Gameplay::Toasts::ToastsService>(),
            scope.Resolve<Gameplay::Audio::SoundService>(), scope.Resolve<Gameplay::Vfx::VfxService>(),
            std::make_shared<EditedConfigs>(configs, record), scope.Resolve<Persistence::LevelPersistenceService>(), args);
        // Init comes before the run starts, and the steps come after both, because tests read
        // records as soon as the object is built.
        Service->Init();
        _run = Service->RunAsync(_cts.Token());
        camp.Run().Step(10);
    }
    ~SecondService() {
        // The run is cancelled and then given steps to wind down while the service and the token
        // source still exist; only then is the source disposed.
        _cts.Cancel();
        _camp.Run().Step(2);
        _cts.Dispose();
    }
    // Declared first and so destroyed last, after the task that runs on it.
    std::unique_ptr<OneTimeResourceWorldObjectService> Service;

private:
    Camp& _camp;
    Engine::CancellationTokenSource _cts;
    Engine::Task<> _run;
};

TEST(LevelWorldObjectOffersTest, RecordKeysAreTheObjectNamesGuidText) {
    // The text is pinned because saved records are found by it: a change in how the key is derived
    // would lose the records of existing saves.
    EXPECT_EQ(OneTimeResourceWorldObjectService::RecordKey("Crate_2"), "1323e604-116a-0018-3f65-ec1e18949b60");
}

TEST(LevelWorldObjectOffersTest, ABrokenCrateOffersItsOverrideTheOfferIsBoughtAndNeverReturns) {
    TempDir data;
    {
        Camp camp(data.Path());
        ASSERT_TRUE(camp.Boot());
        OneTimeResourceWorldObjectService* offers = camp.Offers();
        ASSERT_NE(offers, nullptr);
        ASSERT_TRUE(offers->IsOn());
        camp.Run().Step(10);

        // Every armed object has its record from the start: the rocks' Stone, the crates' Metal
        // (Crate_1's first reward name of the offered kinds, Crate_2's own override).
        struct Armed {
            const char* name;
            const char* reward;
            int amount;
        };
        for (const Armed& armed : {Armed{"Rock_1", "Stone", 5}, Armed{"Rock_2", "Stone", 5}, Armed{"Rock_3", "Stone", 5},
                                   Armed{"Crate_1", "Metal", 5}, Armed{"Crate_2", "Metal", 4}}) {
            const auto* record = RecordOf(*offers, armed.name);
            ASSERT_NE(record, nullptr) << armed.name;
            EXPECT_EQ(record->Name, armed.reward) << armed.name;
            EXPECT_EQ(record->Amount, armed.amount) << armed.name;
            EXPECT_FALSE(record->Pickupped) << armed.name;
        }
        // Exactly the five objects listed above, so an extra object marked in the level fails
        // here.
        EXPECT_EQ(offers->SavedRecords()->Resources->size(), 5u);
        EXPECT_TRUE(offers->Spawned().empty()) << "nothing flies before a break";

        const glm::vec3 crate = camp.Object("Crate_2")->GetTransform()->Position();
        // The player stands where the pickup flies over.
        camp.StandAt(crate + glm::vec3(0.0f, -1.0f, -1.5f));
        camp.Run().Step(5);
        camp.Break("Crate_2");
        camp.Run().Step(kFlightFrames);
        ASSERT_EQ(offers->Spawned().size(), 1u);
        PickupOneTimeResourceView* view = offers->Spawned().front().View;
        // The landing point lies 1 below the crate and 3 along negative z. The player stood at
        // 1.5, halfway, so the pickup has flown over without being stopped.
        EXPECT_LT(glm::distance(view->Position(), crate + glm::vec3(0.0f, -1.0f, -3.0f)), 0.01f) << "landed 3 off, on the ground";
        EXPECT_EQ(view->CurrentConsumable()->Name(), "Metal");

        // Moving onto the landed pickup is what opens the popup.
        camp.StandAt(view->Position());
        ASSERT_TRUE(camp.Run().RunUntil([&] { return view->RewardOptionPopupScreen() != nullptr; }, 120)) << "the popup opens";
        auto* popup = view->RewardOptionPopupScreen();
        ASSERT_EQ(popup->Rewards().size(), 1u);
        EXPECT_EQ(popup->Rewards().front().Amount, 4);
        // Read before the click, since the boot and the break may have left Metal already.
        // Crystals are set to 5, exactly the price, so the click must leave 0.
        const int metal = camp.Amount("Metal");
        camp.SetAmount("Crystals", 5);
        const int toastsBefore = camp.ActiveFlyToasts();
        popup->PriceButton()->Button()->InvokeClick();
        EXPECT_EQ(camp.Amount("Metal"), metal + 4);
        EXPECT_EQ(camp.Amount("Crystals"), 0);
        // The reward is 4 units, below the cap of 5 that the table of cases further down shows, so
        // each unit has its toast.
        EXPECT_EQ(camp.ActiveFlyToasts() - toastsBefore, 4) << "one toast per unit, at most MaxFlyups";
        EXPECT_TRUE(RecordOf(*offers, "Crate_2")->Pickupped);
        EXPECT_EQ(offers->TakenCount(), 1);
        EXPECT_EQ(offers->Spawned().size(), 1u) << "a granted offer keeps counting";
        ASSERT_TRUE(camp.Run().RunUntil([&] { return view->RewardOptionPopupScreen() == nullptr; }, 60));
        // Saved while the first camp is alive, because the second one reads the purchase from the
        // same folder.
        ASSERT_TRUE(camp.Save());
    }

    Camp camp(data.Path());
    ASSERT_TRUE(camp.Boot());
    OneTimeResourceWorldObjectService* offers = camp.Offers();
    camp.Run().Step(kFlightFrames);
    EXPECT_TRUE(RecordOf(*offers, "Crate_2")->Pickupped);
    EXPECT_TRUE(offers->Spawned().empty()) << "nothing flies from the broken crate";
    // The rocks are armed again, and fly only once broken anew.
    camp.Break("Rock_1");
    camp.Run().Step(kFlightFrames);
    ASSERT_EQ(offers->Spawned().size(), 1u);
    EXPECT_EQ(offers->Spawned().front().View->CurrentConsumable()->Name(), "Stone");
}

TEST(LevelWorldObjectOffersTest, TheFarthestOfferIsEvictedBeforeAFourthFlightButOverlappingFlightsAllPass) {
    TempDir data;
    Camp camp(data.Path(), std::make_shared<WithoutOffersConfig>());
    ASSERT_TRUE(camp.Boot());
    // With a limit of 3, the steps below can tell a count of landed pickups from one that includes
    // flights.
    SecondService second(camp, [](nlohmann::json& record) { record["MaxDestroyResources"] = 3; });
    OneTimeResourceWorldObjectService& offers = *second.Service;
    ASSERT_TRUE(offers.IsOn());
    // North of the camp: Rock_3's landing by the quarry is the farthest.
    camp.StandAt({1.0f, 0.0f, 7.0f});

    // Two spawned, then two more broken within a second: both pass the count of two.
    camp.Break("Rock_1");
    camp.Break("Crate_1");
    camp.Run().Step(kFlightFrames);
    ASSERT_EQ(offers.Spawned().size(), 2u);
    // The limit is compared with landed pickups. Both breaks see 2, which is under 3, so neither
    // evicts, and 2 + 2 gives 4.
    camp.Break("Rock_3");
    camp.Break("Crate_2");
    camp.Run().Step(kFlightFrames);
    ASSERT_EQ(offers.Spawned().size(), 4u) << "overlapping flights, no eviction";

    // The next destruction evicts the one farthest from the player (Rock_3's, far off by the
    // quarry) before its own pickup flies.
    const auto& records = *offers.SavedRecords()->Resources;
    // Starts one past the end as a "not found" value. The check on the view below keeps it from
    // being used as an index.
    std::size_t rock3 = records.size();
    PickupOneTimeResourceView* farthest = nullptr;
    for (const auto& entry : offers.Spawned())
        if (records[entry.Record].Guid == OneTimeResourceWorldObjectService::RecordKey("Rock_3")) {
            // Each spawned entry stores the index of its record, which is how a pickup leads back
            // to the object it came from.
            rock3 = entry.Record;
            farthest = entry.View;
        }
    ASSERT_NE(farthest, nullptr);
    camp.Break("Rock_2");
    // One step is enough for the eviction but far too short for the new flight, so the count drops
    // from 4 to 3 here and returns to 4 after landing.
    camp.Run().Step(1);
    EXPECT_TRUE((*offers.SavedRecords()->Resources)[rock3].Pickupped) << "evicted before the flight";
    EXPECT_EQ(offers.Spawned().size(), 3u);
    EXPECT_EQ(farthest->Skin(), nullptr) << "its pickup stopped";
    camp.Run().Step(kFlightFrames);
    EXPECT_EQ(offers.Spawned().size(), 4u);
    // An eviction counts as taken and marks the record, although nothing was bought.
    EXPECT_EQ(offers.TakenCount(), 1);
}

TEST(LevelWorldObjectOffersTest, AmountsAndFiltersDecideWhatIsOffered) {
    // One row sets what Rock_2 offers and how the config is edited, then states whether a record,
    // a pickup and how many toasts should follow. Non-empty overrides name the reward themselves.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        int amount;
        bool recorded;
        bool spawns;
        int toasts;
        std::vector<Gameplay::OneTimeResource::Consumable::OneTimeResourceReward> overrides = {};
    };
    // Toasts follow the amount up to a cap: 0 gives 0, 3 gives 3, and 12 gives 5. A record and a
    // spawn are separate results, as the last row has the first without the second.
    const std::vector<Case> cases = {
        {"amount 0 still offers, with no toasts", [](nlohmann::json&) {}, 0, true, true, 0},
        {"amount 12 shows MaxFlyups toasts", [](nlohmann::json&) {}, 12, true, true, 5},
        {"a reward outside ResourceTypes makes no record", [](nlohmann::json& r) { r["ResourceTypes"] = {"Wood"}; }, 5, false, false, 0},
        {"MaxDestroyResources 0 evicts nothing", [](nlohmann::json& r) { r["MaxDestroyResources"] = 0; }, 3, true, true, 3},
        {"a reward the catalogue lacks is recorded but spawns nothing",
         [](nlohmann::json& r) { r["ResourceTypes"].push_back("Moonstone"); }, 5, true, false, 0, {{"Moonstone", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and camp for each row, since a record marked by one purchase would stop
        // the offer in the next.
        TempDir data;
        Camp camp(data.Path(), std::make_shared<WithoutOffersConfig>());
        ASSERT_TRUE(camp.Boot());
        auto* view = camp.Object("Rock_2")->GetGameObject()->GetComponent<OneTimeWorldObjectView>();
        // The view is changed before the second service is made, because that service reads the
        // objects while it arms them.
        view->Set(true, {0.0f, -1.0f, 3.0f}, c.amount, c.overrides);
        view->Init(camp.Object("Rock_2")->GetTransform()->Position(),
                   *camp.Object("Rock_2")->GetGameObject()->GetComponent<Gameplay::Combat::WeaponAttackTarget>());
        SecondService second(camp, c.edit);
        OneTimeResourceWorldObjectService& offers = *second.Service;
        const auto* record = RecordOf(offers, "Rock_2");
        // Compares both ways, so an unexpected record fails just as a missing one does.
        ASSERT_EQ(record != nullptr, c.recorded);
        camp.Break("Rock_2");
        camp.Run().Step(kFlightFrames);
        if (!c.spawns) {
            EXPECT_TRUE(offers.Spawned().empty());
            continue;
        }
        ASSERT_EQ(offers.Spawned().size(), 1u);
        PickupOneTimeResourceView* pickup = offers.Spawned().front().View;
        camp.StandAt(pickup->Position());
        ASSERT_TRUE(camp.Run().RunUntil([&] { return pickup->RewardOptionPopupScreen() != nullptr; }, 120));
        // The same price applies to each row, even with an amount of 0.
        camp.SetAmount("Crystals", 5);
        const int before = camp.ActiveFlyToasts();
        pickup->RewardOptionPopupScreen()->PriceButton()->Button()->InvokeClick();
        EXPECT_EQ(camp.ActiveFlyToasts() - before, c.toasts);
        EXPECT_TRUE(RecordOf(offers, "Rock_2")->Pickupped);
    }
}

TEST(LevelWorldObjectOffersTest, WithoutItsConfigTheServiceIsOffAndLeavingMidFlightKeepsTheRecordUnmarked) {
    TempDir data;
    Camp camp(data.Path(), std::make_shared<WithoutOffersConfig>());
    // A missing record must turn the service off without failing the level; the service itself is
    // still bound.
    ASSERT_TRUE(camp.Boot()) << "the level loads without the record";
    ASSERT_NE(camp.Offers(), nullptr);
    EXPECT_FALSE(camp.Offers()->IsOn());
    EXPECT_EQ(camp.Offers()->SavedRecords(), nullptr);

    {
        // The empty edit keeps the shipped record, so this service is on where the level's own is
        // off.
        SecondService second(camp, [](nlohmann::json&) {});
        ASSERT_TRUE(second.Service->IsOn());
        camp.Break("Crate_1");
        // Well short of the flight time, so the scope below ends with the pickup in the air.
        camp.Run().Step(20);
        ASSERT_TRUE(second.Service->Spawned().empty()) << "still flying";
        ASSERT_NE(RecordOf(*second.Service, "Crate_1"), nullptr);
    }
    // The run ended mid-flight: a new run over the same saved object finds the record unmarked.
    SecondService again(camp, [](nlohmann::json&) {});
    const auto* record = RecordOf(*again.Service, "Crate_1");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->Pickupped);
}

// Record keys are made from the object's name alone, so two marked objects with one name would
// share a record, and taking one offer would take both. Names may repeat across levels, as the set
// is rebuilt for each.
TEST(LevelWorldObjectOffersTest, MarkedObjectNamesAreUniquePerLevel) {
    for (const char* level : {"Level_1", "Level_2", "Mines", "City"}) {
        std::ifstream file(SourceDir() / "content" / "templates" / (std::string(level) + ".template.json"));
        const nlohmann::json root = nlohmann::json::parse(file);
        // A multiset keeps duplicates, so a name used twice shows a count of 2 where a plain set
        // would hide it.
        std::multiset<std::string> names;
        // Held in a std::function because the lambda calls itself by name for the children. Nodes
        // without components or children fall back to empty arrays, which ends the descent.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            for (const auto& component : node.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "OneTimeWorldObjectView" && component.value("OneTimeResourceActive", false))
                    names.insert(node.value("name", ""));
            for (const auto& child : node.value("children", nlohmann::json::array()))
                walk(child);
        };
        walk(root);
        for (const auto& name : names)
            EXPECT_EQ(names.count(name), 1u) << level << " " << name;
    }
}

} // namespace
} // namespace Tarnvale::Testing
