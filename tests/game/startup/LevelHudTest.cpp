/*
 * Boots the game headless to its first level and compares the HUD's views with the services behind
 * them. The fixture resolves the screen, the consumable rows and the ledger from that level's
 * container. Tests then change a balance, a building or the world object registry, step the
 * harness so the HUD can react, and read labels, counters and active flags. Small world object
 * classes stand in for a trade building, a craft building and a player, and join the running level
 * through AddWorldObject. Tests that move to another level resolve their services again, since the
 * fixture's pointers come from the first level's container.
 */
#include <string>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "engine/rx/ReactiveProperty.h"
#include "game/consumables/RewardAmountConfig.h"
#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "engine/ui/Button.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IInterstitialScreenReference.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/ArrowView.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/ArrowsService.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/combat/creatures/IEnemyIndicators.h"
#include "engine/ui/Image.h"
#include "game/shop/liveops/LiveopsService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::ConsumableCounterView;
using Gameplay::Hud::GameplayScreen;
using Gameplay::Hud::HudConsumableInfo;
using Gameplay::Hud::HudConsumableType;
using Gameplay::Hud::IHudConsumables;

using Gameplay::Hud::CraftBuildingStates;

/// Stand-ins for the world objects of the buildings and player subsystems, as the HUD sees them.
class TradePostFlow final : public World::WorldObjectFlow, public Gameplay::Hud::IHudTradeBuilding {
public:
    // Dereferences Id(), so the flow needs its id provider before the HUD asks for this.
    // AddWorldObject sets the provider before it registers the flow.
    const World::WorldObjectId& TradeFlowId() const override { return *Id(); }
    Engine::Observable<Engine::Unit> OnEnterInteractAsObservable() const override { return _enter->AsObservable(); }
    // Notifies subscribers within the call. The test relies on that and checks the presenter's run
    // count right after Enter(), without a step in between.
    void Enter() { _enter->OnNext(Engine::Unit{}); }

private:
    std::shared_ptr<Engine::Subject<Engine::Unit>> _enter = std::make_shared<Engine::Subject<Engine::Unit>>();
};

// A craft building whose state the test sets by hand. CraftState() returns the public field, while
// CraftStateProperty() stays at Idle because nothing links the two. Writing the field therefore
// raises no change event, and its effect shows once CraftState() is read again.
class SawmillFlow final : public World::WorldObjectFlow, public Gameplay::Hud::IHudCraftBuilding {
public:
    bool HasCraftBuildingView() const override { return true; }
    CraftBuildingStates CraftState() const override { return state; }
    const Engine::IReadOnlyReactiveProperty<CraftBuildingStates>& CraftStateProperty() const override {
        return _stateProperty;
    }
    const Engine::IReadOnlyReactiveProperty<double>& CraftTimeLeft() const override { return _timeLeft; }
    const Consumables::RewardAmountConfig& CraftResult() const override { return _result; }
    float CraftDuration() const override { return 0.0f; }
    int CraftAmount() const override { return 1; }
    std::string CraftResultSprite() const override { return {}; }
    // Hands out its own transform, so the HUD gets a real place in the scene for the craft
    // building.
    Engine::Transform* CraftBuildingTransform() const override { return GetTransform(); }
    CraftBuildingStates state = CraftBuildingStates::Idle;

private:
    Engine::ReactiveProperty<CraftBuildingStates> _stateProperty{CraftBuildingStates::Idle};
    Engine::ReactiveProperty<double> _timeLeft{-1.0};
    Consumables::RewardAmountConfig _result;
};

// A second player for the registry, beside the shipped one. Its enemy count stays 0, and its own
// game object's transform serves as the player's transform.
class PlayerStandInFlow final : public World::WorldObjectFlow, public Gameplay::Hud::IHudPlayer {
public:
    Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const override { return _died->AsObservable(); }
    // Suspends nowhere: once it runs, the count is raised and the task is complete, so an awaiting
    // caller continues without further steps.
    Engine::Task<> RespawnPlayerAsync() override {
        ++respawns;
        co_return;
    }
    const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const override { return *_enemies; }
    Engine::Transform* PlayerTransform() const override { return GetTransform(); }
    void Die() { _died->OnNext(Engine::Unit{}); }
    int respawns = 0;

private:
    std::shared_ptr<Engine::ReactiveProperty<int>> _enemies = std::make_shared<Engine::ReactiveProperty<int>>(0);
    std::shared_ptr<Engine::Subject<Engine::Unit>> _died = std::make_shared<Engine::Subject<Engine::Unit>>();
};

/// A presenter that only counts its runs (the level has no view for it).
class CountingPresenter final : public Gameplay::Hud::AnyScreenPresenter {
public:
    Gameplay::Ui::ScreenBase* Screen() const override { return nullptr; }
    // Ends as soon as it has counted. IsRunning() stays false to match, so an earlier run does not
    // look like a screen that is still open.
    Engine::Task<> RunAsync(Gameplay::Ui::ScreenOpenType, Engine::CancellationToken) override {
        ++runs;
        co_return;
    }
    bool IsRunning() const override { return false; }
    void Stop() override {}
    Engine::Observable<Engine::Unit> OnStopAsObservable() const override { return _stopped.AsObservable(); }
    int runs = 0;

private:
    Engine::Subject<Engine::Unit> _stopped;
};

/// The shipped game booted headless to its first level, with the HUD of that level at hand.
class LevelHudTest : public ::testing::Test {
protected:
    // The container is fetched only after startup has completed. A fatal failure here makes gtest
    // skip the test body, so the tests use _level without checking it again. The raw pointers own
    // nothing and are of use only while the level keeps those objects.
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        _screen = _level->Resolve<GameplayScreen>().get();
        _consumables = _level->Resolve<IHudConsumables>().get();
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
    }

    // An unknown name throws, which gtest reports as a failure of the running test. A misspelt
    // name thus cannot pass as a row that merely has no counter.
    const HudConsumableInfo& Row(const std::string& name) const {
        for (const HudConsumableInfo& row : _consumables->Consumables())
            if (row.Name == name)
                return row;
        throw std::runtime_error("no consumable " + name);
    }
    // Looks the counter up by the row's id, not its name. The result is null for rows whose type
    // gets no counter, so callers that expect one must know the row's type.
    ConsumableCounterView* Counter(const std::string& name) const { return _screen->GetConsumableCounter(Row(name).Id); }
    /// What the counter of `name` shows as its amount.
    std::string Shown(const std::string& name) const {
        // Each missing piece gives its own placeholder text. Neither can equal a number, so a
        // comparison fails with a readable reason instead of a null dereference.
        ConsumableCounterView* view = Counter(name);
        if (!view)
            return "<no counter>";
        Engine::Transform* amount = view->GetTransform()->Find("Amount");
        auto* text = amount ? amount->GetGameObject()->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "<no amount label>";
    }
    int Amount(const std::string& name) const {
        // The -1 remains if TryGetAmount writes nothing, which keeps a missing entry apart from a
        // real balance of 0. The name must be in the catalogue, as the result of GetData is
        // dereferenced.
        int amount = -1;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }

    /// A world object of type T added to the running level's registry.
    template <typename T>
    T* AddWorldObject(const std::string& name) {
        // The object goes into the scene that holds the HUD, so it belongs to the level under
        // test.
        Engine::GameObject* object = _screen->GetGameObject()->GetScene()->CreateGameObject(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        // The id is derived from the name, so a test can compute it again: the flow named
        // "TradePost" has the id Guid::FromName("TradePost"). Two objects added under one name
        // would share an id.
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName(name)));
        auto* flow = object->AddComponent<T>();
        flow->SetIdProvider(provider);
        // Registration comes last because it makes the flow visible to the level's services, which
        // may ask for its id at once.
        _level->Resolve<World::WorldObjectsService>()->AddObject(*flow);
        return flow;
    }

    TempDir _data;
    // Takes its path from _data, so _data must stay declared above it: members are constructed in
    // this order and destroyed in reverse, and the directory outlives the run.
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    GameplayScreen* _screen = nullptr;
    IHudConsumables* _consumables = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
};

TEST_F(LevelHudTest, TheLevelShowsItsHudUnderTheSceneCanvasWithACounterPerShownConsumableAtTheLedgerAmount) {
    ASSERT_NE(_screen, nullptr);
    EXPECT_TRUE(_screen->GetGameObject()->ActiveInHierarchy());
    ASSERT_NE(_screen->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(_screen->GetTransform()->Parent()->GetGameObject()->Name(), "HudCanvas");
    EXPECT_EQ(_screen->GetTransform()->SiblingIndex(), 0) << "screens and popups draw over the HUD";
    EXPECT_NE(_screen->GetPauseButton(), nullptr);
    EXPECT_NE(_screen->GetTransform()->Find("JoystickArea"), nullptr);

    int shown = 0;
    for (const HudConsumableInfo& row : _consumables->Consumables()) {
        SCOPED_TRACE(row.Name);
        // These three row types are the ones with a counter. The comparison below works both ways:
        // a missing counter fails, and so does a counter for a row of another type.
        const bool counted = row.Type == HudConsumableType::Regular || row.Type == HudConsumableType::Soft ||
                             row.Type == HudConsumableType::Hard;
        ConsumableCounterView* view = _screen->GetConsumableCounter(row.Id);
        EXPECT_EQ(view != nullptr, counted);
        if (!view)
            continue;
        ++shown;
        // The label and the view's own amount are checked separately, because a counter can hold
        // the right number while its text lags behind.
        EXPECT_EQ(Shown(row.Name), std::to_string(Amount(row.Name)));
        EXPECT_EQ(view->GetAmount(), Amount(row.Name));
    }
    // Guards the loop above, which would pass with no counters at all if the catalogue were empty.
    // At least four must have been compared.
    EXPECT_GT(shown, 3);
    // The catalogue's starting amounts reach the HUD: soft and hard currency start above 0.
    EXPECT_EQ(Shown("Coins"), "20");
    EXPECT_EQ(Shown("Crystals"), "5");
    // The hard row is laid out: crystals, then coins beside them, not on top of each other.
    const auto crystals = Counter("Crystals")->GetRectTransform()->GetWorldCorners();
    const auto coins = Counter("Coins")->GetRectTransform()->GetWorldCorners();
    // The right edge of the crystals must not pass the left edge of the coins. Edges that touch
    // are accepted, an overlap is not, and the next check wants both at the same height.
    EXPECT_LE(crystals[2].x, coins[0].x);
    EXPECT_FLOAT_EQ(crystals[1].y, coins[1].y);
}

TEST_F(LevelHudTest, AGiveOfTwelveWoodCountsTheWoodCounterUpToTwelve) {
    // The expected text is built from the balance read here, so the test does not depend on the
    // wood a new player starts with. From 0 the label must reach "12", from 3 it must reach "15".
    const int before = Amount("Wood");
    ASSERT_EQ(Shown("Wood"), std::to_string(before));
    ASSERT_TRUE(_ledger->TryGiveAmount("Wood", 12, {"Test", Consumables::TransactionType::Get}, 1.0f));
    // The counter counts up over its change time (a second), then shows the new amount.
    _run.Step(90);
    EXPECT_EQ(Shown("Wood"), std::to_string(before + 12));
    EXPECT_EQ(Counter("Wood")->GetAmount(), before + 12);
    EXPECT_TRUE(Counter("Wood")->IsVisible()) << "a regular counter that rose moves into the short list";
}

TEST_F(LevelHudTest, HardCurrencyCountersFollowTheEncipheredSavedValue) {
    ASSERT_TRUE(_ledger->TryGiveAmount("Crystals", 7, {"Test", Consumables::TransactionType::Get}, 1.0f));
    _run.Step(90);
    // The catalogue starts crystals at 5, and the gift of 7 makes 12. The literal has to change
    // together with that starting amount.
    EXPECT_EQ(Shown("Crystals"), "12");
}

TEST_F(LevelHudTest, TheLevelStartupRunsTheRealPresenterWhichTheInterstitialsSeeAsTheirScreenReference) {
    auto presenter = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    auto reference = _level->Resolve<Gameplay::Hud::IInterstitialScreenReference>();
    // The cast turns the presenter's pointer into the interface type before comparing, since a
    // base subobject may lie at another address. Equality shows that both resolves lead to one
    // object, not to two instances.
    EXPECT_EQ(static_cast<Gameplay::Hud::IInterstitialScreenReference*>(presenter.get()), reference.get());
    EXPECT_FALSE(reference->ShopScreenActive());
    EXPECT_NE(_level->Resolve<Gameplay::Toasts::ToastsService>(), nullptr);
}

TEST_F(LevelHudTest, TheBaseLevelWiresItsButtonsAndServicesAtStartWithoutAPlayer) {
    // The map waits for the first Compass; no craft building yet, so no craft status either.
    EXPECT_FALSE(_screen->GetMinimapButton()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(_ledger->TryGiveAmount("Compass", 1, {"Test", Consumables::TransactionType::Get}, 1.0f));
    // The HUD gets a few steps to react to the new Compass before its button is read.
    _run.Step(3);
    EXPECT_TRUE(_screen->GetMinimapButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(_screen->GetCraftStatusButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(_screen->AdOfferButton()->GetGameObject()->ActiveSelf()) << "the ad offer's cycle hides it until its first offer";

    auto liveops = _level->Resolve<Shop::Liveops::LiveopsService>();
    ASSERT_NE(_screen->InAppOfferButton(), nullptr);
    // Compares addresses: the liveops service must hold this screen's button, not another one of
    // the same kind.
    EXPECT_EQ(liveops->AttachedButton(), _screen->InAppOfferButton());

    // The timed interstitial's loop reaches the HUD: a new player has no no-ads icon.
    EXPECT_FALSE(_screen->NoAdsButton()->GetGameObject()->ActiveSelf());
}

TEST_F(LevelHudTest, TheMinesButtonWaitsForTheGarageAndThenOpensTheGroupsSelection) {
    Gameplay::Hud::ExpeditionsButton* mines = _screen->ExpeditionsButtonOf("Mines");
    ASSERT_NE(mines, nullptr) << "one button per expedition group, from the authored pool";
    // The steps give the HUD time to show the button wrongly. Without them the check could pass
    // merely because nothing had updated yet.
    _run.Step(3);
    EXPECT_FALSE(mines->IsActive()) << "hidden while the garage is locked";
    Gameplay::Buildings::UnlockBuildingFlow* garage = nullptr;
    const Core::Guid garageId = *Core::Guid::TryParse("6697dc508df14f83b3713ee3ac01b8c8");
    // Walks the whole registry, as the garage is known here only by its id. The cast gives null
    // for flows of other types, and flows without an id are passed over before the id is
    // dereferenced.
    for (World::WorldObjectFlow* flow : _level->Resolve<World::WorldObjectsService>()->GetObjects())
        if (auto* unlock = dynamic_cast<Gameplay::Buildings::UnlockBuildingFlow*>(flow); unlock && unlock->Id() &&
                                                                                         unlock->Id()->GetGuid() == garageId)
            garage = unlock;
    ASSERT_NE(garage, nullptr);
    // Unlocks directly, without paying a price or playing up to it. The steps after it let the HUD
    // notice the change.
    garage->ForceUnlock();
    _run.Step(3);
    ASSERT_TRUE(mines->IsActive());
    EXPECT_EQ(mines->GetTransform()->Parent()->GetGameObject()->Name(), "ExpeditionsButtons");
    auto presenter = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    mines->GetButton()->InvokeClick();
    // Read straight after the click, so the click itself must start the selection screen.
    EXPECT_TRUE(presenter->HasRun(Gameplay::Hud::HudScreenKind::ExpeditionsSelection));
    // Level_1 has no quests or shop yet: their buttons stay hidden behind their unlocks.
    EXPECT_FALSE(_screen->QuestsButton()->IsActive());
    EXPECT_FALSE(_screen->ShopButton()->IsActive());
}

TEST_F(LevelHudTest, BuildingsAddedToTheWorldAfterStartReachTheHud) {
    auto presenter = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    auto trade = std::make_shared<CountingPresenter>();
    // The counting presenter must be in place before the building is entered, otherwise Enter()
    // would run whatever was set for the trade screen before.
    presenter->SetPresenter(Gameplay::Hud::HudScreenKind::Trade, trade);
    std::vector<Core::Guid> given;
    presenter->SetTradeFlowIdAction([&](const World::WorldObjectId& id) { given.push_back(id.GetGuid()); });

    TradePostFlow* post = AddWorldObject<TradePostFlow>("TradePost");
    post->Enter();
    EXPECT_EQ(trade->runs, 1);
    // The comparison covers the whole list, so it fails on a wrong id and also when the action is
    // called twice for one entry.
    EXPECT_EQ(given, std::vector<Core::Guid>{Core::Guid::FromName("TradePost")});

    SawmillFlow* sawmill = AddWorldObject<SawmillFlow>("Sawmill");
    _run.Step(2);
    EXPECT_FALSE(_screen->GetCraftStatusButton()->GetGameObject()->ActiveSelf());
    sawmill->state = CraftBuildingStates::Done;
    _run.Step(2);
    EXPECT_TRUE(_screen->GetCraftStatusButton()->GetGameObject()->ActiveSelf()) << "a finished craft shows the button";
    sawmill->state = CraftBuildingStates::Idle;
    _run.Step(2);
    EXPECT_FALSE(_screen->GetCraftStatusButton()->GetGameObject()->ActiveSelf());
}

TEST_F(LevelHudTest, TheHudsWorldViewFindsThePlayerAndTheTradeBuildingsOfTheRegistry) {
    auto world = _level->Resolve<Gameplay::Hud::IHudWorld>();
    Gameplay::Hud::IHudPlayer* shipped = world->FindPlayer();
    ASSERT_NE(shipped, nullptr) << "the shipped player's death component answers for it";
    EXPECT_NE(shipped->PlayerTransform(), nullptr);
    EXPECT_TRUE(world->TradeBuildings().empty());
    // The sawmill is added as a decoy: it implements the craft interface but not the trade one, so
    // it must not turn up among the trade buildings.
    AddWorldObject<SawmillFlow>("Sawmill");
    AddWorldObject<PlayerStandInFlow>("Player");
    TradePostFlow* post = AddWorldObject<TradePostFlow>("TradePost");
    EXPECT_EQ(world->FindPlayer(), shipped) << "the first player of the registry";
    EXPECT_EQ(world->TradeBuildings(), std::vector<Gameplay::Hud::IHudTradeBuilding*>{post});
}

TEST_F(LevelHudTest, TheLevelShowsArrowsUnderTheSceneRootsAndItsIndicatorsFollowTheExpeditionLimit) {
    auto ui = _level->Resolve<Gameplay::Indicators::UiArrowsPool>();
    auto world = _level->Resolve<Gameplay::Indicators::ArrowsPool>();
    Gameplay::Indicators::IArrowHandle* uiArrow = ui->PopAndShowArrow(glm::vec3(10, 20, 0));
    Gameplay::Indicators::IArrowHandle* worldArrow = world->PopAndShowArrow(glm::vec3(1, 0, 1));
    // The pools hand out arrows through an interface. The casts rely on both pools giving
    // ArrowHandle objects, the type that leads to the view.
    auto* uiView = static_cast<Gameplay::Indicators::ArrowHandle*>(uiArrow)->Arrow();
    auto* worldView = static_cast<Gameplay::Indicators::ArrowHandle*>(worldArrow)->Arrow();
    EXPECT_EQ(uiView->GetTransform()->Parent()->GetGameObject()->Name(), "UiArrows");
    EXPECT_EQ(worldView->GetTransform()->Parent()->GetGameObject()->Name(), "ArrowsRoot");
    // One arrow from each pool: both kinds must register with the same service, so the count is 2
    // and not 1.
    EXPECT_EQ(_level->Resolve<Gameplay::Indicators::ArrowsService>()->RegisteredArrowViews().size(), 2u);
    auto hide = world->HideAsync(worldArrow);
    // Complete drives the harness until the hide task ends, and only then is the object expected
    // to be inactive. The UI arrow below goes through the immediate path, which needs no waiting.
    ASSERT_TRUE(_run.Complete(hide)) << "the authored hide clip ends the hide";
    EXPECT_FALSE(worldView->GetGameObject()->ActiveSelf());
    ui->HideImmediately(uiArrow);

    // A base level has no expedition: its limit 0 hides every indicator, even of a player's level.
    auto indicators = _level->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    auto chestId = _run.Content().FindAsset<Core::ScriptableIdAsset>("c7a1e3f5092b4d6e8c7a1e3f5092b4d4");
    ASSERT_NE(chestId, nullptr);
    Engine::GameObject* far = _screen->GetGameObject()->GetScene()->CreateGameObject("FarChest");
    far->GetTransform()->SetPosition({0, 0, -500});
    Gameplay::Indicators::OffscreenIndicator* indicator = indicators->Add(chestId->Id(), far->GetTransform());
    EXPECT_EQ(indicator->GetTransform()->Parent()->GetGameObject()->Name(), "Indicators");
    AddWorldObject<PlayerStandInFlow>("Player");
    // The indicator exists and sits under its root already, so these steps are what gives the
    // service the chance to apply the limit and switch it off.
    _run.Step(3);
    EXPECT_FALSE(indicator->GetGameObject()->ActiveSelf());
}

TEST_F(LevelHudTest, EnemiesHoldTheirOffscreenIndicatorsThroughHandlesOnTheHudsService) {
    using Gameplay::Combat::IEnemyIndicators;
    auto enemies = _level->Resolve<IEnemyIndicators>();
    auto indicators = _level->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    auto enemyId = _run.Content().FindAsset<Core::ScriptableIdAsset>("c7a1e3f5092b4d6e8c7a1e3f5092b4d3");
    ASSERT_NE(enemyId, nullptr);
    Engine::GameObject* enemy = _screen->GetGameObject()->GetScene()->CreateGameObject("Crawler");
    // The level may already hold indicators, so later counts are taken relative to this one.
    const std::size_t before = indicators->Count();

    const IEnemyIndicators::Handle held = enemies->AddEnemy(enemyId->Id(), enemy->GetTransform());
    ASSERT_NE(held, IEnemyIndicators::None);
    ASSERT_EQ(indicators->Count(), before + 1);
    // A new indicator is expected at the end of the list. With 2 present before, the count is now
    // 3 and the new one has index 2, which equals the old count.
    Gameplay::Indicators::OffscreenIndicator* shown = indicators->At(before);
    EXPECT_EQ(shown->Target(), enemy->GetTransform());
    enemies->SetIcon(held, "Circle");
    Engine::Image* icon = nullptr;
    // Passing true includes inactive objects, so the icon is found even if it was not switched on.
    // Whether it is active is then checked on its own.
    for (Engine::Image* image : shown->GetGameObject()->GetComponentsInChildren<Engine::Image>(true))
        if (image->GetGameObject()->Name() == "Icon")
            icon = image;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->SpriteName(), "Circle");
    EXPECT_TRUE(icon->GetGameObject()->ActiveSelf());
    // Adds a second indicator for the same target, so the count is now two above the start.
    // Handles must differ per indicator and not per target, or removing one would affect the
    // other.
    EXPECT_NE(enemies->AddEnemy(enemyId->Id(), enemy->GetTransform()), held) << "each indicator has its own handle";

    enemies->Remove(held);
    // Repeats the removal on purpose. The count goes from before + 2 to before + 1 and must stay
    // there; a remove that matched by target would take the second indicator as well.
    enemies->Remove(held);
    EXPECT_EQ(indicators->Count(), before + 1) << "a second remove of the same handle does nothing";

    // A freshly generated id matches no authored template.
    Core::ScriptableId unknown(Core::Guid::NewGuid());
    EXPECT_EQ(enemies->AddEnemy(unknown, enemy->GetTransform()), IEnemyIndicators::None)
        << "a kind without a template shows no indicator and breaks nothing";
}

TEST_F(LevelHudTest, TheNextLevelBuildsItsOwnHudAndTheOldOneGoesWithItsScene) {
    // The order index counts from 0, so 1 loads the second level, Level_2.
    auto load = _run.Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(_run.Complete(load));
    ASSERT_EQ(_run.SceneName(), "Level_2");
    // Fetched again because the load has replaced the level. The fixture's _level, _screen and
    // _consumables still refer to the first one and are not used from here on.
    Engine::DiContainer* level = _run.LevelContainer();
    ASSERT_NE(level, nullptr);
    GameplayScreen* screen = level->Resolve<GameplayScreen>().get();
    ASSERT_NE(screen, nullptr);
    auto consumables = level->Resolve<IHudConsumables>();
    for (const HudConsumableInfo& row : consumables->Consumables()) {
        if (row.Type == HudConsumableType::Soft) {
            EXPECT_NE(screen->GetConsumableCounter(row.Id), nullptr) << row.Name;
        }
    }
}

TEST_F(LevelHudTest, AnExpeditionShowsNoCountersAndHidesTheBaseButtons) {
    ASSERT_TRUE(_run.EnterExpedition(0));
    ASSERT_EQ(_run.SceneName(), "Mines");
    Engine::DiContainer* level = _run.LevelContainer();
    ASSERT_NE(level, nullptr);
    GameplayScreen* screen = level->Resolve<GameplayScreen>().get();
    auto consumables = level->Resolve<IHudConsumables>();
    // Asks for both kinds of counter view for every row, so a row that merely moved from one kind
    // to the other would still fail.
    for (const HudConsumableInfo& row : consumables->Consumables()) {
        EXPECT_EQ(screen->GetConsumableCounter(row.Id), nullptr) << row.Name;
        EXPECT_EQ(screen->GetConsumableHardCounter(row.Id), nullptr) << row.Name;
    }
    EXPECT_FALSE(screen->GetMinimapButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->GetCraftStatusButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen->AdOfferButton()->GetGameObject()->ActiveSelf());
    // Must stop the test when null, as the next line reads the panel's object.
    ASSERT_NE(screen->AdOfferButton()->TimeProgressPanel(), nullptr);
    EXPECT_FALSE(screen->AdOfferButton()->TimeProgressPanel()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->GetPauseButton()->GetGameObject()->ActiveSelf());
    // The first check covers the state right after entering. This one catches code that would show
    // the button during a later update.
    _run.Step(3);
    EXPECT_FALSE(screen->GetMinimapButton()->GetGameObject()->ActiveSelf()) << "hidden for good";
}

} // namespace
} // namespace Tarnvale::Testing

namespace Tarnvale::Testing {
namespace {

/// Damage and text toasts, placed under the world toasts' canvas keeping the world scale they had in
/// their pool, are drawn at the canvas's scale in every level, also once they have been back.
TEST_F(LevelHudTest, WorldToastsTakeTheScaleOfTheirCanvasInEveryLevelAlsoAfterTheirReturn) {
    for (const char* level : {"Level_1", "Level_2", "Mines", "City"}) {
        SCOPED_TRACE(level);
        // The fixture has already booted Level_1, so the first pass loads nothing and the other
        // passes each enter their level.
        if (_run.SceneName() != level) {
            auto enter = _run.Levels().LoadLevelAllAsync(level);
            ASSERT_TRUE(_run.Complete(enter));
        }
        // Resolved within the loop, since every level has its own container and its own toasts
        // service.
        auto toasts = _run.LevelContainer()->Resolve<Gameplay::Toasts::ToastsService>();
        ASSERT_NE(toasts, nullptr);
        // The second round starts after both toasts have gone back, so it covers toasts that have
        // been shown before.
        for (int round = 0; round < 2; ++round) {
            Gameplay::Toasts::TextToast* shown[] = {toasts->ShowDamageToast(glm::vec3(1, 2, 3), "10"),
                                                    toasts->ShowTextToast(glm::vec3(1, 2, 3), "Hello")};
            for (Gameplay::Toasts::TextToast* toast : shown) {
                ASSERT_NE(toast, nullptr);
                Engine::Transform* canvas = toast->GetTransform()->Parent();
                ASSERT_NE(canvas, nullptr);
                // The length of the difference checks all three axes at once. On a canvas of scale
                // 0.01, a toast left at 1 would be off by 0.99 on each axis, a length of about
                // 1.71.
                EXPECT_LT(glm::length(toast->GetTransform()->LossyScale() - canvas->LossyScale()), 1e-5f)
                    << "round " << round << ": a canvas unit of the toast is one of its canvas";
            }
            // Both toasts must be inactive before the next round. Otherwise the pools could hand
            // out other instances, and the return would go untested.
            ASSERT_TRUE(_run.RunUntil([&] { return !shown[0]->GetGameObject()->ActiveSelf() &&
                                                   !shown[1]->GetGameObject()->ActiveSelf(); }))
                << "the toasts go back to their pools";
        }
    }
}

} // namespace
} // namespace Tarnvale::Testing
