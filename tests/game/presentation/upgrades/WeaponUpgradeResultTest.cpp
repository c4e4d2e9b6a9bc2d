// The weapon upgrade result screen and its presenter over a scripted weapon neighbour.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/upgrades/IUpgradeResultWeapons.h"
#include "game/presentation/upgrades/WeaponUpgradeScreenPresenter.h"
#include "game/world/WorldObjectId.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Upgrades {
namespace {

// The guid is derived from the name, so two calls with the same name give equal ids; the check on
// askedType relies on that.
std::shared_ptr<World::WorldObjectId> IdOf(const char* name) {
    return World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName(name));
}

/// The Axe with damages 10, 15, 22; trees need level 1, rocks and crates level 3.
class ResultWeapons final : public IUpgradeResultWeapons {
public:
    // Records the question before anything else, then answers with the Axe whatever type was
    // asked. An unset level plays a level without a player.
    std::optional<UpgradeResultWeapon> GetPlayerWeapon(const World::WorldObjectId& weaponTypeId) const override {
        askedType = weaponTypeId.GetGuid().ToString();
        if (!level)
            return std::nullopt;
        return UpgradeResultWeapon{IdOf("Axe"), *level, "Axe"};
    }
    // An index past the table reads its last entry: index 4 of 3 values becomes 2, which is 22.
    // Only the top is limited, so index must be zero or more. An unknown configId makes at() throw
    // std::out_of_range, which the missing config test relies on.
    float GetWeaponDamage(const std::string& configId, int index) const override {
        const std::vector<float>& table = damages.at(configId);
        return table[static_cast<std::size_t>(std::min(index, static_cast<int>(table.size()) - 1))];
    }
    // The index is part of the name, so a test can tell which one the screen asked for.
    std::string GetWeaponLevelSprite(const World::WorldObjectId&, int index) const override {
        return "Axe_" + std::to_string(index);
    }
    std::vector<std::string> GetItemSpritesByWeaponLevel(int weaponLevel) const override {
        if (weaponLevel == 1)
            return {"Icon_Tree"};
        if (weaponLevel == 3)
            return {"Icon_Rock", "Icon_Crate"};
        return {};
    }

    std::optional<int> level = 1;
    std::map<std::string, std::vector<float>> damages{{"Axe", {10.0f, 15.0f, 22.0f}}};
    // Mutable because the const GetPlayerWeapon writes it.
    mutable std::string askedType;
};

/// Counts the blocks taken and given back.
class CountingBlocker final : public Ui::IPlayerInputBlocker {
public:
    int taken = 0;
    int released = 0;
    // The handle captures this, so the blocker must outlive the handles it gives out. taken minus
    // released is the number of blocks still held.
    std::shared_ptr<Engine::IDisposable> BlockInput() override {
        ++taken;
        return Engine::Disposable::Create([this] { ++released; });
    }
};

class WeaponUpgradeResultTest : public Ui::UiTesting::PresentationFixture {
protected:
    // Sets up the item template and its pool, then the screen's view template, and builds the
    // pools and presenter last, once the view has all its parts.
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* itemTemplate = _scene->CreateGameObject("WorldItem");
        itemTemplate->AddComponent<Engine::RectTransform>();
        itemTemplate->AddComponent<Ui::UiWorldItemInfo>()->SetIconImage(
            itemTemplate->CreateChild("Icon")->AddComponent<Engine::Image>());
        itemTemplate->SetActive(false);
        Engine::GameObject* poolObject = _scene->CreateGameObject("WorldItems");
        // Off until the template is set, so that activation finds it.
        poolObject->SetActive(false);
        _pool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        _pool->SetTemplate(itemTemplate);
        poolObject->SetActive(true);

        auto* view = MakeViewTemplate<WeaponUpgradeScreenResult>("WeaponUpgrade", true);
        Engine::GameObject* root = view->GetGameObject();
        Engine::GameObject* background = root->CreateChild("Background");
        background->AddComponent<Engine::RectTransform>();
        background->AddComponent<Engine::Image>();
        Engine::Text* level = root->CreateChild("Level")->AddComponent<Engine::Text>();
        // The placeholder takes the level; a label that still reads Lv {0} shows that the screen
        // wrote nothing.
        level->SetText("Lv {0}");
        view->SetParts({background->AddComponent<Engine::Button>(), root->CreateChild("Icon")->AddComponent<Engine::Image>(),
                        level, _pool, root->CreateChild("Items")->GetTransform(),
                        root->CreateChild("OldDamage")->AddComponent<Engine::Text>(),
                        root->CreateChild("NewDamage")->AddComponent<Engine::Text>(), IdOf("Blade")});
        BuildPools();
        _presenter = std::make_unique<WeaponUpgradeScreenPresenter>(*_factory, &_input, _weapons);
    }

    // Ends a screen that a test left open and gives its task two frames to unwind while the
    // fixture's members still exist.
    void TearDown() override {
        _cts.Cancel();
        _loop.Step(2);
    }

    // Starts the presenter without awaiting it, as the task runs until the screen closes, and
    // steps one frame to let it open. Callers assert the result before use, since a failed opening
    // may leave no screen.
    WeaponUpgradeScreenResult* Open() {
        _presenter->RunAsync(Ui::ScreenOpenType::Auto, _cts.Token()).Forget();
        _loop.Step();
        return _presenter->Screen();
    }
    static std::vector<std::string> Icons(const WeaponUpgradeScreenResult& screen) {
        std::vector<std::string> icons;
        for (Ui::UiWorldItemInfo* item : screen.Items())
            icons.push_back(item->GetTransform()->Find("Icon")->GetGameObject()->GetComponent<Engine::Image>()->SpriteName());
        return icons;
    }
    // Counts active item views only, so those switched off in the pool do not show up.
    int ShownItemViews() const {
        return static_cast<int>(_canvasRect->GetGameObject()->GetComponentsInChildren<Ui::UiWorldItemInfo>(false).size());
    }

    Engine::CancellationTokenSource _cts;
    ResultWeapons _weapons;
    CountingBlocker _input;
    Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    // Declared last and so destroyed first, before the weapons and the blocker it was given.
    std::unique_ptr<WeaponUpgradeScreenPresenter> _presenter;
};

struct DamageRow {
    const char* name;
    int level;
    // The label texts, not numbers, so their formatting is checked as well: 10, not 10.0.
    const char* oldDamage;
    const char* newDamage;
};

class WeaponUpgradeDamageTable : public WeaponUpgradeResultTest, public ::testing::WithParamInterface<DamageRow> {};

TEST_P(WeaponUpgradeDamageTable, ShowsTheDamageBeforeAndAfterTheRiseWithTheLevelAndItsIcon) {
    const DamageRow& row = GetParam();
    // Set before Open, since the screen reads the level while it opens.
    _weapons.level = row.level;
    WeaponUpgradeScreenResult* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->OldDamageText()->GetText(), row.oldDamage);
    EXPECT_EQ(screen->NewDamageText()->GetText(), row.newDamage);
    EXPECT_EQ(screen->LevelLabel()->GetText(), "Lv " + std::to_string(row.level));
    // Sprites are indexed from zero, so level 3 shows Axe_2.
    EXPECT_EQ(screen->WeaponIcon()->SpriteName(), "Axe_" + std::to_string(row.level - 1));
    EXPECT_EQ(_weapons.askedType, IdOf("Blade")->GetGuid().ToString()) << "the view's melee type is asked";
}

// Level n compares index n - 2 with n - 1. Level 3 reads 15 and 22; level 5 reads indices 3 and 4,
// both limited to the last, 22; level 1 has nothing before it and shows 0.
INSTANTIATE_TEST_SUITE_P(Damages, WeaponUpgradeDamageTable,
                         ::testing::Values(DamageRow{"first_level_has_no_damage_before", 1, "0", "10"},
                                           DamageRow{"third_level", 3, "15", "22"},
                                           DamageRow{"past_the_table_reads_the_last", 5, "22", "22"}),
                         [](const ::testing::TestParamInfo<DamageRow>& info) { return info.param.name; });

TEST_F(WeaponUpgradeResultTest, ListsTheKindsThatNeedExactlyTheNewLevelAndNoneWhereNoneDo) {
    _weapons.level = 3;
    WeaponUpgradeScreenResult* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Icons(*screen), (std::vector<std::string>{"Icon_Rock", "Icon_Crate"}));
    // Called on the open screen: the old views have to go before the new list, here an empty one,
    // is shown.
    screen->SetItems(2);
    EXPECT_TRUE(screen->Items().empty()) << "no target needs level 2";
    EXPECT_EQ(ShownItemViews(), 0) << "the level 3 views went back to the pool";
}

TEST_F(WeaponUpgradeResultTest, RunningTwiceShowsEachItemOnce) {
    _weapons.level = 3;
    WeaponUpgradeScreenResult* screen = Open();
    ASSERT_NE(screen, nullptr);
    // A second Run on the open screen must replace the list; appending would give four icons.
    screen->Run();
    EXPECT_EQ(Icons(*screen), (std::vector<std::string>{"Icon_Rock", "Icon_Crate"}));
    EXPECT_EQ(ShownItemViews(), 2);
    EXPECT_EQ(_input.taken, 1) << "the second run keeps the one block";

    screen->CloseInteract();
    _loop.Step(2);
    ASSERT_FALSE(_presenter->IsRunning());
    _weapons.level = 1;
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Icons(*screen), std::vector<std::string>{"Icon_Tree"});
    EXPECT_EQ(ShownItemViews(), 1) << "a new opening starts from an empty list";
}

TEST_F(WeaponUpgradeResultTest, ClosingReleasesTheInputBlockOnce) {
    for (const char* closer : {"close", "background"}) {
        WeaponUpgradeScreenResult* screen = Open();
        ASSERT_NE(screen, nullptr) << closer;
        EXPECT_TRUE(screen->IsInputBlocked()) << closer;
        // The counters run on over both rounds of the loop, so each round compares with the number
        // taken so far.
        const int taken = _input.taken;
        EXPECT_EQ(taken - _input.released, 1) << closer << ": input is held while open";
        if (std::string(closer) == "close")
            screen->CloseInteract();
        else
            screen->GetTransform()->Find("Background")->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
        _loop.Step(2);
        EXPECT_FALSE(_presenter->IsRunning()) << closer;
        // The screen is already closed here; neither extra Stop may give the block back a second
        // time.
        _presenter->Stop();
        screen->Stop();
        EXPECT_EQ(_input.released, taken) << closer << ": released once, however often it is stopped";
        EXPECT_EQ(ShownItemViews(), 0) << closer;
    }
}

TEST_F(WeaponUpgradeResultTest, ALevelWithoutAPlayerLeavesTheScreenEmptyAndInputFree) {
    _weapons.level.reset();
    WeaponUpgradeScreenResult* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsInputBlocked());
    EXPECT_EQ(_input.taken, 0);
    EXPECT_EQ(screen->LevelLabel()->GetText(), "Lv {0}") << "nothing written";
    EXPECT_TRUE(screen->Items().empty());
    screen->CloseInteract();
    _loop.Step(2);
    EXPECT_FALSE(_presenter->IsRunning()) << "it still closes";
    EXPECT_EQ(_input.released, 0);
}

TEST_F(WeaponUpgradeResultTest, AMissingConfigFailsTheOpeningAndGivesTheBlockBack) {
    _weapons.damages.clear();
    // The task is kept instead of forgotten, since the exception from the damage lookup comes out
    // through GetResult.
    auto run = _presenter->RunAsync(Ui::ScreenOpenType::Auto, _cts.Token());
    _loop.Step(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_THROW(run.GetResult(), std::out_of_range);
    EXPECT_FALSE(_presenter->IsRunning());
    // Equal counts hold whether the block was taken before the failure or not at all.
    EXPECT_EQ(_input.taken, _input.released);
}

} // namespace
} // namespace Tarnvale::Gameplay::Upgrades
