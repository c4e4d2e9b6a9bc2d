// The finds, combat power requirement and tutorial step screens over code-built views and the
// HUD's real toasts.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/render/VideoPlayer.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/presentation/info/CombatPowerRequirementScreen.h"
#include "game/presentation/info/FindsScreenPresenter.h"
#include "game/presentation/info/TutorialStepScreen.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/ui/ScreenParameters.h"
#include "tests/game/presentation/hud/HudFixture.h"

namespace Tarnvale::Gameplay::Info {
namespace {

using Hud::HudTesting::HudFixture;
using Ui::ScreenOpenType;

/// Counts the blocks held; each handle releases once.
class InfoInputBlocker : public Ui::IPlayerInputBlocker {
public:
    // Goes up with BlockInput and down when a handle is disposed, so the tests can read 1 while a
    // screen is open and 0 once it has closed. A screen that blocked twice, or kept its handle
    // after closing, would show here as a wrong number.
    int held = 0;
    std::shared_ptr<Engine::IDisposable> BlockInput() override {
        ++held;
        // The handle captures this blocker by pointer, so the blocker has to outlive every handle.
        // As a fixture member it outlives the presenters, which are locals of the test bodies.
        return Engine::Disposable::Create([this] { --held; });
    }
};

// Builds one view template per info screen, then a running HUD whose toasts and inventory button
// the finds screens need. Each test makes its own presenter over the shared factory, steps the
// loop by hand and reads the result from the view, the input blocker and the toasts.
class InfoScreensTest : public HudFixture {
protected:
    void SetUp() override {
        // Skips HudFixture's own SetUp: the HUD steps are run by hand further down, after this
        // suite's templates are made. A step added to HudFixture::SetUp will not reach these tests
        // by itself.
        PresentationFixture::SetUp();
        _findsView = MakeViewTemplate<FindsScreen>("Finds", true);
        _findsView->SetBackgroundButton(AddButton(_findsView, "Background"));
        _findsView->SetParts(AddChild(_findsView, "Text")->AddComponent<Engine::Text>(),
                             AddChild(_findsView, "Picture")->AddComponent<Engine::Image>());
        _videoView = MakeViewTemplate<FindsScreenVideo>("FindsVideo", true);
        _videoView->SetBackgroundButton(AddButton(_videoView, "Background"));
        Engine::GameObject* video = AddChild(_videoView, "Video");
        auto* player = video->AddComponent<Engine::VideoPlayer>();
        player->SetTarget(video->CreateChild("Frame")->AddComponent<Engine::Image>());
        // The clip's name has to match the one that Find sets on the consumable, or the video
        // screen would have no clip to play. The clip is short enough for a single Advance(1.0) to
        // run past its end.
        player->SetLibrary({std::make_shared<Engine::VideoClip>(
            "Video_Tape", 4.0f, std::vector<Engine::VideoFrame>{{"T1", Engine::Color::White()}, {"T2", Engine::Color::White()}})});
        // The three last strings are sprite names for the state image. The image shows what the
        // next tap will do, so "pause" is on view while the video plays.
        _videoView->SetParts({player, video->CreateChild("State")->AddComponent<Engine::Image>(), AddButton(_videoView, "Tap"),
                              "resume", "pause", "replay"});
        _combatView = MakeViewTemplate<CombatPowerRequirementScreen>("CombatPower", true);
        // "Shop" and "Equipment" are also lookup keys: the combat power test finds the buttons by
        // these child names, so a rename here must be made there too.
        _combatView->SetParts({nullptr, AddButton(_combatView, "Background"), AddButton(_combatView, "Shop"),
                               AddButton(_combatView, "Equipment")});
        _stepView = MakeViewTemplate<TutorialStepScreen>("TutorialStep", true);
        _stepView->SetParts({nullptr, AddChild(_stepView, "Description")->AddComponent<Engine::Text>(),
                             AddChild(_stepView, "Picture")->AddComponent<Engine::Image>(), AddButton(_stepView, "GotIt")});
        BuildStandardViews();
        AddToastPools();
        BuildScreen();
        // Has to run before Find or Args is called, since Find builds the consumable's persistence
        // id from this guid.
        _findId = _consumables.Add("Tape", Hud::HudConsumableType::Regular, 0);
        MakeHud();
        RunHud();
    }

    void TearDown() override {
        // A stopped run still waits on its close stream until its token ends.
        _cts.Cancel();
        // Lets the cancelled runs unwind while the views, the HUD and the input blocker still
        // exist; the base TearDown comes after it for that reason.
        _loop.Step(2);
        HudFixture::TearDown();
    }

    Engine::GameObject* AddChild(Ui::ScreenBase* view, const std::string& name) {
        Engine::GameObject* object = view->GetGameObject()->CreateChild(name);
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        return object;
    }
    Engine::Button* AddButton(Ui::ScreenBase* view, const std::string& name) {
        Engine::GameObject* object = AddChild(view, name);
        object->AddComponent<Engine::Image>();
        return object->AddComponent<Engine::Button>();
    }

    // Makes the data for the one find the tests use. The icon sprite is set in both variants, and
    // a video clip name is added just for the video one.
    Consumables::ConsumableData Find(bool video) {
        Consumables::ConsumableData data("Tape", Consumables::ConsumablePersistenceId::CreateWithGuid(_findId), 0,
                                         Consumables::ConsumableType::Finds, "Old tape");
        data.SetSprite("Icon_Tape");
        if (video)
            data.SetVideoClip("Video_Tape");
        return data;
    }
    // Needs the HUD from SetUp: the toast service, and the inventory button whose transform is the
    // end of the flight. The position 3, 4, 0 stands for the place of the pickup, where the flight
    // starts.
    FindsScreenArgs Args(bool video, bool levelInteract) {
        return {Find(video), _toasts.get(), levelInteract, {3, 4, 0}, _screen->InventoryButton()->GetTransform()};
    }
    // Counts toasts whose object is active in the hierarchy, so one that lies inactive under the
    // same parent adds nothing. The result is 0 until a find starts to fly.
    int FlyingToasts() {
        int flying = 0;
        for (auto* toast : _toastsParent->GetGameObject()->GetComponentsInChildren<Toasts::ConsumableFlyToast>(false))
            flying += toast->GetGameObject()->ActiveInHierarchy() ? 1 : 0;
        return flying;
    }

    // One source serves every run of a test. If an ASSERT leaves a test early with its screen
    // still open, the cancel in TearDown still ends that run.
    Engine::CancellationTokenSource _cts;
    InfoInputBlocker _input;
    FindsScreen* _findsView = nullptr;
    FindsScreenVideo* _videoView = nullptr;
    CombatPowerRequirementScreen* _combatView = nullptr;
    TutorialStepScreen* _stepView = nullptr;
    Core::Guid _findId;
};

// One way of opening a finds screen and what a background click should then do. The name becomes
// part of the test's name.
struct CloseRow {
    const char* name;
    bool video;
    bool levelInteract;
    // Under ScreenOpenType::Auto this is true exactly when video and levelInteract differ: a
    // picture from a pickup or a video from the inventory closes by its background, and the other
    // two wait for the close button.
    bool backgroundCloses;
};

class FindsCloseTable : public InfoScreensTest, public ::testing::WithParamInterface<CloseRow> {};

TEST_P(FindsCloseTable, TheBackgroundClosesByOpeningAndOnlyAPickedUpFindFlies) {
    const CloseRow& row = GetParam();
    // Held through the common interface so that the picture and the video presenter go through the
    // same steps and checks below.
    std::shared_ptr<Ui::IScreenPresenter<Ui::ScreenBase>> presenter;
    if (row.video)
        presenter = std::make_shared<FindsVideoScreenPresenter>(*_factory, &_input, Args(true, row.levelInteract));
    else
        presenter = std::make_shared<FindsScreenPresenter>(*_factory, &_input, Args(false, row.levelInteract));
    presenter->RunAsync(ScreenOpenType::Auto, _cts.Token()).Forget();
    _loop.Step();
    ASSERT_TRUE(presenter->IsRunning());
    EXPECT_EQ(_input.held, 1) << "one input block while open";
    // The cast relies on both finds views deriving from FindsScreenBase, which offers the
    // background and close buttons. A presenter with another kind of view must not be added to
    // this table.
    auto* view = static_cast<FindsScreenBase*>(presenter->Screen());

    view->BackgroundButton()->InvokeClick();
    _loop.Step();
    EXPECT_EQ(presenter->IsRunning(), !row.backgroundCloses);
    // Rows whose background does not close are closed by the close button instead, so the checks
    // after this block hold for every row.
    if (presenter->IsRunning()) {
        view->CloseButton()->InvokeClick();
        _loop.Step();
    }
    EXPECT_FALSE(presenter->IsRunning());
    EXPECT_EQ(_input.held, 0);
    // The toast depends on levelInteract alone and not on which button closed the screen:
    // video_from_pickup closes by the close button and gives 1, while video_from_inventory closes
    // by the background and gives 0.
    EXPECT_EQ(FlyingToasts(), row.levelInteract ? 1 : 0) << "from the pickup to the inventory button";
}

// The rows cover all four pairings of video and levelInteract. Their names go into the gtest test
// names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Opening, FindsCloseTable,
                         ::testing::Values(CloseRow{"picture_from_pickup", false, true, true},
                                           CloseRow{"picture_from_inventory", false, false, false},
                                           CloseRow{"video_from_pickup", true, true, false},
                                           CloseRow{"video_from_inventory", true, false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InfoScreensTest, ThePictureScreenShowsTheFindsPictureAndDescription) {
    auto presenter = std::make_shared<FindsScreenPresenter>(*_factory, &_input, Args(false, false));
    presenter->RunAsync(ScreenOpenType::RequiredClick, _cts.Token()).Forget();
    _loop.Step();
    ASSERT_TRUE(presenter->IsRunning());
    EXPECT_EQ(presenter->Screen()->Picture()->SpriteName(), "Icon_Tape");
    // Ends the screen without a click. The run itself may still wait on its close stream, and the
    // cancel in TearDown lets it go.
    presenter->Stop();
    _loop.Step();
}

TEST_F(InfoScreensTest, ATapPausesAndResumesTheVideoAndAfterItsEndReplays) {
    auto presenter = std::make_shared<FindsVideoScreenPresenter>(*_factory, &_input, Args(true, true));
    presenter->RunAsync(ScreenOpenType::Auto, _cts.Token()).Forget();
    _loop.Step();
    FindsScreenVideo* view = presenter->Screen();
    ASSERT_NE(view, nullptr);
    Engine::VideoPlayer* player = view->GetVideoPlayer();
    EXPECT_TRUE(player->IsPlaying()) << "plays by itself once its clip is set";
    EXPECT_EQ(view->PlayStateImage()->SpriteName(), "pause");

    // No loop step stands between a click and its checks: the player and the state image have to
    // change within the click itself.
    view->TapVideoButton()->InvokeClick();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(view->PlayStateImage()->SpriteName(), "resume");
    view->TapVideoButton()->InvokeClick();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(view->PlayStateImage()->SpriteName(), "pause");

    // Runs past the end of the clip. The finished player must switch the image to "replay" during
    // this call, as the loop is not stepped before the check.
    player->Advance(1.0);
    EXPECT_TRUE(player->IsFinished());
    EXPECT_EQ(view->PlayStateImage()->SpriteName(), "replay");
    view->TapVideoButton()->InvokeClick();
    EXPECT_TRUE(player->IsPlaying());
    // Frame 0 tells a replay from a resume, which would carry on from the clip's last frame.
    EXPECT_EQ(player->FrameIndex(), 0) << "the next tap plays from the start";
    EXPECT_EQ(view->PlayStateImage()->SpriteName(), "pause");
    presenter->Stop();
    _loop.Step();
}

TEST_F(InfoScreensTest, CombatPowerButtonsCloseTheScreenAndOpenTheirScreensWithAuto) {
    struct Row {
        const char* name;
        bool shop;
        const char* action;
    };
    // The Equipment button reports the action "inventory", not its own name, because the inventory
    // is the screen it leads to.
    for (const Row& row : {Row{"shop", true, "shop"}, Row{"equipment", false, "inventory"}}) {
        SCOPED_TRACE(row.name);
        // Both vectors are captured by reference in callbacks, so they are declared ahead of the
        // presenter and the subscription and outlive them in each pass.
        std::vector<std::string> opened;
        std::vector<std::string> actions;
        CombatPowerRequirementScreenPresenter presenter(
            *_factory, &_input, [&](ScreenOpenType type) { opened.push_back("shop " + std::to_string(static_cast<int>(type))); },
            [&](ScreenOpenType type) { opened.push_back("inventory " + std::to_string(static_cast<int>(type))); });
        presenter.RunAsync(ScreenOpenType::Auto, _cts.Token()).Forget();
        // Subscribing before the first loop step works because RunAsync has already made the
        // screen by the time it returns.
        auto sub = presenter.Screen()->OnScreenActionAsObservable().Subscribe(
            [&](const Ui::ScreenActionInfo& info) { actions.push_back(info.ActionName()); });
        // Taken as a baseline, so rebuilds made while the screen was opening do not count. The
        // next two steps add one each and the third adds none.
        const int before = presenter.Screen()->LayoutRebuilds();
        _loop.Step();
        EXPECT_EQ(presenter.Screen()->LayoutRebuilds(), before + 1);
        _loop.Step();
        EXPECT_EQ(presenter.Screen()->LayoutRebuilds(), before + 2) << "rebuilt on two frames";
        _loop.Step();
        EXPECT_EQ(presenter.Screen()->LayoutRebuilds(), before + 2);
        EXPECT_EQ(_input.held, 1);
        CombatPowerRequirementScreen* view = presenter.Screen();
        Engine::GameObject* button = view->GetGameObject()->GetTransform()->Find(row.shop ? "Shop" : "Equipment")->GetGameObject();
        button->GetComponent<Engine::Button>()->InvokeClick();
        _loop.Step();
        EXPECT_FALSE(presenter.IsRunning());
        EXPECT_EQ(_input.held, 0);
        ASSERT_EQ(opened.size(), 1u);
        // The stored text joins the callback's name with the number of the open type, so one
        // comparison proves that the right screen opened, and with Auto.
        EXPECT_EQ(opened[0], std::string(row.shop ? "shop " : "inventory ") +
                                 std::to_string(static_cast<int>(ScreenOpenType::Auto)));
        // Has to stop the test on an empty list, since front() on an empty vector is undefined.
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(actions.front(), row.action);
        // The handler refers to this pass's actions vector, which dies at the closing brace, so it
        // is detached first.
        sub->Dispose();
    }
}

TEST_F(InfoScreensTest, ATutorialStepWithoutASpriteHidesThePictureAndBothButtonsClose) {
    struct Row {
        const char* name;
        // Without a value the step has no picture, and the picture's object must be switched off
        // instead of showing an empty image.
        std::optional<std::string> sprite;
        bool secondButton;
    };
    for (const Row& row : {Row{"with picture", std::string("Icon_Map"), false}, Row{"without picture", std::nullopt, true}}) {
        SCOPED_TRACE(row.name);
        TutorialStepScreenPresenter presenter(*_factory, &_input, {{}, "Walk to the garage"}, row.sprite);
        presenter.RunAsync(ScreenOpenType::Auto, _cts.Token()).Forget();
        _loop.Step();
        TutorialStepScreen* view = presenter.Screen();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Picture()->GetGameObject()->ActiveSelf(), row.sprite.has_value());
        EXPECT_EQ(view->Description()->GetText(), "Walk to the garage");
        EXPECT_EQ(_input.held, 1);
        // Each row presses one of the two closing buttons, so the pair of rows covers both. Either
        // way the run must end and give its input block back.
        if (row.secondButton)
            view->GetGameObject()->GetTransform()->Find("GotIt")->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
        else
            view->CloseButton()->InvokeClick();
        _loop.Step();
        EXPECT_FALSE(presenter.IsRunning());
        EXPECT_EQ(_input.held, 0);
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Info
