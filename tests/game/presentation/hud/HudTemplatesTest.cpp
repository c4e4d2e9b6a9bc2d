/*
 * Loads the HUD and toast templates from the source tree through a real ContentDatabase and checks
 * that they carry the parts the code asks for. The fixture registers the component and asset
 * types, copies the templates and the data they refer to into a temporary directory, and then
 * builds the database over it. One test runs a GameplayScreenPresenter on the authored screen with
 * the fakes of HudFixture, to check sizes, positions and which widgets start hidden. The others
 * look at templates or at a bare instance without a presenter.
 */
#include "game/presentation/FeedbackRegistration.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimRegistration.h"
#include "engine/content/AssetTypeRegistry.h"
#include "game/core/pools/PoolsRegistration.h"
#include "engine/content/ContentDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "game/localization/TimeData.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/status/CraftStatusPanel.h"
#include "game/presentation/widgets/BaseButton.h"
#include "game/presentation/status/CraftStatusScreen.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "tests/game/presentation/hud/HudFixture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Hud::HudTesting {
namespace {

namespace fs = std::filesystem;

/// The shipped HUD and toast templates, read through the content database and run.
class HudTemplatesTest : public HudFixture {
protected:
    // The database sees just the types registered and the files copied here. A template that
    // starts to use another component type or asset needs it added to this setup, before the
    // database is built at the end.
    HudTemplatesTest() {
        Engine::RegisterUiTypes(_components);
        Ui::RegisterPresentationTypes(_components);
        RegisterHudTypes(_components);
        RegisterFeedbackTypes(_components, _assets);
        Pools::RegisterPoolTypes(_components);
        // The registrations above may already have brought in the animation types, so they are
        // added only when Animator is not yet known.
        if (!_components.Find("Animator"))
            Engine::RegisterAnimTypes(_components, _assets);
        fs::create_directories(_dir.Path() / "templates");
        // The buttons' click sounds name their sound ids.
        fs::create_directories(_dir.Path() / "data");
        // The copy makes the sounds directory itself but needs its parent, which is why data is
        // created first. Without a recursive option it takes the files directly in ids and no
        // deeper ones.
        fs::copy(Testing::SourceDir() / "content" / "data" / "sounds" / "ids", _dir.Path() / "data" / "sounds");
        // The templates land flat in one directory under their file names. copy_file throws on
        // anything but a regular file, so a subdirectory in the source would fail each test of
        // this fixture.
        for (const auto& entry : fs::directory_iterator(Testing::SourceDir() / "content" / "templates" / "hud"))
            fs::copy_file(entry.path(), _dir.Path() / "templates" / entry.path().filename());
        // The time panels localize their suffixes from the shipped TimeData.
        _assets.Register<Localization::TimeData>(Localization::TimeData::kAssetTypeName);
        fs::create_directories(_dir.Path() / "data");
        fs::copy_file(Testing::SourceDir() / "content" / "data" / "localization" / "TimeData.asset.json",
                      _dir.Path() / "data" / "TimeData.asset.json");
        // The tutorial hand's state machine.
        for (const char* animator : {"HandAnimator", "WeaponStatusAnimator"})
            fs::copy_file(Testing::SourceDir() / "content" / "data" / "hud" / (std::string(animator) + ".asset.json"),
                          _dir.Path() / "data" / (std::string(animator) + ".asset.json"));
        _content = std::make_unique<Engine::ContentDatabase>(_dir.Path(), _components, _assets, _scenes);
    }

    // Members are destroyed in reverse order, so the database, declared last, goes before the
    // registries and the directory it was built over. Keep it last.
    Testing::TempDir _dir;
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    std::unique_ptr<Engine::ContentDatabase> _content;
};

TEST_F(HudTemplatesTest, EveryHudAndToastTemplateLoads) {
    for (const char* name : {"GameplayScreen", "ConsumableCounter", "ConsumableCounterHard", "ConsumableToast", "TextToast",
                             "DamageToast", "ConsumableFlyToast"})
        EXPECT_NO_THROW(_content->LoadTemplate(name)) << name;
    // A clean load does not prove that the root carries the component the code looks up, so two of
    // the templates are asked for theirs.
    EXPECT_NE(_content->LoadTemplate("ConsumableCounterHard")->GetComponent<ConsumableCounterHardView>(), nullptr);
    EXPECT_NE(_content->LoadTemplate("ConsumableFlyToast")->GetComponent<Toasts::ConsumableFlyToast>(), nullptr);
}

TEST_F(HudTemplatesTest, TheAuthoredHudRunsWithFingerSizedButtonsAndCountersTopLeft) {
    Engine::GameObject* hudTemplate = _content->LoadTemplate("GameplayScreen");
    Engine::GameObject* hud = Engine::GameObject::Instantiate(*hudTemplate, *_scene);
    // The instance goes under the canvas before anything is measured, as its rects and world
    // corners depend on the parent.
    hud->GetTransform()->SetParent(_canvasRect, false);
    auto* screen = hud->GetComponent<GameplayScreen>();
    ASSERT_NE(screen, nullptr);
    Engine::GameObject* poolsRoot = Child(_canvasRect, "AuthoredPools");
    // The pools are built from the authored counter templates and set before the presenter runs,
    // so the counters checked below are the shipped ones.
    screen->SetCounterPools(
        MakePool<Pools::SceneObjectPoolBehaviour>(poolsRoot, "Regular", _content->LoadTemplate("ConsumableCounter")),
        MakePool<Pools::SceneObjectPoolBehaviour>(poolsRoot, "Hard", _content->LoadTemplate("ConsumableCounterHard")));
    const Core::Guid crystals = _consumables.Add("Crystals", HudConsumableType::Hard, 12);
    const Core::Guid wood = _consumables.Add("Wood", HudConsumableType::Regular, 7);
    _toastsParent = _scene->CreateGameObject("Toasts")->GetTransform();
    _toasts = std::make_unique<Toasts::ToastsService>(*_pools, _toastsParent, _consumables, nullptr, *screen, _expeditions);
    // The presenter is built by hand because it has to drive the authored screen and not the one
    // the fixture puts together. The four fakes go in as its services.
    _presenter = std::make_unique<GameplayScreenPresenter>(*screen, _consumables, _expeditions, _toasts.get(), *_factory,
                                                           HudServices{&_world, &_minimap, &_interstitials, &_liveops});
    _presenter->Run();
    _loop.Step();

    // A braced list in a range-for needs one element type, hence the casts. InventoryButton
    // already returns a BaseButton pointer.
    for (Ui::BaseButton* button : {static_cast<Ui::BaseButton*>(screen->GetPauseButton()),
                                   static_cast<Ui::BaseButton*>(screen->ShopButton()),
                                   static_cast<Ui::BaseButton*>(screen->QuestsButton()), screen->InventoryButton(),
                                   static_cast<Ui::BaseButton*>(screen->GetMinimapButton())}) {
        ASSERT_NE(button, nullptr);
        // The size is that of the button's own rect and not of its picture. Both sides must reach
        // 96, so a button of 200 by 80 would fail.
        const Engine::Rect rect = static_cast<Engine::RectTransform*>(button->GetTransform())->GetRect();
        EXPECT_GE(rect.width, 96.0f) << button->Name();
        EXPECT_GE(rect.height, 96.0f) << button->Name();
    }
    EXPECT_NE(screen->HiderScreen(), nullptr);
    EXPECT_NE(screen->CanvasGroup(), nullptr);
    EXPECT_FALSE(screen->GetCraftStatusButton()->GetGameObject()->ActiveSelf()) << "hidden until a craft works";
    ASSERT_NE(screen->AdOfferButton(), nullptr);
    EXPECT_NE(screen->AdOfferButton()->TimeProgressPanel(), nullptr) << "the ad offer has its timer panel";
    EXPECT_NE(screen->NoAdsButton(), nullptr);
    ASSERT_NE(screen->InAppOfferButton(), nullptr);
    // Exactly one attach is expected, with the button of the authored screen.
    EXPECT_EQ(_liveops.attached, std::vector<InAppButton*>{screen->InAppOfferButton()});

    ConsumableCounterView* counter = screen->GetConsumableCounter(wood);
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->IsVisible());
    EXPECT_EQ(counter->GetGameObject()->GetComponentInChildren<Engine::Text>(true)->GetText().empty(), false);
    // Corner 1 is taken as the top left one. World y grows upward, so being near the top means a
    // large y and being near the left a small x.
    const glm::vec3 corner = counter->GetRectTransform()->GetWorldCorners()[1];
    EXPECT_LT(corner.x, 400.0f) << "counters sit at the top left";
    EXPECT_GT(corner.y, 1500.0f);

    // The progress widgets are authored; without their services the HUD keeps them hidden.
    for (Engine::Component* widget :
         {static_cast<Engine::Component*>(screen->SpeedUpBoosterPanel()), static_cast<Engine::Component*>(screen->WeaponBoosterButton()),
          static_cast<Engine::Component*>(screen->WeaponBoosterPanel()), static_cast<Engine::Component*>(screen->OneTimeWeaponPanel()),
          static_cast<Engine::Component*>(screen->QuestsButton()), static_cast<Engine::Component*>(screen->ShopButton())}) {
        ASSERT_NE(widget, nullptr);
        // The quests and shop buttons were measured above and are hidden here: the size check does
        // not depend on a button being shown.
        EXPECT_FALSE(widget->GetGameObject()->ActiveSelf()) << widget->GetGameObject()->Path();
    }
    ASSERT_NE(screen->WeaponUpgradeStatusPanel(), nullptr);
    EXPECT_NE(screen->WeaponUpgradeStatusPanel()->GetAnimator(), nullptr) << "its ProcessState drives the panel";
    EXPECT_FALSE(screen->WeaponUpgradeStatusPanel()->GetGameObject()->ActiveSelf()) << "hidden without a weapon";
    // The booster button is hidden at this point, but both of its inner buttons must be there for
    // when it is shown.
    ASSERT_NE(screen->WeaponBoosterButton()->FreeButton(), nullptr);
    ASSERT_NE(screen->WeaponBoosterButton()->RvButton(), nullptr);
    // This button has a template of its own, so it is loaded by name and not looked up on the
    // screen.
    Engine::GameObject* expeditionsButton = _content->LoadTemplate("ExpeditionsButton");
    ASSERT_NE(expeditionsButton, nullptr);
    EXPECT_NE(expeditionsButton->GetComponent<ExpeditionsButton>(), nullptr);

    auto shop = std::make_shared<Ui::UiTesting::RecordingPresenter<Ui::UiTesting::TestScreen>>(*_factory);
    // The shop presenter is set after the run, so the counter's click has to look it up at click
    // time. The counter exists because Crystals was added as a hard consumable before the run.
    _presenter->SetPresenter(HudScreenKind::Shop, shop);
    _driver.Click("ConsumableCounterHard");
    EXPECT_TRUE(shop->IsRunning()) << "the crystal counter opens the shop";
    (void)crystals;
}

TEST_F(HudTemplatesTest, TheShopButtonsAuthoredEffectShowsWithItsMarkAndCoversNoOtherControl) {
    Engine::GameObject* hud = Engine::GameObject::Instantiate(*_content->LoadTemplate("GameplayScreen"), *_scene);
    hud->GetTransform()->SetParent(_canvasRect, false);
    auto* screen = hud->GetComponent<GameplayScreen>();
    ASSERT_NE(screen, nullptr);
    ShopButton* shop = screen->ShopButton();
    ASSERT_NE(shop, nullptr);
    Engine::GameObject* vfx = shop->VfxObject();
    ASSERT_NE(vfx, nullptr) << "the button names its effect";
    EXPECT_FALSE(vfx->ActiveSelf()) << "hidden until a special item is free";
    // No presenter runs in this test, so the effect is switched by the button's own methods and
    // nothing else changes it in between.
    shop->NotificationActive(true);
    EXPECT_TRUE(vfx->ActiveSelf());

    // The effect and every part of it stay clear of the HUD's other buttons.
    struct Box {
        float left, bottom, right, top;
    };
    // Two opposite corners are enough for the box, bottom left at 0 and top right at 2. This
    // assumes that the rects are not rotated.
    auto boxOf = [](const Engine::Transform* transform) {
        const auto corners = static_cast<const Engine::RectTransform*>(transform)->GetWorldCorners();
        return Box{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    };
    std::vector<Engine::RectTransform*> parts;
    vfx->GetComponentsInChildren(parts, true);
    // With no parts, or with no buttons, the loops below would pass without comparing anything.
    // This guards the first of the two.
    ASSERT_FALSE(parts.empty());
    std::vector<Ui::BaseButton*> buttons;
    hud->GetComponentsInChildren(buttons, true);
    for (Ui::BaseButton* other : buttons) {
        // The effect belongs to the shop button and may lie over it.
        if (other == shop)
            continue;
        const Box b = boxOf(other->GetTransform());
        for (Engine::RectTransform* part : parts) {
            const Box a = boxOf(part);
            // The comparisons are strict, so boxes that merely touch do not overlap: with a.right
            // and b.left both 100, 100 < 100 is false.
            const bool overlaps = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
            EXPECT_FALSE(overlaps) << part->GetGameObject()->Path() << " covers " << other->GetGameObject()->Path();
        }
    }

    // The effect needs both the notification and the effects setting. The notification is still on
    // from above, so switching effects back on shows it again without another NotificationActive
    // call.
    shop->VfxEnabled(false);
    EXPECT_FALSE(vfx->ActiveSelf()) << "effects off: only the mark shows";
    shop->VfxEnabled(true);
    EXPECT_TRUE(vfx->ActiveSelf());
}

// The parts are read straight from the loaded templates, without an instance or a presenter, so
// this covers what is authored and not how it behaves.
TEST_F(HudTemplatesTest, TheCraftStatusScreenAndItsRowCarryTheirParts) {
    Engine::GameObject* screenTemplate = _content->LoadTemplate("CraftStatus");
    ASSERT_NE(screenTemplate, nullptr);
    auto* screen = screenTemplate->GetComponent<Ui::CraftStatusScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), "craft_status");
    EXPECT_NE(screen->CloseButton(), nullptr);
    Engine::GameObject* rowTemplate = _content->LoadTemplate("CraftStatusPanel");
    ASSERT_NE(rowTemplate, nullptr);
    auto* row = rowTemplate->GetComponent<Ui::CraftStatusPanel>();
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->ProgressPanel(), nullptr);
    EXPECT_NE(row->CompleteContainer(), nullptr);
    ASSERT_NE(row->DoneButton(), nullptr);
    // The button must be a direct child of the container, so hiding or showing the container takes
    // the button with it. A deeper nesting would fail this check.
    EXPECT_EQ(row->DoneButton()->GetGameObject()->GetTransform()->Parent()->GetGameObject(), row->CompleteContainer())
        << "the done button shows with the complete container";
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud::HudTesting
