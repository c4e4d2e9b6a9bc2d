/*
 * Builds a complete HUD in code and puts settable fakes behind the interfaces it reads, so tests
 * can drive the gameplay presenter without a real level. SetUp creates the views, the toast pools
 * and the screen but no presenter; a test first fills the fakes, then calls RunHud, or MakeHud
 * followed by RunHud when something must be set in between. MakePresenter hands the presenter
 * references and pointers to the fixture's own fakes, so a later change to a fake is seen through
 * the same object. TearDown destroys the presenter before the toast service it points to.
 */
#pragma once

#include <optional>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/consumables/RewardAmountConfig.h"
#include "engine/rx/Subject.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/level/ConsumableFlyToastsPool.h"
#include "game/core/pools/level/ConsumableToastsPool.h"
#include "game/core/pools/level/DamageToastsPool.h"
#include "game/core/pools/level/SpeechToastsPool.h"
#include "game/core/pools/level/TextToastsPool.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/hud/HudRegistration.h"
#include "game/presentation/inventory/PlayerInventoryButton.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/presentation/toasts/ToastAnimation.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/world/WorldObjectId.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Hud::HudTesting {

using Ui::UiTesting::PresentationFixture;

/// A catalogue and ledger of amounts the tests set directly.
class FakeConsumables final : public IHudConsumables {
public:
    // Adds a catalogue row and its amount, and returns an id made from the name. Add("Coins",
    // type, 50) gives the row the icon name "CoinsIcon". Use a different name for each consumable,
    // since the name is what tells the ids apart.
    Core::Guid Add(const std::string& name, HudConsumableType type, int amount) {
        HudConsumableInfo info{Core::Guid::FromName(name), type, name, name + "Icon"};
        _rows.push_back(info);
        _amounts[info.Id] = std::make_unique<Engine::ReactiveProperty<int>>(amount);
        return info.Id;
    }
    // Publishes through the same property AmountProperty hands out. An id that was never added
    // throws std::out_of_range.
    void Set(const Core::Guid& id, int amount) { _amounts.at(id)->SetValue(amount); }

    const std::vector<HudConsumableInfo>& Consumables() const override { return _rows; }
    // Searches the rows in the order they were added and throws when the id is unknown. The
    // reference points into a vector, so a later Add can invalidate it; finish adding before the
    // HUD runs.
    const HudConsumableInfo& Get(const Core::Guid& id) const override {
        for (const auto& row : _rows)
            if (row.Id == id)
                return row;
        throw Engine::KeyNotFoundException("No consumable " + id.ToString());
    }
    const Engine::IReadOnlyReactiveProperty<int>& AmountProperty(const Core::Guid& id) const override {
        return *_amounts.at(id);
    }
    int NumberVisibleConsumables() const override { return visible; }

    // Public so that a test can change the limit directly, before the HUD reads it.
    int visible = 3;

private:
    std::vector<HudConsumableInfo> _rows;
    // Held by pointer so that a property keeps its address when the map grows; AmountProperty
    // gives out references to it.
    std::unordered_map<Core::Guid, std::unique_ptr<Engine::ReactiveProperty<int>>> _amounts;
};

// Answers from public fields that a test sets, and records the requests to leave. The defaults
// describe an ordinary level: no expedition, no revive, no groups and no entry consumable.
class FakeExpeditions final : public IHudExpeditions {
public:
    bool IsExpedition() const override { return expedition; }
    bool ShouldShowRevive() const override { return shouldShowRevive; }
    // Follows the expedition flag: 25 on an expedition, 0 otherwise.
    float ExpeditionEnemyIndicatorLimit() const override { return expedition ? 25.0f : 0.0f; }
    Engine::Task<> LeaveExpeditionAsync(bool isComplete) override {
        // Keeps one entry per leave in order, so a test can check both how often it was asked and
        // with which result. The task then finishes without waiting for anything.
        leaves.push_back(isComplete);
        co_return;
    }
    std::vector<std::string> ExpeditionGroups() const override { return groups; }
    // Builds the name from the group, so "north" gives "Icon_north".
    std::string GetExpeditionIcon(const std::string& groupName) const override { return "Icon_" + groupName; }
    std::shared_ptr<World::WorldObjectId> GetCarBuildingUnlockObjectIdByName(const std::string& groupName) const override {
        auto it = cars.find(groupName);
        // A group the test did not register gives null rather than an exception; the building
        // lookup below does the same.
        return it == cars.end() ? nullptr : it->second;
    }
    std::shared_ptr<World::WorldObjectId> GetExpeditionBuildingUnlockObjectId(const std::string& groupName) const override {
        auto it = buildings.find(groupName);
        return it == buildings.end() ? nullptr : it->second;
    }
    std::optional<Core::Guid> FirstExpeditionEntryConsumable() const override { return entryConsumable; }

    bool expedition = false;
    std::vector<bool> leaves;
    bool shouldShowRevive = false;
    std::vector<std::string> groups;
    std::unordered_map<std::string, std::shared_ptr<World::WorldObjectId>> cars;
    std::unordered_map<std::string, std::shared_ptr<World::WorldObjectId>> buildings;
    std::optional<Core::Guid> entryConsumable;
};

/// An unlockable building whose state and entries the tests set.
class FakeUnlockBuilding final : public IHudUnlockBuilding {
public:
    const Engine::IReadOnlyReactiveProperty<World::UnlockBuildingStates>& StateProperty() const override { return state; }
    Engine::Observable<Engine::Unit> OnEnterInteractAsObservable() const override { return _enter.AsObservable(); }
    // Raises the enter event by hand, standing in for a player walking up; call it once the HUD
    // has subscribed.
    void Enter() { _enter.OnNext(Engine::Unit{}); }
    // Public and writable, while StateProperty exposes it read-only, so a test changes the state
    // and the HUD can only watch.
    Engine::ReactiveProperty<World::UnlockBuildingStates> state{World::UnlockBuildingStates::Idle};

private:
    Engine::Subject<Engine::Unit> _enter;
};

// Lets a test choose whether this counts as the first notification and push the pickup event
// itself.
class FakeTutorialNotification final : public IHudTutorialNotification {
public:
    bool FirstNotification() const override { return first; }
    Engine::Observable<std::shared_ptr<World::WorldObjectId>> OnTutorialStepPickupExpeditionsEventAsObservable() const override {
        return _pickup.AsObservable();
    }
    // Passes the id unchanged to whoever subscribed through the observable above.
    void Pickup(std::shared_ptr<World::WorldObjectId> id) { _pickup.OnNext(id); }
    bool first = true;

private:
    Engine::Subject<std::shared_ptr<World::WorldObjectId>> _pickup;
};

// Reports a fixed duration of 0, an amount of 1, an empty sprite name and no transform; the view
// flag, states, time left and result can be set.
class FakeCraftBuilding final : public IHudCraftBuilding {
public:
    // Sets the plain state only. stateProperty starts at Idle whatever is passed, so a test that
    // needs both views of the state to agree must set the property too.
    FakeCraftBuilding(bool view, CraftBuildingStates state) : view(view), state(state) {}
    bool HasCraftBuildingView() const override { return view; }
    CraftBuildingStates CraftState() const override { return state; }
    const Engine::IReadOnlyReactiveProperty<CraftBuildingStates>& CraftStateProperty() const override {
        return stateProperty;
    }
    const Engine::IReadOnlyReactiveProperty<double>& CraftTimeLeft() const override { return timeLeft; }
    const Consumables::RewardAmountConfig& CraftResult() const override { return result; }
    float CraftDuration() const override { return 0.0f; }
    int CraftAmount() const override { return 1; }
    std::string CraftResultSprite() const override { return {}; }
    Engine::Transform* CraftBuildingTransform() const override { return nullptr; }
    bool view;
    CraftBuildingStates state;
    // Separate from the field above: CraftState and the world's AnyCraftBuildingWorkingOrDone read
    // the plain field, while subscribers see this one.
    Engine::ReactiveProperty<CraftBuildingStates> stateProperty{CraftBuildingStates::Idle};
    Engine::ReactiveProperty<double> timeLeft{-1.0};
    Consumables::RewardAmountConfig result;
};

// A trade building whose flow id is made from its name, so a test can identify it by the name it
// chose.
class FakeTradeBuilding final : public IHudTradeBuilding {
public:
    explicit FakeTradeBuilding(const std::string& name)
        : _id(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName(name))) {}
    const World::WorldObjectId& TradeFlowId() const override { return *_id; }
    Engine::Observable<Engine::Unit> OnEnterInteractAsObservable() const override { return _enter.AsObservable(); }
    void Enter() { _enter.OnNext(Engine::Unit{}); }

private:
    std::shared_ptr<World::WorldObjectId> _id;
    Engine::Subject<Engine::Unit> _enter;
};

// A player without a scene object: its transform is null, its death is raised by hand and its
// respawns are only counted.
class FakePlayer final : public IHudPlayer {
public:
    Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const override { return _died.AsObservable(); }
    Engine::Task<> RespawnPlayerAsync() override {
        // Nothing is restored here; the counter is how a test learns that the HUD asked for a
        // respawn.
        ++respawns;
        co_return;
    }
    const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const override { return enemies; }
    Engine::Transform* PlayerTransform() const override { return nullptr; }
    // Raises the event the HUD receives once the death animation is over; no animation is played.
    void Die() { _died.OnNext(Engine::Unit{}); }
    int respawns = 0;
    Engine::ReactiveProperty<int> enemies{0};

private:
    Engine::Subject<Engine::Unit> _died;
};

/// A world whose buildings and player the tests place directly.
class FakeWorld final : public IHudWorld {
public:
    bool AnyCraftBuildingWorkingOrDone() const override {
        for (const auto& building : craft)
            if (building->view && building->state != CraftBuildingStates::Idle)
                return true;
        return false;
    }
    std::vector<IHudTradeBuilding*> TradeBuildings() const override {
        // Builds a new list per call, in placement order. The pointers stay owned by the world and
        // are valid while it keeps the buildings.
        std::vector<IHudTradeBuilding*> list;
        for (const auto& building : trade)
            list.push_back(building.get());
        return list;
    }
    Engine::Observable<IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override { return _added.AsObservable(); }
    // Null until a test assigns a player, which is how a level without one is represented.
    IHudPlayer* FindPlayer() const override { return player.get(); }
    IHudUnlockBuilding* FindUnlockBuilding(const World::WorldObjectId& id) const override {
        // Compares the ids themselves, not the pointers, so an equal id created elsewhere also
        // matches. If an id was added twice the first building wins, and an unknown id gives null.
        for (const auto& [buildingId, building] : unlocks)
            if (*buildingId == id)
                return building.get();
        return nullptr;
    }
    IHudTutorialNotification* FindTutorialNotification() const override { return tutorial.get(); }
    /// Places an unlockable building of that id (as the world registering it).
    FakeUnlockBuilding& AddUnlock(const std::shared_ptr<World::WorldObjectId>& id) {
        // The id must not be null, because FindUnlockBuilding dereferences every stored one. The
        // returned reference survives further additions, since the vector moves the owning
        // pointers and not the buildings.
        unlocks.emplace_back(id, std::make_unique<FakeUnlockBuilding>());
        return *unlocks.back().second;
    }
    std::vector<std::pair<std::shared_ptr<World::WorldObjectId>, std::unique_ptr<FakeUnlockBuilding>>> unlocks;
    std::unique_ptr<FakeTutorialNotification> tutorial;

    // Places a craft building and returns it for further changes; it stays valid when more are
    // added, as each lives in its own allocation.
    FakeCraftBuilding& AddCraft(bool view, CraftBuildingStates state) {
        craft.push_back(std::make_unique<FakeCraftBuilding>(view, state));
        return *craft.back();
    }
    /// Places a trade building; after the HUD runs, as the registry's add stream does.
    FakeTradeBuilding& AddTrade(const std::string& name, bool publish) {
        trade.push_back(std::make_unique<FakeTradeBuilding>(name));
        // The building is stored before it is announced, so a subscriber that calls TradeBuildings
        // in response already finds it. Without publish it shows up only in that list, which suits
        // buildings placed before the HUD runs.
        if (publish)
            _added.OnNext(trade.back().get());
        return *trade.back();
    }

    std::vector<std::unique_ptr<FakeCraftBuilding>> craft;
    std::vector<std::unique_ptr<FakeTradeBuilding>> trade;
    std::unique_ptr<FakePlayer> player;

private:
    Engine::Subject<IHudTradeBuilding*> _added;
};

// Reports the consumable id a test puts in the field, or none by default.
class FakeMinimapIndicators final : public IHudMinimapIndicators {
public:
    std::optional<Core::Guid> GetConsumableId() const override { return unlock; }
    std::optional<Core::Guid> unlock;
};

/// Keeps the HUD's callbacks so a test can raise them as the interstitial service would.
class FakeInterstitials final : public IHudInterstitials {
public:
    void SubscribeShowScreen(ShowScreen show, std::function<void()> hide, std::function<void(bool)> noAds) override {
        // There is one slot per callback, so subscribing again replaces the earlier ones.
        showScreen = std::move(show);
        forceHide = std::move(hide);
        showNoAdsIcon = std::move(noAds);
    }
    void SubscribeShowScreenPromo(std::function<void()> action) override { promo = std::move(action); }

    ShowScreen showScreen;
    // Empty until the HUD subscribes, and calling an empty std::function throws, so run the HUD
    // before raising it. The same goes for the two callbacks below.
    std::function<void()> forceHide;
    std::function<void(bool)> showNoAdsIcon;
    std::function<void()> promo;
};

// Records the buttons it is given. The lists are independent: a button that was attached and later
// detached appears in both.
class FakeLiveops final : public IHudLiveops {
public:
    void AttachInAppOfferPanel(InAppButton& button) override { attached.push_back(&button); }
    void DetachInAppOfferPanel(InAppButton& button) override { detached.push_back(&button); }
    std::vector<InAppButton*> attached;
    std::vector<InAppButton*> detached;
};

// Registers the HUD component types once per process, however many fixtures are constructed. The
// function-local statics do this: the lambda runs on the first call, and the registry is declared
// before it because the lambda fills it. Being inline, the function shares these statics between
// the translation units that include it.
inline void EnsureHudTypesRegistered() {
    static Engine::ComponentTypeRegistry registry;
    static const bool done = [] {
        RegisterHudTypes(registry);
        return true;
    }();
    (void)done;
}

/// A level with the HUD built by code: counters of both kinds from pools, the list roots, the HUD
/// buttons, the toast pools over code-built toasts, and the presenter over the test views.
class HudFixture : public PresentationFixture {
protected:
    explicit HudFixture(float frameTime = ::Tarnvale::Testing::LoopStepper::kDefaultFrameTime)
        : PresentationFixture(frameTime) {
        // Done in the constructor so that the types are known before SetUp adds HUD components.
        EnsureHudTypesRegistered();
    }

    // Leaves the presenter unmade so that a test can still change the fakes. A derived SetUp must
    // call this one first, since making the HUD needs the pools and the screen built here.
    void SetUp() override {
        PresentationFixture::SetUp();
        BuildStandardViews();
        AddToastPools();
        BuildScreen();
    }

    void TearDown() override {
        // The presenter goes first because it holds a plain pointer to the toast service.
        _presenter.reset();
        _toasts.reset();
    }

    using KeptPresenter = Ui::UiTesting::RecordingPresenter<Ui::UiTesting::TestScreen>;
    /// Hands `kind` a recording presenter to keep, and returns it.
    std::shared_ptr<KeptPresenter> Kept(HudScreenKind kind) {
        // Needs an existing presenter, so call MakeHud or RunHud beforehand. The test shares
        // ownership, which lets it read the run counters even after the HUD's presenter has been
        // destroyed.
        auto presenter = std::make_shared<KeptPresenter>(*_factory);
        _presenter->SetPresenter(kind, presenter);
        return presenter;
    }

    // Creates a child with a 100 by 100 rect. Callers rely on the RectTransform being there and
    // fetch it from the returned object.
    Engine::GameObject* Child(Engine::Transform* parent, const std::string& name) {
        Engine::GameObject* object = parent->GetGameObject()->CreateChild(name);
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        return object;
    }

    /// A pool behaviour over `templateRoot`, made while inactive so its Awake sees the template.
    template <typename TPool>
    TPool* MakePool(Engine::GameObject* parent, const std::string& name, Engine::GameObject* templateRoot) {
        Engine::GameObject* object = parent->CreateChild(name);
        object->SetActive(false);
        auto* pool = object->AddComponent<TPool>();
        pool->SetTemplate(templateRoot);
        object->SetActive(true);
        return pool;
    }

    // Builds the object a counter pool is given as its template. Both variants have an icon and an
    // amount label; the hard one can also be clicked.
    Engine::GameObject* MakeCounterTemplate(const std::string& name, bool hard) {
        Engine::GameObject* root = _scene->CreateGameObject(name);
        auto* rect = root->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({240, 96});
        ConsumableCounterView* view =
            hard ? root->AddComponent<ConsumableCounterHardView>() : root->AddComponent<ConsumableCounterView>();
        Engine::GameObject* icon = Child(rect, "Icon");
        auto* image = icon->AddComponent<Engine::Image>();
        Engine::GameObject* amount = Child(rect, "Amount");
        auto* label = amount->AddComponent<Engine::Text>();
        view->SetParts(rect, image, {label});
        if (hard) {
            root->AddComponent<Engine::Image>();
            // The cast is valid because this branch runs only when the hard view was created
            // above. The button sits on the root, and the shop tests click it through ClickButton.
            static_cast<ConsumableCounterHardView*>(view)->SetClickButton(root->AddComponent<Engine::Button>());
        }
        // Left inactive so that the template itself does not appear in the scene beside the
        // counters.
        root->SetActive(false);
        return root;
    }

    // Nests Show, Move and Icon so that the animation can switch the toast on as a whole and move
    // the outer and inner rects separately.
    Engine::GameObject* MakeFlyToastTemplate() {
        Engine::GameObject* root = _scene->CreateGameObject("FlyToast");
        root->AddComponent<Engine::RectTransform>();
        auto* toast = root->AddComponent<Toasts::ConsumableFlyToast>();
        auto* animation = root->AddComponent<Toasts::FlyToastAnimation>();
        Engine::GameObject* show = Child(root->GetTransform(), "Show");
        Engine::GameObject* move = Child(show->GetTransform(), "Move");
        Engine::GameObject* icon = Child(move->GetTransform(), "Icon");
        toast->SetParts(icon->AddComponent<Engine::Image>(), animation);
        animation->SetParts(show, move->GetComponent<Engine::RectTransform>(), icon->GetComponent<Engine::RectTransform>(),
                            nullptr);
        // Short times keep tests quick: played one after another they last 0.2 + 0.1 + 0.2 = 0.5
        // seconds, which a test waiting for the arrival callback has to step through.
        animation->SetDurations(0.2f, 0.1f, 0.2f);
        root->SetActive(false);
        return root;
    }

    // Builds a toast whose label sits on the same object that the animation shows and moves.
    Engine::GameObject* MakeRiseToastTemplate(const std::string& name, bool icon) {
        Engine::GameObject* root = _scene->CreateGameObject(name);
        root->AddComponent<Engine::RectTransform>();
        auto* animation = root->AddComponent<Toasts::ToastAnimation>();
        Engine::GameObject* show = Child(root->GetTransform(), "Show");
        auto* label = show->AddComponent<Engine::Text>();
        animation->SetParts(show, show->GetComponent<Engine::RectTransform>(), nullptr);
        // Decides which toast component the template carries, and so which pool it fits: with an
        // icon it is a ConsumableToast, without one a TextToast.
        if (icon)
            root->AddComponent<Toasts::ConsumableToast>()->SetParts(show->AddComponent<Engine::Image>(), label, animation);
        else
            root->AddComponent<Toasts::TextToast>()->SetParts(label, animation);
        root->SetActive(false);
        return root;
    }

    void AddToastPools() {
        // The five pools are placed under the object whose pools the toast service is later given,
        // so they must exist before MakeHud.
        Engine::GameObject* pools = _pools->GetGameObject();
        _iconToasts = MakePool<Pools::ConsumableToastsPool>(pools, "ConsumableToasts", MakeRiseToastTemplate("IconToast", true));
        _flyToasts = MakePool<Pools::ConsumableFlyToastsPool>(pools, "FlyToasts", MakeFlyToastTemplate());
        _textToasts = MakePool<Pools::TextToastsPool>(pools, "TextToasts", MakeRiseToastTemplate("TextToast", false));
        // This pool and the speech pool are not kept in fields; they are reachable only through
        // the scene. Both take the template without an icon.
        MakePool<Pools::DamageToastsPool>(pools, "DamageToasts", MakeRiseToastTemplate("DamageToast", false));
        MakePool<Pools::SpeechToastsPool>(pools, "SpeechToasts", MakeRiseToastTemplate("SpeechToast", false));
    }

    template <typename TButton>
    TButton* MakeButton(Engine::Transform* parent, const std::string& name, glm::vec2 centre) {
        // One name serves both as the object's name and as the name passed to the button, which is
        // what tests refer to when they click.
        Engine::RectTransform* rect = MakeRect(parent, name, centre, {120, 120});
        rect->GetGameObject()->AddComponent<Engine::Image>();
        auto* button = rect->GetGameObject()->template AddComponent<TButton>();
        button->SetParts(name, rect->GetGameObject()->AddComponent<Engine::Button>());
        return button;
    }

    void BuildScreen() {
        Engine::GameObject* hud = Child(_canvasRect, "Hud");
        auto* hudRect = hud->GetComponent<Engine::RectTransform>();
        // With the anchors in opposite corners the size delta is added to the parent's size, so
        // the 100 by 100 set by Child has to be cleared for the HUD to match the canvas.
        hudRect->SetAnchors({0, 0}, {1, 1});
        hudRect->SetSizeDelta({0, 0});
        _screen = hud->AddComponent<GameplayScreen>();
        Engine::GameObject* poolsRoot = Child(hudRect, "CounterPools");
        GameplayScreen::Parts parts;
        parts.CountersPool = MakePool<Pools::SceneObjectPoolBehaviour>(poolsRoot, "Regular", MakeCounterTemplate("Counter", false));
        parts.HardCountersPool = MakePool<Pools::SceneObjectPoolBehaviour>(poolsRoot, "Hard", MakeCounterTemplate("HardCounter", true));
        // The same two pools are listed in both structures, so a test looking at _parts sees the
        // pools the counters use.
        parts.Counters.ConsumableCountersPool = parts.CountersPool;
        parts.Counters.ConsumableCountersHardPool = parts.HardCountersPool;
        parts.Counters.HardConsumableCountersParent = Child(hudRect, "HardCounters")->GetTransform();
        Engine::GameObject* shortRoot = Child(hudRect, "ShortList");
        Engine::GameObject* shortParent = Child(shortRoot->GetTransform(), "Counters");
        // The short list's counter parent starts inactive, whereas the full list's objects are
        // left active.
        shortParent->SetActive(false);
        _shortButton = MakeButton<Ui::BaseButton>(shortRoot->GetTransform(), "Expand", {0, -300})->GetButton();
        parts.Counters.ShortCountersInfo = {shortRoot, shortParent->GetTransform(), _shortButton};
        Engine::GameObject* allRoot = Child(hudRect, "FullList");
        allRoot->AddComponent<Engine::ScrollRect>();
        Engine::GameObject* allParent = Child(allRoot->GetTransform(), "Content");
        _allButton = MakeButton<Ui::BaseButton>(allRoot->GetTransform(), "Collapse", {0, -400})->GetButton();
        parts.Counters.AllCountersInfo = {allRoot, allParent->GetTransform(), _allButton};
        parts.Counters.AllCountersScrollRect = allRoot->GetComponent<Engine::ScrollRect>();
        // The scroll rect needs its content set explicitly; it is the same object the full list
        // uses as the parent for its counters.
        parts.Counters.AllCountersScrollRect->SetContent(allParent->GetComponent<Engine::RectTransform>());
        parts.CraftStatus = MakeButton<CraftStatusButton>(hudRect, "CraftStatus", {400, 0});
        parts.Minimap = MakeButton<MinimapButton>(hudRect, "Minimap", {400, 200});
        parts.AdOffer = MakeButton<AdOfferButton>(hudRect, "AdOffer", {400, 400});
        // Kept in a field as well, so that tests can look at the timer without searching the
        // button's children.
        _adOfferTimer = Child(parts.AdOffer->GetTransform(), "Timer")->AddComponent<Ui::TimeProgressPanel>();
        parts.AdOffer->SetTimeProgressPanel(_adOfferTimer);
        parts.NoAds = MakeButton<Ui::BaseButton>(hudRect, "NoAds", {-400, 0});
        parts.InAppOffer = MakeButton<InAppButton>(hudRect, "InAppOffer", {-400, 200});
        parts.Pause = MakeButton<PauseButton>(hudRect, "Pause", {400, 600});
        parts.Shop = MakeButton<ShopButton>(hudRect, "Shop", {-400, 600});
        auto* inventory = MakeButton<Inventory::PlayerInventoryButton>(hudRect, "Inventory", {-400, -600});
        Engine::GameObject* dot = Child(inventory->GetTransform(), "Dot");
        inventory->SetNotificationIcon(dot->AddComponent<Engine::Image>());
        // Starts hidden, so a dot found active later was switched on after the screen was built.
        dot->SetActive(false);
        parts.Inventory = inventory;
        // Handed over once the parts are filled in. The copy kept below holds the same pointers,
        // so tests inspect the live objects.
        _screen->SetParts(parts);
        _parts = parts;
    }

    /// Makes the toasts (and runs them) and the presenter, as level start-up does, without
    /// running the presenter: seams are set between this and RunHud.
    void MakeHud() {
        _toastsParent = _scene->CreateGameObject("Toasts")->GetTransform();
        _toasts = std::make_unique<Toasts::ToastsService>(*_pools, _toastsParent, _consumables, nullptr, *_screen,
                                                          _expeditions, _toastsCamera);
        // The service has to exist before MakePresenter, which passes its plain pointer on; in the
        // other order the presenter would get null.
        _toasts->Run();
        MakePresenter();
    }

    /// Runs the presenter, making the HUD first when MakeHud was not called.
    void RunHud() {
        // A presenter already made by MakeHud is kept, together with whatever the test has set on
        // it.
        if (!_presenter)
            MakeHud();
        _presenter->Run();
    }

    /// Makes the presenter over the fakes (without live-ops when `_withLiveops` is false), not run.
    void MakePresenter() {
        // Works on a copy: the four seams set below override whatever a test put in those fields
        // of _services, while its other fields pass through. Fields assigned in _services
        // afterwards do not reach this presenter.
        HudServices services = _services;
        services.World = &_world;
        services.MinimapIndicators = &_minimap;
        services.Interstitials = &_interstitials;
        // The flag is read here, so a test without live-ops must clear it before the HUD is made.
        services.Liveops = _withLiveops ? &_liveops : nullptr;
        _presenter = std::make_unique<GameplayScreenPresenter>(*_screen, _consumables, _expeditions, _toasts.get(),
                                                               *_factory, services);
    }

    /// The shown counter text of `id`.
    std::string CounterText(const Core::Guid& id) const {
        // The id must have a regular counter; the lookup gives null otherwise, for instance on an
        // expedition level, and the result is used unchecked.
        ConsumableCounterView* view = _screen->GetConsumableCounter(id);
        return view->GetGameObject()->GetComponentInChildren<Engine::Text>(true)->GetText();
    }

    // The fakes are declared before the toast service and the presenter. Members are destroyed in
    // reverse order, so the fakes outlive both objects that refer to them.
    FakeConsumables _consumables;
    FakeExpeditions _expeditions;
    FakeWorld _world;
    FakeMinimapIndicators _minimap;
    FakeInterstitials _interstitials;
    FakeLiveops _liveops;
    bool _withLiveops = true;
    /// The progress features a test hands the HUD (quests, shop, weapons, boosters).
    HudServices _services;
    // The raw pointers from here on refer to objects in the scene, which the fixture does not own.
    // Most are filled by SetUp, and _toastsParent by MakeHud.
    Ui::TimeProgressPanel* _adOfferTimer = nullptr;
    GameplayScreen* _screen = nullptr;
    GameplayScreen::Parts _parts;
    Engine::Button* _shortButton = nullptr;
    Engine::Button* _allButton = nullptr;
    Pools::ConsumableToastsPool* _iconToasts = nullptr;
    Pools::ConsumableFlyToastsPool* _flyToasts = nullptr;
    Pools::TextToastsPool* _textToasts = nullptr;
    Engine::Transform* _toastsParent = nullptr;
    // Declared ahead of the presenter, so it also outlives it if the members are destroyed without
    // TearDown having run.
    std::unique_ptr<Toasts::ToastsService> _toasts;
    /// The camera the fly toasts' last leg projects through; set before MakeHud (none by default).
    const Engine::ICanvasCamera* _toastsCamera = nullptr;
    // Null until MakeHud or RunHud; RunHud uses that to decide whether the HUD still has to be
    // made.
    std::unique_ptr<GameplayScreenPresenter> _presenter;
};

} // namespace Tarnvale::Gameplay::Hud::HudTesting
