// The inventory's consumables tabs over a real ledger: what each tab lists and how the tabs switch.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/PresentationRegistration.h"
#include "game/presentation/inventory/PlayerInventoryConsumablesPanel.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "tests/game/consumables/LedgerFixture.h"

namespace Tarnvale::Gameplay::Inventory {
namespace {

using Consumables::ConsumableType;

// Sets up, in its constructor, a consumables panel with three tabs and a pool of item views over
// the ledger fixture's stock. The tests then press the tab buttons and read back the panel's
// items, its current type and the actions it reports.
class InventoryTabsTest : public Consumables::Testing::LedgerFixture {
protected:
    InventoryTabsTest() : _scene(_scenes.CreateScene("Level")) {
        // Copies of the item template remap their references through the registered types.
        static Engine::ComponentTypeRegistry registry;
        // The comma expression runs the registration for its effect and yields true. Being static,
        // it runs once per process, although gtest constructs a new fixture for each test.
        static const bool registered = (Ui::RegisterPresentationTypes(registry), true);
        (void)registered;
        // Comes first because Init below dereferences the ledger and the catalogue.
        NewLedger();
        Engine::GameObject* root = _scene->CreateGameObject("Consumables");
        Engine::GameObject* item = _scene->CreateGameObject("Item");
        item->AddComponent<Engine::RectTransform>();
        auto* view = item->AddComponent<Ui::UiConsumableItemInfo>();
        Engine::GameObject* amount = item->CreateChild("Amount");
        view->SetParts(item->CreateChild("Icon")->AddComponent<Engine::Image>(), item->AddComponent<Engine::Button>(),
                       amount->AddComponent<Engine::Text>(), amount);
        item->SetActive(false);
        Engine::GameObject* poolObject = root->CreateChild("Pool");
        // Kept inactive until the template is set, so the pool never becomes active without one.
        poolObject->SetActive(false);
        auto* pool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        pool->SetTemplate(item);
        poolObject->SetActive(true);

        std::vector<InventoryPanel> tabs;
        for (auto [type, name] : {std::pair{ConsumableType::Regular, "Resources"}, std::pair{ConsumableType::Card, "Cards"},
                                  std::pair{ConsumableType::Finds, "Finds"}}) {
            Engine::GameObject* tab = root->CreateChild(name);
            InventoryPanel panel;
            panel.ConsumableType = type;
            panel.ScrollRect = tab->AddComponent<Engine::ScrollRect>();
            panel.Root = tab->CreateChild("Content")->AddComponent<Engine::RectTransform>();
            // The button sits beside its tab under the root, not inside it. Choosing another tab
            // switches the tab's object off, and a button inside would vanish with it.
            Engine::GameObject* button = root->CreateChild(std::string(name) + "Button");
            button->AddComponent<Engine::Image>();
            panel.Button = button->AddComponent<Engine::Button>();
            tabs.push_back(panel);
        }
        _panel = root->AddComponent<PlayerInventoryConsumablesPanel>();
        _panel->SetParts(pool, tabs, {});
        _panel->Init(*ledger, *catalogue, nullptr, {});
        // Runs last, once parts and services are in place. The action arrives as a string_view, so
        // it is stored as a string of its own and does not depend on the caller's text.
        _panel->Run([this](std::string_view action) { _actions.emplace_back(action); });
    }
    // A derived destructor runs ahead of its members and base, so the panel lets go while the
    // ledger, the scene and _actions are still alive.
    ~InventoryTabsTest() override { _panel->Clear(); }

    // Returns the panel's own entry by reference. An unknown type throws, which fails the test at
    // once instead of handing back a null button.
    const InventoryPanel& Tab(ConsumableType type) const {
        for (const InventoryPanel& panel : _panel->Panels())
            if (panel.ConsumableType == type)
                return panel;
        throw std::logic_error("no tab");
    }
    /// The names of the listed items by their icons' sprite (the catalogue has none: the amounts).
    std::vector<std::string> ListedAmounts() const {
        // Keeps the order of the panel's items, so comparing against a list checks order and
        // number as well as the amounts.
        std::vector<std::string> amounts;
        for (Ui::UiConsumableItemInfo* item : _panel->Items())
            amounts.push_back(item->GetGameObject()->GetTransform()->Find("Amount")->GetGameObject()->GetComponent<Engine::Text>()->GetText());
        return amounts;
    }

    // Must stay declared before _scene, whose initialiser calls CreateScene on it; members are
    // initialised in the order of declaration.
    Engine::SceneManager _scenes;
    Engine::Scene* _scene;
    PlayerInventoryConsumablesPanel* _panel = nullptr;
    std::vector<std::string> _actions;
};

TEST_F(InventoryTabsTest, ChosenTabIsTheOnlyOneShownAndCannotBePressedAgain) {
    struct Case {
        ConsumableType type;
        const char* action;
    };
    // Regular comes last because the panel opens on it and its button cannot be pressed then.
    // Starting with Card makes each click a real change of tab.
    for (const Case& c : {Case{ConsumableType::Card, "cards"}, Case{ConsumableType::Finds, "finds"},
                          Case{ConsumableType::Regular, "resources"}}) {
        SCOPED_TRACE(c.action);
        Tab(c.type).Button->InvokeClick();
        EXPECT_EQ(_actions.back(), c.action);
        EXPECT_EQ(_panel->CurrentType(), c.type);
        for (const InventoryPanel& tab : _panel->Panels()) {
            EXPECT_EQ(tab.Button->Interactable(), tab.ConsumableType != c.type);
            EXPECT_EQ(tab.ScrollRect->GetGameObject()->ActiveSelf(), tab.ConsumableType == c.type);
        }
    }
}

TEST_F(InventoryTabsTest, OnlyHeldConsumablesAreListedAndARefillShowsNewOnes) {
    // Wood 3 is held; the Card is at 0.
    EXPECT_EQ(ListedAmounts(), std::vector<std::string>{"3"});
    // Shows that Regular is the opening tab and that its item sits under that tab's own content.
    EXPECT_EQ(_panel->Items()[0]->GetTransform()->Parent(), Tab(ConsumableType::Regular).Root);
    Tab(ConsumableType::Card).Button->InvokeClick();
    // The Card's amount is 0, and a consumable that is not held gets no view at all, not one
    // reading "0".
    EXPECT_TRUE(ListedAmounts().empty());
    ledger->ChangeAmount("Card", 2, Consumables::TransactionSource("Test", "Test"));
    // The Card tab is already open when the 2 cards arrive, so the list is refilled here without a
    // change of tab.
    _panel->Refresh();
    EXPECT_EQ(ListedAmounts(), std::vector<std::string>{"2"});
    // Switching tabs gives the views back instead of piling them up.
    Tab(ConsumableType::Regular).Button->InvokeClick();
    Tab(ConsumableType::Card).Button->InvokeClick();
    // After the two switches the one card view must be the sole item. Had the views not been given
    // back, the earlier card and wood views would be counted too.
    EXPECT_EQ(_panel->Items().size(), 1u);
}

} // namespace
} // namespace Tarnvale::Gameplay::Inventory
