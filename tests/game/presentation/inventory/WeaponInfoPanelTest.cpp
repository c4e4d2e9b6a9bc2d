// The inventory's weapon information panel over a scripted weapon neighbour.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/inventory/WeaponInfoPanel.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Inventory {
namespace {

/// Breakable kinds by the weapon level they need: trees at 1, rocks at 2, a fence that gives nothing.
class InfoWeapons final : public IInventoryWeapons {
public:
    std::optional<std::string> InventoryWeaponTypeId() const override { return "Blade"; }
    std::optional<Services::Ads::WeaponUpgradeInfo> GetWeaponUpgradeInfo(const std::string&) const override {
        return std::nullopt;
    }
    std::string GetWeaponLevelSprite(const std::string&, int level) const override { return "Axe_" + std::to_string(level); }
    // Answers from a fixed table: the rows at exactly `weaponLevel`, plus the lower ones when
    // `includePrevious` is set. Level 2 with the flag gives Tree, Fence and Rock; without it, Rock
    // alone. Table order is kept, and the expected lists in the tests depend on that.
    std::vector<InventoryWeaponItem> GetItemsByWeaponLevel(int weaponLevel, bool includePrevious) const override {
        asked.push_back({weaponLevel, includePrevious});
        std::vector<InventoryWeaponItem> items;
        const std::vector<std::pair<int, InventoryWeaponItem>> all = {
            {1, {"Tree", {"Wood", "Coins"}}}, {1, {"Fence", {}}}, {2, {"Rock", {"Stone"}}}};
        for (const auto& [level, item] : all)
            if (level == weaponLevel || (includePrevious && level < weaponLevel))
                items.push_back(item);
        return items;
    }
    // Arguments of the look-ups in call order; mutable because the const look-up records itself.
    // If it is still empty after a Run, the panel never asked for items.
    mutable std::vector<std::pair<int, bool>> asked;
};

// Wires a real panel to the scripted weapons, a catalogue in memory and a scene pool of item
// views, so the tests can read results off the scene objects the panel filled.
class WeaponInfoPanelTest : public Ui::UiTesting::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* itemTemplate = _scene->CreateGameObject("WorldItem");
        itemTemplate->AddComponent<Engine::RectTransform>();
        auto* view = itemTemplate->AddComponent<Ui::UiWorldItemConsumablesInfo>();
        view->SetIconImage(itemTemplate->CreateChild("Icon")->AddComponent<Engine::Image>());
        // Two reward images are enough for the tree's Wood and Coins, the longest reward list in
        // the script.
        view->SetIcons({itemTemplate->CreateChild("Reward1")->AddComponent<Engine::Image>(),
                        itemTemplate->CreateChild("Reward2")->AddComponent<Engine::Image>()});
        itemTemplate->SetActive(false);
        Engine::GameObject* poolObject = _scene->CreateGameObject("WorldItems");
        // The pool object is off while its component is added and given a template, so the
        // component first becomes active with the template already in place.
        poolObject->SetActive(false);
        _pool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        _pool->SetTemplate(itemTemplate);
        poolObject->SetActive(true);

        Engine::GameObject* object = _canvasRect->GetGameObject()->CreateChild("WeaponInfo");
        object->AddComponent<Engine::RectTransform>();
        _panel = object->AddComponent<WeaponInfoPanel>();
        Engine::GameObject* label = object->CreateChild("Level");
        _level = label->AddComponent<Engine::Text>();
        // This text doubles as the format: the panel puts the level in place of `{0}`, so it is
        // set before the label is handed over.
        _level->SetText("Level {0}");
        // Item views become children of this transform, which is where Shown() looks for them.
        _items = object->CreateChild("Items")->GetTransform();
        _panel->SetParts({object, nullptr, object->CreateChild("Icon")->AddComponent<Engine::Image>(), _level, _items, _pool});
        Engine::GameObject* close = object->CreateChild("Close");
        close->AddComponent<Engine::RectTransform>();
        close->AddComponent<Engine::Image>();
        _panel->SetCloseButton(close->AddComponent<Engine::Button>());
        // Init runs last, once the parts and the close button are in place. It takes pointers to
        // fixture members, so both must live as long as the panel uses them.
        _panel->Init(&_weapons, &_catalogue);
    }

    // Gives each reward name a sprite such as `Icon_Wood`, the form the reward images are checked
    // against. Ids are made from the names, so no table of ids is needed.
    Consumables::ConsumablesData MakeCatalogue() {
        std::vector<Consumables::ConsumableData> rows;
        for (const char* name : {"Wood", "Coins", "Stone"}) {
            Consumables::ConsumableData row(name, Consumables::ConsumablePersistenceId::CreateWithGuid(Core::Guid::FromName(name)),
                                            0, Consumables::ConsumableType::Regular);
            row.SetSprite(std::string("Icon_") + name);
            rows.push_back(row);
        }
        return Consumables::ConsumablesData(rows, 3);
    }
    // Sprite names of the item views that are on, in child order. It reads each child's own active
    // flag: a view switched off but still parented here is skipped, while an inactive panel above
    // does not hide a view that is on.
    std::vector<std::string> Shown() const {
        std::vector<std::string> icons;
        for (int i = 0; i < _items->ChildCount(); ++i)
            if (_items->GetChild(i)->GetGameObject()->ActiveSelf())
                icons.push_back(_items->GetChild(i)->Find("Icon")->GetGameObject()->GetComponent<Engine::Image>()->SpriteName());
        return icons;
    }

    InfoWeapons _weapons;
    Consumables::ConsumablesData _catalogue = MakeCatalogue();
    Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    WeaponInfoPanel* _panel = nullptr;
    Engine::Text* _level = nullptr;
    Engine::Transform* _items = nullptr;
};

TEST_F(WeaponInfoPanelTest, TheFirstLevelListsWhatItBreaksWithTheRewardsAndOpeningTwiceDuplicatesNothing) {
    EXPECT_FALSE(_panel->IsShown()) << "Init hides the panel";
    // The second pass opens a panel that is still open, with no close between, so views left over
    // from the first would show up as a second Tree.
    for (int opening = 0; opening < 2; ++opening) {
        // Run counts levels from 0: level 0 reads "Level 1" and asks the weapons for level 1.
        _panel->Run("Axe_0", 0, Ui::ScreenOpenType::RequiredClick);
        EXPECT_TRUE(_panel->IsShown());
        EXPECT_EQ(_level->GetText(), "Level 1");
        EXPECT_EQ(_panel->Icon()->SpriteName(), "Axe_0");
        EXPECT_EQ(Shown(), std::vector<std::string>{"Tree"}) << "the fence gives nothing and is left out";
    }
    // Fatal on failure, because the lines below index the first item.
    ASSERT_EQ(_panel->Items().size(), 1u);
    EXPECT_EQ(_weapons.asked.back(), (std::pair<int, bool>{1, true}));
    Engine::Transform* view = _panel->Items()[0]->GetTransform();
    EXPECT_EQ(view->Find("Reward1")->GetGameObject()->GetComponent<Engine::Image>()->SpriteName(), "Icon_Wood");
    EXPECT_EQ(view->Find("Reward2")->GetGameObject()->GetComponent<Engine::Image>()->SpriteName(), "Icon_Coins");

    // Index 1 asks for level 2 and below, so Tree stays and Rock joins it. The label can change
    // only if the `{0}` text was kept, since "Level 1" has no place left for a number.
    _panel->Run("Axe_1", 1, Ui::ScreenOpenType::RequiredClick);
    EXPECT_EQ(_level->GetText(), "Level 2") << "the authored format is kept";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Tree", "Rock"}));

    _panel->CloseInteract();
    EXPECT_FALSE(_panel->IsShown()) << "its close clears it";
    // As Shown() ignores the state of parents, this holds only if the item views themselves were
    // switched off or taken away.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(WeaponInfoPanelTest, ANegativeLevelLeavesThePanelClosed) {
    _panel->Run("Axe_0", -1, Ui::ScreenOpenType::RequiredClick);
    EXPECT_FALSE(_panel->IsShown());
    // The negative level is turned down before the weapons are asked for anything.
    EXPECT_TRUE(_weapons.asked.empty());
}

} // namespace
} // namespace Tarnvale::Gameplay::Inventory
