/*
 * Drives the dialog screen through its presenter: taps turn the lines, the avatar follows the
 * speaker, and the player's input is blocked while the dialog is open. SetUp builds a screen from
 * plain objects and pools it, Run starts a presenter over it, and the tests then click buttons and
 * step the loop so that the run can end. HeldInput counts the open blocks and `completed` counts
 * the callback, which runs when taps finish the dialog but not when it is cancelled or replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/hud/ScreenKindSlot.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/progression/dialogs/DialogContainer.h"
#include "game/progression/dialogs/DialogScreen.h"
#include "game/progression/dialogs/DialogScreenPresenter.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::DialogRequests::Testing {
namespace {

// Counts the input blocks currently open, so 1 means one dialog holds the input and 0 means it is
// free.
class HeldInput : public Gameplay::Ui::IPlayerInputBlocker {
public:
    int held = 0;
    std::shared_ptr<Engine::IDisposable> BlockInput() override {
        ++held;
        // Disposing the returned object gives the block back. It refers to this blocker, which
        // must therefore outlive it.
        return Engine::Disposable::Create([this] { --held; });
    }
};

/// A code-built "dialog" screen with two avatars in a screens pool, and a presenter run over it.
class DialogScreenTest : public Gameplay::Ui::UiTesting::PresentationFixture {
protected:
    void SetUp() override {
        static Engine::ComponentTypeRegistry registry;
        // A function-local static is initialised once, so the type is registered a single time
        // although SetUp runs before each test.
        static const bool registered = [] {
            registry.Register<DialogScreen>("DialogScreen");
            return true;
        }();
        (void)registered;
        PresentationFixture::SetUp();
        auto* view = MakeViewTemplate<DialogScreen>("dialog", false);
        Engine::Transform* root = view->GetGameObject()->GetTransform();
        std::vector<DialogAvatar> avatars;
        // The position in this list is the speaker's user id: avatar 0 belongs to user 0 and
        // avatar 1 to user 1. A third speaker would have no avatar.
        for (int i = 0; i < 2; ++i) {
            Engine::RectTransform* container = MakeRect(root, "Avatar_" + std::to_string(i), {0, 0}, {200, 200});
            DialogAvatar avatar;
            avatar.Container = container->GetGameObject();
            avatar.Icon = MakeRect(container, "Icon", {0, 0}, {100, 100})->GetGameObject()->AddComponent<Engine::Image>();
            avatar.Text = MakeRect(container, "Name", {0, 0}, {100, 40})->GetGameObject()->AddComponent<Engine::Text>();
            avatars.push_back(avatar);
        }
        Engine::GameObject* skip = MakeRect(root, "Skip", {0, 0}, {40, 40})->GetGameObject();
        Engine::GameObject* next = MakeRect(root, "Next", {0, 0}, {40, 40})->GetGameObject();
        auto* text = MakeRect(root, "Text", {0, 0}, {400, 100})->GetGameObject()->AddComponent<Engine::Text>();
        Engine::RectTransform* done = MakeRect(root, "Done", {0, 0}, {100, 60});
        done->GetGameObject()->AddComponent<Engine::Image>();
        auto* doneButton = done->GetGameObject()->AddComponent<Engine::Button>();
        Engine::RectTransform* area = MakeRect(root, "SkipArea", {0, 0}, {600, 400});
        area->GetGameObject()->AddComponent<Engine::Image>();
        auto* areaButton = area->GetGameObject()->AddComponent<Engine::Button>();
        // Parts are passed by position. "Done" is the button the tests reach as NextButton(),
        // while "Next" is the hint object reached as NextObject().
        view->SetParts(avatars, skip, next, text, doneButton, areaButton);
        // The pools come last, once the template has its parts.
        BuildPools();
    }

    // The run is stopped and cancelled, then given steps to unwind, before the presenter is
    // released. The null check covers tests that hold their presenters in locals.
    void TearDown() override {
        if (_presenter)
            _presenter->Stop();
        _run.Cancel();
        _loop.Step(3);
        _presenter.reset();
    }

    // Turns (user, text) pairs into dialog lines; user 0 is titled "You" and any other user
    // "Warden", so {1, "a"} becomes a line of "Warden".
    static DialogContainer Lines(const std::vector<std::pair<int, std::string>>& lines) {
        DialogContainer container;
        container.Title = "Talk";
        for (const auto& [user, text] : lines)
            container.Primary.push_back({user == 0 ? "You" : "Warden", user, text});
        return container;
    }

    void Run(DialogContainer container, std::vector<std::string> icons = {"Icon_Player", "Icon_Warden"}) {
        _presenter = std::make_shared<DialogScreenPresenter>(*_factory, &input, std::move(container), std::move(icons),
                                                             [this] {
                                                                 ++completed;
                                                                 // Records the block count at the moment of
                                                                 // completion, which shows the order of the two
                                                                 // events; checking it afterwards could not.
                                                                 heldAtCompletion = input.held;
                                                             },
                                                             "Dialog_Test");
        // Forget drops the task, so an exception from the run would not reach the test. The test
        // for failing runs calls RunAsync itself for that reason.
        _presenter->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, _run.Token()).Forget();
    }

    // Needs a Run whose screen is open, as the presenter's pointer is dereferenced unchecked.
    DialogScreen& Screen() { return *_presenter->Screen(); }
    void TapArea() { Screen().SkipAreaButton()->InvokeClick(); }
    std::string Line() { return Screen().Text()->GetText(); }
    bool NextShown() { return Screen().NextButton()->GetGameObject()->ActiveSelf(); }
    bool AvatarShown(int i) { return Screen().DialogAvatars()[i].Container->ActiveSelf(); }

    HeldInput input;
    int completed = 0;
    // No real count is negative, so -1 means that the completion has not run.
    int heldAtCompletion = -1;
    std::shared_ptr<DialogScreenPresenter> _presenter;
    Engine::CancellationTokenSource _run;
};

// A dialog of `lines` lines whose closing tap goes to the next button or, if false, to the skip
// area.
struct TapCase {
    int lines;
    bool lastOnButton;
};

class DialogTapsTest : public DialogScreenTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DialogTapsTest, ClosesAfterMaxOfLinesAndTwoTaps) {
    const TapCase c = GetParam();
    std::vector<std::pair<int, std::string>> lines;
    for (int i = 0; i < c.lines; ++i)
        lines.emplace_back(i % 2, "line " + std::to_string(i));
    Run(Lines(lines));
    // No step is needed before this: the screen is open and shows its first line as soon as Run
    // returns.
    ASSERT_TRUE(_presenter->IsRunning());
    EXPECT_EQ(Line(), "line 0");
    EXPECT_EQ(input.held, 1);
    // One line still takes two taps, the first to bring up the next button and the second to
    // close; four lines take four.
    const int taps = std::max(c.lines, 2);
    for (int tap = 1; tap < taps; ++tap) {
        TapArea();
        // A tap shows the next line; past the last one it changes no text.
        EXPECT_EQ(Line(), "line " + std::to_string(std::min(tap, c.lines - 1))) << "tap " << tap;
        EXPECT_EQ(NextShown(), tap == taps - 1) << "tap " << tap;
        EXPECT_EQ(completed, 0);
    }
    if (c.lastOnButton)
        Screen().NextButton()->InvokeClick();
    else
        TapArea();
    // The completion runs inside the click itself, before the loop is stepped.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(heldAtCompletion, 0) << "the input block is lifted before the completion runs";
    _loop.Step(2);
    EXPECT_FALSE(_presenter->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Lines, DialogTapsTest,
                         ::testing::Values(TapCase{1, true}, TapCase{1, false}, TapCase{2, true}, TapCase{2, false},
                                           TapCase{4, true}));

TEST_F(DialogScreenTest, OnlyTheSpeakerOfTheLineShowsAndKeepsItsAvatarWhenSpeakingTwice) {
    // User 1 speaks twice and then user 0, so the first tap must keep avatar 1 and the second must
    // swap to avatar 0.
    Run(Lines({{1, "a"}, {1, "b"}, {0, "c"}}));
    EXPECT_FALSE(AvatarShown(0));
    EXPECT_TRUE(AvatarShown(1));
    EXPECT_EQ(Screen().DialogAvatars()[1].Icon->SpriteName(), "Icon_Warden");
    EXPECT_EQ(Screen().DialogAvatars()[1].Text->GetText(), "Warden");
    TapArea();
    EXPECT_TRUE(AvatarShown(1));
    TapArea();
    EXPECT_TRUE(AvatarShown(0));
    EXPECT_FALSE(AvatarShown(1));
    EXPECT_EQ(Screen().DialogAvatars()[0].Icon->SpriteName(), "Icon_Player");
    EXPECT_FALSE(Screen().NextObject()->ActiveSelf()) << "the hint goes when the next button comes";
}

TEST_F(DialogScreenTest, ACancelledRunClosesWithoutItsCompletionAndFreesTheInput) {
    Run(Lines({{0, "a"}, {1, "b"}}));
    ASSERT_EQ(input.held, 1);
    // Cancels on the first line, before any tap.
    _run.Cancel();
    _loop.Step(2);
    EXPECT_FALSE(_presenter->IsRunning());
    EXPECT_EQ(input.held, 0);
    EXPECT_EQ(completed, 0);
}

TEST_F(DialogScreenTest, ASecondDialogOfTheHudsKindClosesTheFirstWithoutItsCompletion) {
    // Declared before the presenters whose callbacks refer to them, so they are destroyed later.
    int firstDone = 0;
    int secondDone = 0;
    auto first = std::make_shared<DialogScreenPresenter>(*_factory, &input, Lines({{0, "a"}}),
                                                         std::vector<std::string>{"Icon_Player"}, [&] { ++firstDone; });
    auto second = std::make_shared<DialogScreenPresenter>(*_factory, &input, Lines({{0, "b"}}),
                                                          std::vector<std::string>{"Icon_Player"}, [&] { ++secondDone; });
    {
        Gameplay::Hud::ScreenKindSlot slot;
        slot.SetPresenter(first);
        slot.Open(Gameplay::Ui::ScreenOpenType::Auto);
        ASSERT_TRUE(first->IsRunning());
        slot.SetPresenter(second);
        // Both presenters share one slot, so opening the second closes the first; the steps give
        // the first time to end.
        slot.Open(Gameplay::Ui::ScreenOpenType::Auto);
        _loop.Step(2);
        EXPECT_FALSE(first->IsRunning());
        EXPECT_TRUE(second->IsRunning());
        // One block is left, the second dialog's: the first has already returned its own.
        EXPECT_EQ(input.held, 1);
        // A single line needs two taps, the second of which completes the dialog.
        second->Screen()->SkipAreaButton()->InvokeClick();
        second->Screen()->SkipAreaButton()->InvokeClick();
        EXPECT_EQ(secondDone, 1);
        _loop.Step(2);
    }
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(input.held, 0);
}

TEST_F(DialogScreenTest, ASpeakerWithoutAnAvatarOrIconFailsTheRunNamingDialogAndLine) {
    // With three icons, speaker 2 has an icon but no avatar, as the screen has two. With one icon,
    // speaker 1 has an avatar but no icon.
    for (const auto& icons : {std::vector<std::string>{"Icon_Player", "Icon_Warden", "Icon_Third"},
                              std::vector<std::string>{"Icon_Player"}}) {
        const int speaker = icons.size() == 1 ? 1 : 2;
        _presenter = std::make_shared<DialogScreenPresenter>(*_factory, &input, Lines({{0, "a"}, {speaker, "b"}}), icons,
                                                             nullptr, "Dialog_Test");
        // The task is kept so that GetResult can rethrow the run's exception once the steps have
        // let it finish.
        Engine::Task<> run = _presenter->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, _run.Token());
        _loop.Step(2);
        try {
            run.GetResult();
            ADD_FAILURE() << "the run did not fail";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_NE(std::string(e.what()).find("Dialog 'Dialog_Test' line 1"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(_presenter->IsRunning());
        // A failed run must give the input back too, or the player would stay blocked.
        EXPECT_EQ(input.held, 0);
    }
}

} // namespace
} // namespace Tarnvale::DialogRequests::Testing
