// The inventory's equipment part and its upgrade loop over a real ledger and a scripted
// equipment neighbour.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/inventory/EquipmentUpgradePanel.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/inventory/PlayerInventoryPanel.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/inventory/UiWeaponItemPanel.h"
#include "game/presentation/inventory/UIEquipmentsSlotInfo.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/consumables/LedgerFixture.h"

namespace Tarnvale::Gameplay::Inventory {
namespace {

using Consumables::RewardAmountConfig;

/// A scripted equipment neighbour: levels by id, configs by config id, prices checked row by row
/// against the ledger.
class ScriptedEquipments final : public IInventoryEquipments {
public:
    // Keeps a reference, so the ledger must outlive this object. In the fixture the ledger belongs
    // to the base class and is destroyed later.
    explicit ScriptedEquipments(Consumables::ConsumablesService& ledger) : _ledger(ledger) {}

    // Call it once per id: a second call would list the equipment twice and destroy the level
    // property that earlier callers may still refer to. The level counts from 0, and -1 stands for
    // equipment the player does not own.
    void Add(const std::string& id, int level, std::vector<InventoryUpgradeLevel> levels) {
        InventoryEquipmentEntry entry;
        entry.Id = id;
        entry.ConfigId = id + "_config";
        // One sprite per level, named by index: five levels of "Helmet" give "Helmet_0" to
        // "Helmet_4". This must come before the levels are moved into the config, which would
        // leave the vector without a reliable size.
        for (std::size_t i = 0; i < levels.size(); ++i)
            entry.LevelSprites.push_back(id + "_" + std::to_string(i));
        entry.Title = id;
        _entries.push_back(entry);
        _levels[id] = std::make_unique<Engine::ReactiveProperty<int>>(level);
        auto config = std::make_shared<InventoryEquipmentConfig>();
        config->ConfigId = entry.ConfigId;
        config->Levels = std::move(levels);
        _configs[entry.ConfigId] = config;
    }
    void SetLevel(const std::string& id, int level) { _levels.at(id)->SetValue(level); }

    const std::vector<InventoryEquipmentEntry>& Equipments() const override { return _entries; }
    std::optional<std::string> InventoryEquipmentId() const override { return std::nullopt; }
    const InventoryStatSprites& StatSprites() const override { return _sprites; }
    // True for whatever was added, even at level -1. That equipment is not owned is told by its
    // level, not by this answer.
    bool HasEquipment(const std::string& id) const override { return _levels.count(id) != 0; }
    // The property stays owned by this object, and callers may watch it for changes. An id that
    // was never added throws from at().
    const Engine::IReadOnlyReactiveProperty<int>& GetEquipmentLevel(const std::string& id) const override {
        return *_levels.at(id);
    }
    std::shared_ptr<const InventoryEquipmentConfig> GetConfig(const std::string& configId) const override {
        auto found = _configs.find(configId);
        // The missing config test compares this message word for word, so the wording is part of
        // what is checked.
        if (found == _configs.end())
            throw Engine::ArgumentException("Can not resolve ID = " + configId);
        return found->second;
    }
    // The level asked about is the one to be reached, so equipment at level 1 is checked with 2. A
    // level without an entry gives false, and an entry with an empty price gives true, as the loop
    // has nothing to refuse.
    bool HasEnoughConsumables(const InventoryEquipmentConfig& config, int level) const override {
        const InventoryUpgradeLevel* entry = GetUpgradeLevelConfig(config, level);
        if (entry == nullptr)
            return false;
        // Every row has to be covered by the stock. A name the ledger does not know makes it throw
        // KeyNotFoundException, which passes through to the caller.
        for (const RewardAmountConfig& row : entry->Price)
            if (!_ledger.HasEnoughAmount(row.Name, row.Amount))
                return false;
        return true;
    }
    // Raises the level without taking the price or looking at the stock, so both are left to the
    // caller. The level is set before the combat power, so whoever reacts to the power already
    // reads the new level.
    bool TryEquipmentLevelUp(const std::string& id) override {
        // Counted ahead of the lookup, so even a refused call shows. A test that finds 0 knows
        // that no upgrade was asked for.
        ++levelUps;
        auto found = _levels.find(id);
        if (found == _levels.end())
            return false;
        found->second->SetValue(found->second->Value() + 1);
        combatPower.SetValue(combatPower.Value() + 10);
        return true;
    }
    const Engine::IReadOnlyReactiveProperty<int>& CombatPower() const override { return combatPower; }
    int AttackPower() const override { return attackPower; }
    int HealthPower() const override { return 100; }

    int levelUps = 0;
    int attackPower = 5;
    // Starts at 40 and gains 10 per upgrade, which makes the 50 that the purchase test reads from
    // the combat power view.
    Engine::ReactiveProperty<int> combatPower{40};

private:
    Consumables::ConsumablesService& _ledger;
    std::vector<InventoryEquipmentEntry> _entries;
    std::map<std::string, std::unique_ptr<Engine::ReactiveProperty<int>>> _levels;
    std::map<std::string, std::shared_ptr<InventoryEquipmentConfig>> _configs;
    InventoryStatSprites _sprites{"combat_icon", "attack_icon", "health_icon"};
};

// The health and damage defaults let the tests name just the price, the part they vary.
InventoryUpgradeLevel Level(std::vector<RewardAmountConfig> price, int health = 10, int damage = 2) {
    return InventoryUpgradeLevel{std::move(price), health, damage};
}

// Each index holds the price of reaching that level, so the starting level 0 costs nothing. From
// level 1 the next price is the entry at index 2, Wood 4.
std::vector<InventoryUpgradeLevel> FiveLevels() {
    return {Level({}), Level({{"Wood", 2}, {"Coins", 5}}), Level({{"Wood", 4}}), Level({{"Wood", 6}}), Level({{"Wood", 8}})};
}

class InventoryEquipmentTest : public Consumables::Testing::LedgerFixture {
protected:
    // The initialisers follow the order of the members: the scene needs the scene manager, and the
    // scripted equipment needs the ledger that NewLedger returns.
    InventoryEquipmentTest()
        : _scene(_scenes.CreateScene("Level")), equipments(std::make_unique<ScriptedEquipments>(NewLedger())) {}

    Engine::Button* MakeButton(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* object = parent->CreateChild(name);
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<Engine::Image>();
        return object->AddComponent<Engine::Button>();
    }
    Ui::UiConsumableItemInfo* MakeItem(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* object = parent->CreateChild(name);
        object->AddComponent<Engine::RectTransform>();
        auto* view = object->AddComponent<Ui::UiConsumableItemInfo>();
        Engine::GameObject* amount = object->CreateChild("Amount");
        auto* text = amount->AddComponent<Engine::Text>();
        // A colour that is neither red nor a plain default, so a test can tell whether the view
        // went back to its own colour after being marked as unaffordable.
        text->SetColor({0.2f, 0.3f, 0.4f, 1});
        view->SetParts(object->CreateChild("Icon")->AddComponent<Engine::Image>(), nullptr, text, amount);
        return view;
    }
    UIEquipmentsSlotInfo* MakeSlot(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* object = parent->CreateChild(name);
        auto* slot = object->AddComponent<UIEquipmentsSlotInfo>();
        // Made ahead of the call because it is passed twice, once as the object to show or hide
        // and once as the holder of the level text.
        Engine::GameObject* levelPanel = object->CreateChild("LevelPanel");
        slot->SetParts(object->CreateChild("Empty"), object->CreateChild("Icon")->AddComponent<Engine::Image>(), levelPanel,
                       levelPanel->AddComponent<Engine::Text>(), MakeButton(object, "Button"),
                       object->CreateChild("Dot")->AddComponent<Engine::Image>());
        return slot;
    }

    /// The equipment part with slots for "Helmet" and "Boots" and an upgrade panel of two price views.
    void BuildPanel() {
        // Every call builds a new tree and points upgrade and panel at it. Tests add their
        // equipment first, because the slots are filled when the panel is initialised and run at
        // the end.
        Engine::GameObject* root = _scene->CreateGameObject("Inventory");
        Engine::GameObject* upgradeObject = root->CreateChild("Upgrade");
        upgrade = upgradeObject->AddComponent<EquipmentUpgradePanel>();
        EquipmentUpgradePanel::Parts parts;
        parts.Root = upgradeObject;
        parts.BackgroundButton = MakeButton(upgradeObject, "Background");
        parts.EquipmentIcon = upgradeObject->CreateChild("Icon")->AddComponent<Engine::Image>();
        parts.NameLabel = upgradeObject->CreateChild("Name")->AddComponent<Engine::Text>();
        parts.ProgressImage = upgradeObject->CreateChild("Progress")->AddComponent<Engine::Image>();
        parts.ProgressLabel = upgradeObject->CreateChild("ProgressLabel")->AddComponent<Engine::Text>();
        parts.AttackInfo = MakeItem(upgradeObject, "Attack");
        parts.HealthInfo = MakeItem(upgradeObject, "Health");
        // Two views are enough for the longest price in FiveLevels, Wood 2 and Coins 5. A shorter
        // price must leave the spare view hidden.
        parts.PriceViews = {MakeItem(upgradeObject, "Price0"), MakeItem(upgradeObject, "Price1")};
        parts.UpgradeButton = MakeButton(upgradeObject, "UpgradeButton");
        parts.UpgradeButtonDisabled = MakeButton(upgradeObject, "UpgradeButtonDisabled");
        upgrade->SetParts(parts);
        upgrade->SetCloseButton(MakeButton(upgradeObject, "Close"));

        panel = root->AddComponent<PlayerInventoryPanel>();
        PlayerInventoryPanel::Parts panelParts;
        panelParts.ModelView = root->CreateChild("Model");
        panelParts.UpgradePanel = upgrade;
        // These ids must match those given to ScriptedEquipments::Add. Any other id, such as
        // "Gloves", has no slot.
        panelParts.Slots = {{"Helmet", MakeSlot(root, "HelmetSlot")}, {"Boots", MakeSlot(root, "BootsSlot")}};
        panelParts.CombatPowerInfo = MakeItem(root, "Combat");
        panelParts.AttackInfo = MakeItem(root, "AttackStat");
        panelParts.HealthInfo = MakeItem(root, "HealthStat");
        panel->SetParts(panelParts);
        // Init takes references to all three, so they must stay alive until the panel is cleared.
        panel->Init(*equipments, *ledger, *catalogue);
        panel->Run([this](std::string_view action) { actions.emplace_back(action); });
    }

    UIEquipmentsSlotInfo& Slot(const std::string& id) { return panel->GetSlotItem(id); }
    void ClickSlot(const std::string& id) { Slot(id).Button()->InvokeClick(); }
    // The ledger keys its amounts by id, so the readable name is turned into one first.
    int Stock(const std::string& name) { return ledger->GetAmountProp(IdOf(name)).Value(); }
    // A negative amount takes from the stock: Give("Wood", -3) brings the starting 3 down to 0.
    void Give(const std::string& name, int amount) {
        ledger->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    /// A factory over an empty pools service: the loop needs none while no screen runs.
    Ui::ScreenFactory& Factory() {
        // Built on first use and then kept by the fixture, so it outlives the presenters that the
        // tests create from it as locals.
        if (!_factory) {
            auto* pools = _scene->CreateGameObject("Pools")->AddComponent<World::GameplayPoolsService>();
            _factory = std::make_unique<Ui::ScreenFactory>(*pools, nullptr);
        }
        return *_factory;
    }
    // Reads the object's own flag and not its parents', so a view can count as shown inside a
    // hidden panel.
    static bool Shown(const Engine::Component* component) { return component->GetGameObject()->ActiveSelf(); }
    static bool Shown(const Engine::GameObject* object) { return object->ActiveSelf(); }

    Engine::SceneManager _scenes;
    Engine::Scene* _scene;
    // Held by pointer so that a test can swap in a fresh set between its cases.
    std::unique_ptr<ScriptedEquipments> equipments;
    EquipmentUpgradePanel* upgrade = nullptr;
    PlayerInventoryPanel* panel = nullptr;
    std::vector<std::string> actions;
    std::unique_ptr<Ui::ScreenFactory> _factory;
};

TEST_F(InventoryEquipmentTest, ProgressFollowsTheLevel) {
    struct Case {
        int level;
        const char* label;
        float fill;
        int rowsShown;
        bool upgradeShown;
    };
    // Wood 3 and Coins 20 in stock: level 1 costs Wood 2 + Coins 5, level 2 Wood 4.
    const Case cases[] = {{0, "1/5", 0.2f, 2, true}, {1, "2/5", 0.4f, 1, false}, {4, "MAX", 1.0f, 0, false}};
    // Level counts from 0 while the label counts from 1: level 0 of five reads "1/5" and fills 1/5
    // = 0.2. At level 1 the price of Wood 4 exceeds the 3 in stock, so the disabled button shows.
    // Level 4 is the last, with no next price and no upgrade.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Replaces the set used by the previous pass, which that pass's panel held by reference.
        // This works because each pass ends by clearing its panel.
        equipments = std::make_unique<ScriptedEquipments>(*ledger);
        equipments->Add("Helmet", c.level, FiveLevels());
        BuildPanel();
        ClickSlot("Helmet");
        ASSERT_TRUE(upgrade->IsRunning());
        EXPECT_EQ(upgrade->ProgressLabel()->GetText(), c.label);
        EXPECT_FLOAT_EQ(upgrade->ProgressImage()->FillAmount(), c.fill);
        int shown = 0;
        for (Ui::UiConsumableItemInfo* view : upgrade->PriceViews())
            shown += Shown(view) ? 1 : 0;
        EXPECT_EQ(shown, c.rowsShown);
        EXPECT_EQ(Shown(upgrade->UpgradeButton()), c.upgradeShown);
        EXPECT_EQ(Shown(upgrade->UpgradeButtonDisabled()), !c.upgradeShown);
        panel->Clear();
        // Clearing the inventory panel has to close the upgrade panel with it, or the latter would
        // go on using the equipment that the next pass destroys.
        EXPECT_FALSE(upgrade->IsRunning());
    }
}

TEST_F(InventoryEquipmentTest, UnaffordableRowIsRedUntilAffordableAndResetsOnReopening) {
    equipments->Add("Helmet", 1, FiveLevels()); // next: Wood 4, 3 in stock
    BuildPanel();
    ClickSlot("Helmet");
    // The pointer is used again after the panel is closed and reopened, which holds because the
    // price views belong to the panel and are reused.
    Engine::Text* amount = upgrade->PriceViews()[0]->GetGameObject()->GetTransform()->Find("Amount")->GetGameObject()->GetComponent<Engine::Text>();
    EXPECT_EQ(amount->GetText(), "4");
    EXPECT_EQ(amount->GetColor(), (Engine::Color{1, 0, 0, 1}));

    // The colour must come back on closing, before any stock arrives, so that a reused view does
    // not begin its next showing in red.
    upgrade->Clear();
    EXPECT_EQ(amount->GetColor(), (Engine::Color{0.2f, 0.3f, 0.4f, 1}));
    // Brings the stock from 3 to 4, exactly the price: an amount equal to the price is enough.
    Give("Wood", 1);
    ClickSlot("Helmet");
    EXPECT_EQ(amount->GetColor(), (Engine::Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_TRUE(Shown(upgrade->UpgradeButton()));
}

TEST_F(InventoryEquipmentTest, PurchaseRaisesOneLevelAndTakesEachRowOnce) {
    equipments->Add("Helmet", 0, FiveLevels()); // next: Wood 2 + Coins 5
    BuildPanel();
    ClickSlot("Helmet");
    // Created after the panel has opened, so it records nothing but the purchase itself.
    Consumables::Testing::ChangeRecorder recorder(*ledger);
    upgrade->UpgradeButton()->InvokeClick();

    EXPECT_EQ(equipments->GetEquipmentLevel("Helmet").Value(), 1);
    // One change per price row, in the order of the price. A row taken twice, or a single merged
    // change, would alter this count.
    ASSERT_EQ(recorder.changes.size(), 2u);
    EXPECT_EQ(recorder.changes[0].Amount, -2);
    EXPECT_EQ(recorder.changes[1].Amount, -5);
    for (const auto& change : recorder.changes) {
        EXPECT_EQ(change.Source.Name(), "EquipmentUpgrade");
        EXPECT_EQ(change.Source.Type(), "Equipments");
    }
    // The 3 in stock less the price of 2; the coins likewise go from 20 to 15.
    EXPECT_EQ(Stock("Wood"), 1);
    EXPECT_EQ(Stock("Coins"), 15);
    // The panel and the slot follow the new level.
    EXPECT_EQ(upgrade->ProgressLabel()->GetText(), "2/5");
    // The text shows level 1 as "2", counting from 1, while the sprite on the next line uses the
    // bare index and stays "Helmet_1".
    EXPECT_EQ(Slot("Helmet").LevelText()->GetText(), "2");
    EXPECT_EQ(Slot("Helmet").Icon()->SpriteName(), "Helmet_1");
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "equipment_upgrade"), 1);
    // The combat power rewrote the stats.
    EXPECT_EQ(panel->CombatPowerInfo()->GetGameObject()->GetTransform()->Find("Amount")->GetGameObject()->GetComponent<Engine::Text>()->GetText(), "50");
}

TEST_F(InventoryEquipmentTest, StockSpentAfterOpeningRaisesAndTakesNothing) {
    equipments->Add("Helmet", 0, FiveLevels());
    BuildPanel();
    ClickSlot("Helmet");
    // The price was covered when the panel opened and is not at the moment of the click, so the
    // purchase has to look at the stock again.
    Give("Wood", -3);
    Consumables::Testing::ChangeRecorder recorder(*ledger);
    upgrade->UpgradeButton()->InvokeClick();
    EXPECT_EQ(equipments->levelUps, 0);
    EXPECT_EQ(equipments->GetEquipmentLevel("Helmet").Value(), 0);
    // The 20 coins would still cover their row, yet nothing may be taken when another row falls
    // short. The recorder started after the wood was removed, so that change is not in it.
    EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(InventoryEquipmentTest, UnownedEquipmentShowsTheEmptySlotAndIgnoresClicks) {
    // At -1 the slot shows its default icon in place of the equipment's own, and a click must
    // neither open the panel nor report an action.
    equipments->Add("Helmet", -1, FiveLevels());
    equipments->Add("Boots", 0, FiveLevels());
    BuildPanel();
    EXPECT_TRUE(Shown(Slot("Helmet").DefaultIcon()));
    EXPECT_FALSE(Shown(Slot("Helmet").Icon()));
    EXPECT_FALSE(Shown(Slot("Boots").DefaultIcon()));
    EXPECT_EQ(Slot("Boots").LevelText()->GetText(), "1");
    ClickSlot("Helmet");
    EXPECT_FALSE(upgrade->IsRunning());
    EXPECT_TRUE(actions.empty());
}

TEST_F(InventoryEquipmentTest, PriceNamingAMissingConsumableKeepsThePanelClosedAndTakesNothing) {
    // The catalogue has no Moonstone, so working out whether the next level is affordable throws
    // while the panel is opening.
    equipments->Add("Helmet", 0, {Level({}), Level({{"Moonstone", 1}})});
    BuildPanel();
    Consumables::Testing::ChangeRecorder recorder(*ledger);
    ClickSlot("Helmet"); // the error is the ledger's, logged by the slot
    EXPECT_FALSE(upgrade->IsRunning());
    // Checked apart from IsRunning: a failure halfway through opening must not leave the panel's
    // object visible either.
    EXPECT_FALSE(Shown(upgrade));
    EXPECT_EQ(equipments->levelUps, 0);
    EXPECT_TRUE(recorder.changes.empty());
    // Asks the scripted neighbour directly to pin down where the error comes from: level 1 has an
    // entry, so the check gets as far as asking the ledger for the unknown name.
    EXPECT_THROW(equipments->HasEnoughConsumables(*equipments->GetConfig("Helmet_config"), 1), Engine::KeyNotFoundException);
}

TEST_F(InventoryEquipmentTest, SlotDotPublishesOnceWhenItComesOn) {
    equipments->Add("Helmet", 0, FiveLevels());
    BuildPanel();
    std::vector<std::string> published;
    auto subscription = panel->OnEquipmentUpgradeAvailableAsObservable().Subscribe([&](const std::string& id) { published.push_back(id); });
    panel->EquipmentsNotificationActive(true, "Helmet");
    // The dot is already on, so this repeat must not publish again; just the change from off to on
    // counts.
    panel->EquipmentsNotificationActive(true, "Helmet");
    panel->EquipmentsNotificationActive(true, "Gloves"); // no slot shows it
    EXPECT_EQ(published, std::vector<std::string>{"Helmet"});
    EXPECT_TRUE(Shown(Slot("Helmet").NotificationIcon()));
    panel->EquipmentsNotificationActive(false, "Helmet");
    EXPECT_FALSE(Shown(Slot("Helmet").NotificationIcon()));
    // The handler refers to a local vector, while the panel lives on until the fixture goes, so it
    // must be detached here.
    subscription->Dispose();
}

TEST_F(InventoryEquipmentTest, NotificationLoopFollowsTheStockWhileTheScreenIsClosed) {
    equipments->Add("Helmet", -1, FiveLevels()); // never lights, whatever the stock
    equipments->Add("Boots", 1, FiveLevels());   // next: Wood 4, 3 in stock
    PlayerInventoryServices services;
    services.ConsumablesData = catalogue.get();
    services.ConsumablesService = ledger.get();
    services.Equipments = equipments.get();
    std::vector<bool> published;
    PlayerInventoryPresenter presenter(Factory(), services, {});
    auto subscription = presenter.OnAnyEquipmentUpgradeAvailableAsObservable().Subscribe([&](bool any) { published.push_back(any); });
    // No run follows, so no inventory screen is open. Whatever gets published comes from the loop
    // that Init starts.
    presenter.Init(std::nullopt);
    loop.Step(1);
    Give("Wood", 1);
    loop.Step(1);
    Give("Wood", -1);
    loop.Step(1);
    // Boots need Wood 4 to reach level 2. The stock goes 3, 4, 3, which gives false, true, false,
    // and the loop is stepped after each change so that every state is seen.
    EXPECT_EQ(published, (std::vector<bool>{false, true, false}));
    presenter.Clear();
    loop.Step(1);
    // Still three after another step, so Clear has ended the loop.
    EXPECT_EQ(published.size(), 3u);
    subscription->Dispose();
}

TEST_F(InventoryEquipmentTest, MissingConfigFailsInitAndStartsNothing) {
    equipments->Add("Helmet", 0, FiveLevels());
    InventoryEquipmentEntry broken;
    broken.Id = "Cape";
    broken.ConfigId = "Cape_config";
    // Add would register a config along with the entry, so the broken entry is pushed straight
    // into the list. The cast is well defined because the vector behind the const reference is
    // itself not const.
    const_cast<std::vector<InventoryEquipmentEntry>&>(equipments->Equipments()).push_back(broken);
    PlayerInventoryServices services;
    services.Equipments = equipments.get();
    PlayerInventoryPresenter presenter(Factory(), services, {});
    try {
        presenter.Init(std::nullopt);
        // Reached when Init does not throw. An exception of another type is not caught here and
        // fails the test through gtest.
        FAIL() << "Init went through";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Can not resolve ID = Cape_config");
    }
    // Helmet comes first in the list and has a valid config, yet one missing config must leave the
    // whole presenter uninitialised.
    EXPECT_FALSE(presenter.IsInitialized());
}

/// The player's Axe of the "Blade" type, at a scripted upgrade index.
class ScriptedWeapons final : public IInventoryWeapons {
public:
    std::optional<std::string> InventoryWeaponTypeId() const override { return "Blade"; }
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string& type) const override {
        // Any type other than "Blade" gives no info, which is how the test gets an empty weapon
        // slot by asking for "Bow".
        if (type != "Blade")
            return std::nullopt;
        // Hands out the shared property itself, so a later change of level reaches whoever holds
        // this info.
        return Services::Ads::WeaponUpgradeInfo{"Axe", level};
    }
    std::string GetWeaponLevelSprite(const std::string& weaponId, int index) const override {
        return weaponId + "_" + std::to_string(index);
    }
    std::vector<InventoryWeaponItem> GetItemsByWeaponLevel(int, bool) const override { return {}; }
    std::shared_ptr<Engine::ReactiveProperty<int>> level = std::make_shared<Engine::ReactiveProperty<int>>(0);
};

TEST_F(InventoryEquipmentTest, WeaponSlotShowsTheWeaponOrStaysEmptyAndInert) {
    Engine::GameObject* root = _scene->CreateGameObject("InventoryScreen");
    auto* screen = root->AddComponent<PlayerInventoryScreen>();
    auto* weapon = root->CreateChild("Weapon")->AddComponent<UiWeaponItemPanel>();
    Engine::Text* label = root->CreateChild("Level")->AddComponent<Engine::Text>();
    // The slot puts the weapon's level, counted from 1, in place of {0}: index 1 turns this into
    // "Level 2".
    label->SetText("Level {0}");
    weapon->SetParts(MakeButton(root, "WeaponButton"), root->CreateChild("WeaponIcon")->AddComponent<Engine::Image>(), label,
                     root->CreateChild("Max"));
    PlayerInventoryScreen::Parts parts;
    parts.WeaponItemPanel = weapon;
    screen->SetParts(parts);
    ScriptedWeapons weapons;
    PlayerInventoryServices services;
    services.Weapons = &weapons;
    services.ConsumablesData = catalogue.get();
    services.ConsumablesService = ledger.get();
    services.Equipments = equipments.get();
    screen->Init(services, {});
    std::vector<std::string> screenActions;
    // Subscribed before the first Run, so the empty list below does prove that the press on the
    // empty slot reported nothing.
    auto subscription = screen->OnScreenActionAsObservable().Subscribe(
        [&](const Ui::ScreenActionInfo& info) { screenActions.push_back(info.ActionName()); });

    // No weapon of the type (or before the HUD names the type): empty, and a press does nothing.
    screen->Run(weapons.GetWeaponUpgradeInfo("Bow"));
    EXPECT_FALSE(Shown(weapon->Icon()));
    EXPECT_FALSE(weapon->WeaponButton()->Interactable());
    weapon->WeaponButton()->InvokeClick();
    EXPECT_TRUE(screenActions.empty());

    weapons.level->SetValue(1);
    // Runs again without a Clear in between, so the slot has to go from empty and inert to a
    // shown, pressable weapon on the same view.
    screen->Run(weapons.GetWeaponUpgradeInfo("Blade"));
    EXPECT_TRUE(Shown(weapon->Icon()));
    EXPECT_EQ(weapon->Icon()->SpriteName(), "Axe_1");
    EXPECT_EQ(label->GetText(), "Level 2");
    weapon->WeaponButton()->InvokeClick();
    EXPECT_EQ(screenActions, std::vector<std::string>{"weapon"});
    // The screen stays in the scene after this body ends, while weapons and services are locals,
    // so it must let go of them here.
    screen->Clear();
    subscription->Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Inventory
