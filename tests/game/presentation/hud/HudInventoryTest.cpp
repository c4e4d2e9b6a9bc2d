// The HUD's inventory button behind the player's weapon and the inventory equipment, its dot,
// and the finds and combat power openers.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "game/consumables/ConsumableData.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/inventory/PlayerInventoryButton.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "tests/game/presentation/hud/HudFixture.h"
#include "tests/support/FailureRecorder.h"

namespace Tarnvale::Gameplay::Hud::HudTesting {
namespace {

using Ui::ScreenOpenType;

/// The player's weapon as a test hands it over: none until `Give`.
class HudWeapons final : public Inventory::IInventoryWeapons {
public:
    std::optional<std::string> InventoryWeaponTypeId() const override { return typeId; }
    // Empty until `carried` is set and `type` matches. With `typeId` unset no string compares
    // equal, so the answer stays empty for every type.
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& type) const override {
        if (!carried || type != typeId)
            return std::nullopt;
        // Carries the same level property the test holds, so a `SetValue` on it needs no new info.
        return Services::Ads::WeaponUpgradeInfo{"Axe", level};
    }
    std::string GetWeaponLevelSprite(const std::string&, int level) const override { return "Axe_" + std::to_string(level); }
    std::vector<Inventory::InventoryWeaponItem> GetItemsByWeaponLevel(int, bool) const override { return {}; }

    std::optional<std::string> typeId = "Blade";
    bool carried = false;
    std::shared_ptr<Engine::ReactiveProperty<int>> level = std::make_shared<Engine::ReactiveProperty<int>>(0);
};

/// Equipment whose upgrades the test makes affordable or not, without a ledger.
class HudEquipments final : public Inventory::IInventoryEquipments {
public:
    // Every entry gets a level property, even at -1, the level these tests use for not owned.
    // `HasEquipment` therefore answers true for an unowned Backpack, and ownership has to be read
    // from the level.
    void Add(const std::string& id, int level) {
        Inventory::InventoryEquipmentEntry entry;
        entry.Id = id;
        entry.ConfigId = id + "_config";
        _entries.push_back(entry);
        // The property sits on the heap because `GetEquipmentLevel` hands out references to it.
        // Adding another id leaves those references valid, while adding the same id again would
        // destroy the property behind them.
        _levels[id] = std::make_unique<Engine::ReactiveProperty<int>>(level);
        auto config = std::make_shared<Inventory::InventoryEquipmentConfig>();
        config->ConfigId = entry.ConfigId;
        // Level indices 0 to 2 exist, which covers the owned levels 0 and 1 that the tests set.
        config->Levels.resize(3);
        _configs[entry.ConfigId] = config;
    }
    // Ids must have gone through `Add` first, since `at` throws for an unknown one.
    void SetLevel(const std::string& id, int level) { _levels.at(id)->SetValue(level); }
    /// Bad content: the entry's config id names no config.
    void DropConfig(const std::string& id) { _configs.erase(id + "_config"); }

    const std::vector<Inventory::InventoryEquipmentEntry>& Equipments() const override { return _entries; }
    std::optional<std::string> InventoryEquipmentId() const override { return inventoryId; }
    const Inventory::InventoryStatSprites& StatSprites() const override { return _sprites; }
    bool HasEquipment(const std::string& id) const override { return _levels.count(id) != 0; }
    const Engine::IReadOnlyReactiveProperty<int>& GetEquipmentLevel(const std::string& id) const override {
        return *_levels.at(id);
    }
    std::shared_ptr<const Inventory::InventoryEquipmentConfig> GetConfig(const std::string& configId) const override {
        auto found = _configs.find(configId);
        // The message is part of the contract here: the missing config row compares it word for
        // word, as "Can not resolve ID = Backpack_config".
        if (found == _configs.end())
            throw Engine::ArgumentException("Can not resolve ID = " + configId);
        return found->second;
    }
    // Ignores both the config and the level, so flipping `affordable` switches all upgrades
    // together. It is a plain bool that notifies nobody, so the change is noticed only when
    // someone asks again.
    bool HasEnoughConsumables(const Inventory::InventoryEquipmentConfig&, int) const override { return affordable; }
    bool TryEquipmentLevelUp(const std::string&) override { return false; }
    const Engine::IReadOnlyReactiveProperty<int>& CombatPower() const override { return _combatPower; }
    int AttackPower() const override { return 0; }
    int HealthPower() const override { return 0; }

    std::optional<std::string> inventoryId = "Backpack";
    bool affordable = false;

private:
    std::vector<Inventory::InventoryEquipmentEntry> _entries;
    std::map<std::string, std::unique_ptr<Engine::ReactiveProperty<int>>> _levels;
    std::map<std::string, std::shared_ptr<Inventory::InventoryEquipmentConfig>> _configs;
    Inventory::InventoryStatSprites _sprites;
    Engine::ReactiveProperty<int> _combatPower{0};
};

class HudInventoryTest : public HudFixture {
protected:
    void SetUp() override {
        // Skips `HudFixture::SetUp` and runs the building steps here instead, so that the
        // inventory template exists before the standard views are built.
        PresentationFixture::SetUp();
        // A bare inventory view: the loop and the opening are under test, not the screen's parts.
        MakeViewTemplate<Inventory::PlayerInventoryScreen>("PlayerInventory", true);
        BuildStandardViews();
        AddToastPools();
        BuildScreen();
        // Starts unowned, so the button has a reason to stay hidden until a test raises the level.
        _equipments.Add("Backpack", -1);
        MakeHud();
        Inventory::PlayerInventoryServices services;
        // The services and `SetInventory` take addresses of fixture members, so a test can change
        // the fakes while the HUD runs, and the fakes must outlive both presenters.
        services.Weapons = &_weapons;
        services.Equipments = &_equipments;
        _inventory = std::make_shared<Inventory::PlayerInventoryPresenter>(*_factory, services, nullptr);
        _presenter->SetInventory({_inventory, &_weapons, &_equipments});
    }

    void TearDown() override {
        // The loops see their cancelled tokens on the next frames and end.
        _inventory->Clear();
        HudFixture::TearDown();
        // The two frames come last, once `Clear` and the base teardown have ended the work, so the
        // waiting loops can still resume and finish.
        _loop.Step(2);
    }

    // The cast gives null for a button of another type. The callers dereference the result
    // directly, so the fixture's screen has to carry a `PlayerInventoryButton`.
    Inventory::PlayerInventoryButton* Button() const {
        return dynamic_cast<Inventory::PlayerInventoryButton*>(_screen->InventoryButton());
    }
    bool ButtonShown() const { return Button()->GetGameObject()->ActiveSelf(); }

    HudWeapons _weapons;
    HudEquipments _equipments;
    std::shared_ptr<Inventory::PlayerInventoryPresenter> _inventory;
};

TEST_F(HudInventoryTest, TheButtonWaitsForTheWeaponThenShowsWhileTheInventoryEquipmentIsOwned) {
    RunHud();
    // Three frames without a weapon show that the loop keeps waiting rather than failing or giving
    // up.
    _loop.Step(3);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(_inventory->IsInitialized()) << "no weapon yet";
    EXPECT_FALSE(_presenter->GetInventoryWeaponInfo().has_value());

    _weapons.carried = true;
    // `carried` is a plain bool, so the loop needs a frame to see it. The equipment level below is
    // reactive and takes effect without a step.
    _loop.Step();
    EXPECT_TRUE(_inventory->IsInitialized());
    EXPECT_FALSE(ButtonShown()) << "the backpack is not owned yet";

    // Level 0 already counts as owned. The button is checked before any frame passes, so its
    // visibility must follow the level property directly.
    _equipments.SetLevel("Backpack", 0);
    ASSERT_TRUE(ButtonShown());
    _driver.Click("Inventory");
    _loop.Step();
    EXPECT_TRUE(_inventory->IsRunning());
    EXPECT_EQ(_inventory->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);

    _equipments.SetLevel("Backpack", -1);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(HudInventoryTest, TheDotFollowsTheUpgradeLoopWhileTheScreenIsClosed) {
    _weapons.carried = true;
    RunHud();
    // Affordable while the level is still -1: this separates "can pay" from "owns it", and the dot
    // needs both.
    _equipments.affordable = true;
    _loop.Step(2);
    EXPECT_FALSE(Button()->NotificationShown()) << "an unowned equipment never lights the dot";

    _equipments.SetLevel("Backpack", 1);
    _loop.Step();
    EXPECT_TRUE(Button()->NotificationShown());
    // Nothing announces this change, so the dot goes out only because the loop asks again on the
    // next frame.
    _equipments.affordable = false;
    _loop.Step();
    EXPECT_FALSE(Button()->NotificationShown()) << "the next frame puts the dot out";
    EXPECT_FALSE(_inventory->IsRunning());

    _presenter->Dispose();
    EXPECT_FALSE(_inventory->IsInitialized()) << "the HUD's end clears the inventory's loop";
}

TEST_F(HudInventoryTest, ALevelWithoutInventoryWeaponOrEquipmentEndsTheLoopOnlyAndTheHudRunsOn) {
    struct Row {
        const char* name;
        bool weaponType;
        bool equipment;
        bool config;
        const char* message;
        bool initialized;
    };
    // The rows differ in how far the loop gets. Without a weapon type or a config it fails before
    // the inventory is initialized; without the equipment id it fails afterwards, hence the single
    // true in the last column.
    for (const Row& row : {Row{"no weapon type", false, true, true, "WeaponId not found", false},
                           Row{"no inventory equipment", true, false, true, "EquipmentId not found", true},
                           Row{"a missing config", true, true, false, "Can not resolve ID = Backpack_config", false}}) {
        SCOPED_TRACE(row.name);
        // Ends the HUD left by `SetUp` or by the row before, because each row starts a HUD of its
        // own on the same screen.
        HudFixture::TearDown();
        _weapons.typeId = row.weaponType ? std::optional<std::string>("Blade") : std::nullopt;
        _weapons.carried = true;
        _equipments.inventoryId = row.equipment ? std::optional<std::string>("Backpack") : std::nullopt;
        // The second row leaves the inventory initialized. Without this call the third row would
        // start from that state and its expected false would mean nothing.
        _inventory->Clear();
        // The config is not put back afterwards, so the row that drops it has to stay last.
        if (!row.config)
            _equipments.DropConfig("Backpack");
        MakeHud();
        _presenter->SetInventory({_inventory, &_weapons, &_equipments});
        // Created anew in each row, so the count of one below covers this row's failure alone.
        Testing::FailureRecorder failures;
        auto pause = Kept(HudScreenKind::Pause);
        RunHud();
        _loop.Step();
        ASSERT_EQ(failures.messages.size(), 1u);
        EXPECT_EQ(failures.messages[0], row.message);
        EXPECT_EQ(_inventory->IsInitialized(), row.initialized);
        // A missing type id throws, unlike a weapon that is merely not carried yet, for which the
        // first test gets an empty result.
        if (!row.weaponType) {
            EXPECT_THROW(_presenter->GetInventoryWeaponInfo(), Engine::InvalidOperationException);
        }
        _driver.Click("Pause");
        _loop.Step();
        EXPECT_TRUE(pause->IsRunning()) << "the rest of the HUD works";
        // Closes the pause screen again so that the next row's click starts from a closed one.
        _presenter->EndKind(HudScreenKind::Pause);
        _loop.Step();
        if (!row.config) {
            EXPECT_FALSE(Button()->GetGameObject()->ActiveSelf()) << "the button stays hidden";
        }
    }
}

TEST_F(HudInventoryTest, FindsOpenThroughTheirMakersWithTheInventoryButtonAsTheToastEnd) {
    RunHud();
    struct Call {
        std::string name;
        bool levelInteract;
        glm::vec3 position;
        Engine::Transform* end;
    };
    std::vector<Call> calls;
    auto maker = [&](const char* tag) {
        // `tag` is copied because the parameter is gone once `maker` returns. `calls` is held by
        // reference and outlives both factories' use in this test.
        return [&, tag](const Consumables::ConsumableData& data, bool levelInteract, glm::vec3 position,
                        Engine::Transform* end) -> std::shared_ptr<AnyScreenPresenter> {
            // Joins tag and item name, so "picture" and Compass give "picture:Compass" and show
            // which factory was asked.
            calls.push_back({std::string(tag) + ":" + data.Name(), levelInteract, position, end});
            return std::make_shared<KeptPresenter>(*_factory);
        };
    };
    _presenter->SetFindsFactories(maker("picture"), maker("video"));
    Consumables::ConsumableData compass("Compass", nullptr, 0, Consumables::ConsumableType::Finds);
    _presenter->RunFinds(compass, ScreenOpenType::Auto, true, {1, 2, 3});
    _presenter->RunFindsVideo(compass, ScreenOpenType::RequiredClick, false, {});
    _loop.Step();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "picture:Compass");
    EXPECT_TRUE(calls[0].levelInteract);
    EXPECT_EQ(calls[0].position, glm::vec3(1, 2, 3));
    // The test passes no end point itself, so the presenter must have supplied the button's
    // transform.
    EXPECT_EQ(calls[0].end, Button()->GetTransform());
    EXPECT_EQ(calls[1].name, "video:Compass");
    EXPECT_FALSE(calls[1].levelInteract);
    EXPECT_TRUE(_presenter->Presenter(HudScreenKind::Finds)->IsRunning());
    EXPECT_TRUE(_presenter->Presenter(HudScreenKind::FindsVideo)->IsRunning());
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud::HudTesting
