/*
 * Checks a health bar first as a bare view and then behind its presenter. MakeBar builds the same
 * object tree for both: the view tests hang it on the canvas and call SetHealth directly, while
 * the presenter test puts it in a screen template and changes a scripted health source. Each part
 * has a fill slider that jumps to the new value and a process slider that catches up with it in
 * 0.5 s when the change is animated. A step of the loop is 0.1 s here, so five steps complete a
 * catch-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Slider.h"
#include "game/presentation/health/HealthBarPresenter.h"
#include "game/presentation/health/HealthBarScreen.h"
#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/health/IHealthSource.h"
#include "tests/game/presentation/PresentationFixture.h"
#include "tests/support/AllocationCounter.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

/// A bar built by code under `parent`: health and shield parts, each a fill and a process slider,
/// the shield's icon and the amount label.
HealthBarView* MakeBar(Engine::Transform* parent) {
    Engine::GameObject* object = parent->GetGameObject()->CreateChild("Bar");
    object->AddComponent<Engine::RectTransform>()->SetSizeDelta({700, 36});
    // Makes one slider with a child image as its fill rectangle; both bar parts use it for their
    // fill and process sliders.
    auto slider = [](Engine::GameObject* owner, const std::string& name) {
        Engine::GameObject* sliderObject = owner->CreateChild(name);
        sliderObject->AddComponent<Engine::RectTransform>();
        auto* s = sliderObject->AddComponent<Engine::Slider>();
        Engine::GameObject* fill = sliderObject->CreateChild("Bar");
        s->SetFillRect(fill->AddComponent<Engine::RectTransform>());
        fill->AddComponent<Engine::Image>();
        // Sliders start full, so an expected value below 1 can come only from a later draw.
        s->SetValue(1.0f);
        return s;
    };
    HealthBarHealthInfo health;
    health.ProcessSlider = slider(object, "HealthProcess");
    health.FillSlider = slider(object, "HealthFill");
    Engine::GameObject* amount = object->CreateChild("Amount");
    amount->AddComponent<Engine::RectTransform>();
    health.HealthText = amount->AddComponent<Engine::Text>();
    HealthBarShieldInfo shield;
    shield.Root = object->CreateChild("Shield");
    shield.Root->AddComponent<Engine::RectTransform>();
    shield.ProcessSlider = slider(shield.Root, "Process");
    shield.FillSlider = slider(shield.Root, "Fill");
    // The icon hangs under the bar itself and not under the shield's root, so hiding the root does
    // not hide it and the view has to switch both.
    Engine::GameObject* icon = object->CreateChild("ShieldIcon");
    icon->AddComponent<Engine::RectTransform>();
    shield.ShieldImage = icon->AddComponent<Engine::Image>();
    auto* view = object->AddComponent<HealthBarView>();
    // Comes last, when every slider, label and image that the view will refer to exists.
    view->SetParts(health, shield);
    return view;
}

class HealthBarFixture : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The bar is parented to the canvas rectangle held by the base fixture, so the base set-up
        // runs first.
        _bar = MakeBar(_canvasRect);
    }
    float Fill() const { return _bar->HealthInfo().FillSlider->Value(); }
    float Process() const { return _bar->HealthInfo().ProcessSlider->Value(); }
    float ShieldFill() const { return _bar->ShieldInfo().FillSlider->Value(); }
    // True when the root and the separate icon are both active. A check for false is therefore met
    // as soon as one of them is hidden.
    bool ShieldShown() const {
        return _bar->ShieldInfo().Root->ActiveSelf() && _bar->ShieldInfo().ShieldImage->GetGameObject()->ActiveSelf();
    }
    Engine::Text* Amount() const { return _bar->HealthInfo().HealthText; }

    // Belongs to its game object in the scene; the fixture just points to it.
    HealthBarView* _bar = nullptr;
};

struct BarRow {
    // Used as the test's suffix, so it must be unique and made of letters, digits and underscores.
    std::string name;
    float health, shield, maxHealth, maxShield;
    float fill;
    bool shieldShown;
    // Compared only in rows where the shield is shown; elsewhere it is a filler zero.
    float shieldFill;
};

class HealthBarValues : public HealthBarFixture, public ::testing::WithParamInterface<BarRow> {};

TEST_P(HealthBarValues, DrawTheFillsAndTheShieldPart) {
    const BarRow& row = GetParam();
    // The two flags are animation and the amount label. With animation off, both sliders can be
    // checked without stepping the loop.
    _bar->SetHealth(row.health, row.shield, row.maxHealth, row.maxShield, false, false);
    EXPECT_FLOAT_EQ(Fill(), row.fill);
    EXPECT_FLOAT_EQ(Process(), row.fill) << "without animation the process bar is level at once";
    EXPECT_EQ(ShieldShown(), row.shieldShown);
    // A hidden shield keeps whatever fill it had, so its sliders have no expected value then.
    if (row.shieldShown) {
        EXPECT_FLOAT_EQ(ShieldFill(), row.shieldFill);
        EXPECT_FLOAT_EQ(_bar->ShieldInfo().ProcessSlider->Value(), row.shieldFill);
    }
}

// The rows cover the edges of amount / maximum. 150 of 100 clamps to 1 and -20 of 100 to 0, while
// a shield of 10 of 40 gives 0.25. A zero maximum must not divide: health then draws empty, but a
// shield above zero draws full.
INSTANTIATE_TEST_SUITE_P(
    Health, HealthBarValues,
    ::testing::Values(BarRow{"half_health_no_shield", 50, 0, 100, 0, 0.5f, false, 0},
                      BarRow{"zero_max_health_is_empty", 10, 0, 0, 0, 0.0f, false, 0},
                      BarRow{"shield_over_its_max_is_full", 80, 30, 100, 20, 0.8f, true, 1.0f},
                      BarRow{"shield_with_zero_max_is_full", 80, 5, 100, 0, 0.8f, true, 1.0f},
                      BarRow{"health_over_max_is_clamped", 150, 10, 100, 40, 1.0f, true, 0.25f},
                      BarRow{"negative_health_is_empty", -20, 0, 100, 0, 0.0f, false, 0}),
    [](const ::testing::TestParamInfo<BarRow>& info) { return info.param.name; });

TEST_F(HealthBarFixture, AShieldBackAtZeroHidesItsPartAndKeepsItsFill) {
    _bar->SetHealth(80, 10, 100, 20, false, false);
    ASSERT_TRUE(ShieldShown());
    _bar->SetHealth(80, 0, 100, 20, false, false);
    EXPECT_FALSE(ShieldShown());
    // The fill stays at 10 / 20 = 0.5 from the first call; drawing the zero shield would have set
    // it to 0.
    EXPECT_FLOAT_EQ(ShieldFill(), 0.5f);
}

TEST_F(HealthBarFixture, ASecondHitRestartsTheCatchUpWhereTheFirstStandsAndEndsLevelWithTheFill) {
    // A draw without animation sets both sliders to 1, a known start for the catch-up.
    _bar->SetHealth(100, 0, 100, 0, false, false);
    _bar->SetHealth(60, 0, 100, 0, true, false);
    EXPECT_FLOAT_EQ(Process(), 1.0f) << "the process bar trails the fill";
    _loop.Step();  // 0.1 s into the first catch-up
    // Somewhere between the old 1.0 and the new 0.6. The exact value depends on the easing, so it
    // is stored and not computed.
    const float standing = Process();
    ASSERT_LT(standing, 1.0f);
    ASSERT_GT(standing, 0.6f);

    // Arrives 0.1 s into the first catch-up, so the new one must run from the standing value to
    // 0.3 and neither jump nor go back to 1.0.
    _bar->SetHealth(30, 0, 100, 0, true, false);
    EXPECT_FLOAT_EQ(Process(), standing) << "the second starts where the first stands";
    _loop.Step(4);
    EXPECT_GT(Process(), 0.3f) << "0.4 s: still catching up";
    EXPECT_LT(Process(), standing);
    _loop.Step();
    EXPECT_NEAR(Process(), 0.3f, 1e-5f) << "level with the fill 0.5 s after the second hit";
    // Well past the moment when the first catch-up would have ended, so a leftover of it would
    // have pulled the slider towards 0.6.
    _loop.Step(5);
    EXPECT_NEAR(Process(), 0.3f, 1e-5f) << "the first catch-up does not come back";
}

TEST_F(HealthBarFixture, AnimatedHitsAfterTheFirstAllocateNothing) {
    _bar->SetHealth(100, 0, 100, 0, false, false);
    // The first animated hit stays outside the count, because it may set up what later hits reuse.
    _bar->SetHealth(80, 0, 100, 0, true, false);
    _loop.Step(2);
    // Without working counting the zero below would prove nothing.
    ASSERT_TRUE(Tarnvale::Testing::AllocationCounter::IsCounting());
    Tarnvale::Testing::AllocationCounter counter;
    _bar->SetHealth(60, 0, 100, 0, true, false);
    _loop.Step(2);
    // Comes 0.2 s after the hit before it, so restarting a running catch-up is measured as well.
    _bar->SetHealth(40, 0, 100, 0, true, false);
    // Four seconds, far beyond the 0.5 s catch-up, so its ending falls inside the count too.
    _loop.Step(40);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_NEAR(Process(), 0.4f, 1e-5f);
}

TEST_F(HealthBarFixture, ClearStopsTheCatchUpAndAPlainRedrawMakesANewSource) {
    _bar->SetHealth(100, 0, 100, 0, false, false);
    _bar->SetHealth(20, 0, 100, 0, true, false);
    _loop.Step();
    // Called in mid catch-up, with the process slider between 1.0 and 0.2.
    _bar->Clear();
    EXPECT_FALSE(_bar->HasProcessSource());
    const float stopped = Process();
    // Twice the length of a catch-up: had it gone on, the slider would now stand at 0.2.
    _loop.Step(10);
    EXPECT_FLOAT_EQ(Process(), stopped);

    // The view must be usable again after Clear, and a draw without animation is enough to bring
    // the source back.
    _bar->SetHealth(40, 0, 100, 0, false, false);
    EXPECT_TRUE(_bar->HasProcessSource());
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_FLOAT_EQ(Process(), 0.4f);
}

TEST_F(HealthBarFixture, TheAmountIsTheWholeSumInShortFormAndHiddenWhenNotAsked) {
    _bar->SetHealth(1000, 234.9f, 2000, 500, false, true);
    EXPECT_TRUE(Amount()->GetGameObject()->ActiveSelf());
    // Health and shield are added, 1000 + 234.9 = 1234.9, and shown as thousands with two
    // decimals.
    EXPECT_EQ(Amount()->GetText(), "1.23k");
    _bar->SetHealth(1000, 234.9f, 2000, 500, false, false);
    EXPECT_FALSE(Amount()->GetGameObject()->ActiveSelf());
    // Converting a float this large to a 32-bit int is undefined in C++, so the amount has to be
    // limited first. The test asks just for some text, not for a certain one.
    _bar->SetHealth(1e12f, 0, 2000, 0, false, true);
    EXPECT_FALSE(Amount()->GetText().empty()) << "an amount beyond int is held, not undefined";
}

/// A health whose values a test sets.
struct ScriptedHealth final : IHealthSource {
    // The starting values give fills of 80 / 100 = 0.8 and 10 / 20 = 0.5, and an amount of 90.
    Engine::ReactiveProperty<float> health{80.0f};
    Engine::ReactiveProperty<float> shield{10.0f};
    // The maxima are plain fields: changing one notifies nobody and shows at the next redraw at
    // the earliest.
    float maxHealth = 100.0f;
    float maxShield = 20.0f;

    const Engine::IReadOnlyReactiveProperty<float>& HealthProp() const override { return health; }
    const Engine::IReadOnlyReactiveProperty<float>& ShieldProp() const override { return shield; }
    float MaxHealth() const override { return maxHealth; }
    float MaxShield() const override { return maxShield; }
};

class HealthBarPresenterTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The screen template with its bar must be complete before BuildPools, and the presenter
        // comes after that because it takes its screen through the factory.
        auto* screen = MakeViewTemplate<HealthBarScreen>("HealthBar", false);
        screen->SetView(MakeBar(screen->GetTransform()));
        BuildPools();
        _presenter = std::make_unique<HealthBarPresenter>(*_factory, _source);
    }
    // Ends the presenter while the scripted source and the rest of the fixture are still alive.
    void TearDown() override { _presenter.reset(); }
    // Valid only once RunAsync has given the presenter a screen.
    HealthBarView* View() { return _presenter->Screen()->View(); }

    ScriptedHealth _source;
    Engine::CancellationTokenSource _cts;
    std::unique_ptr<HealthBarPresenter> _presenter;
};

TEST_F(HealthBarPresenterTest, ShowsTheAmountFromTheFirstFrameAndRedrawsEveryChangeAnimated) {
    // The task is not awaited: the screen and its first values must be there before any frame is
    // stepped.
    _presenter->RunAsync(ScreenOpenType::Auto, _cts.Token()).Forget();
    ASSERT_NE(_presenter->Screen(), nullptr);
    // Kept in a local because the checks after Stop still read the view.
    HealthBarView* view = View();
    EXPECT_FLOAT_EQ(view->HealthInfo().FillSlider->Value(), 0.8f);
    EXPECT_FLOAT_EQ(view->ShieldInfo().FillSlider->Value(), 0.5f);
    EXPECT_TRUE(view->HealthInfo().HealthText->GetGameObject()->ActiveSelf()) << "the replayed values bring the amount";
    EXPECT_EQ(view->HealthInfo().HealthText->GetText(), "90");

    _source.health.SetValue(50.0f);
    EXPECT_FLOAT_EQ(view->HealthInfo().FillSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(view->HealthInfo().ProcessSlider->Value(), 0.8f) << "a health change is animated";
    EXPECT_EQ(view->HealthInfo().HealthText->GetText(), "60");
    // Five frames of 0.1 s, the full length of the catch-up from 0.8 to 0.5.
    _loop.Step(5);
    EXPECT_NEAR(view->HealthInfo().ProcessSlider->Value(), 0.5f, 1e-5f);

    _source.shield.SetValue(0.0f);
    EXPECT_FALSE(view->ShieldInfo().Root->ActiveSelf());
    // The amount drops from 60 to 50, so a shield change redraws the sum and not just its own
    // part.
    EXPECT_EQ(view->HealthInfo().HealthText->GetText(), "50");

    _presenter->Stop();
    // Both values change after Stop. A live health subscription would draw a fill of 0.2, and a
    // live shield one would show the shield again.
    _source.health.SetValue(20.0f);
    _source.shield.SetValue(15.0f);
    EXPECT_FLOAT_EQ(view->HealthInfo().FillSlider->Value(), 0.5f) << "stopped: neither subscription draws";
    EXPECT_FALSE(view->ShieldInfo().Root->ActiveSelf());
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
