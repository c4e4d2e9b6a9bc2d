/*
 * Checks how a highlight item puts up a resource popup, holds it for a while, and takes it down
 * when the time is over, the wait is cancelled or its object is cleared. The recording popups and
 * their presenter write into one shared list, so the order of calls across both can be compared.
 * The fixture binds the popups before it initialises the flow with the container, and the tests
 * then step frames by hand and read the list and the task's status.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "game/interaction/visuals/IResourcePopups.h"
#include "game/interaction/visuals/ResourceHighlightItem.h"
#include "tests/game/world/WorldTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::IResourcePopups;
using Gameplay::Interaction::IResourcePopupScreenPresenter;
using Gameplay::Interaction::ResourceHighlightItem;

/// A popup presenter that holds its screen from the show until its stop.
class RecordingPresenter : public IResourcePopupScreenPresenter {
public:
    explicit RecordingPresenter(std::vector<std::string>* calls) : _calls(calls) {}
    bool HasScreen() const override { return _shown; }
    void SetImage(const std::string& sprite) override { _calls->push_back("SetImage " + sprite); }
    void Stop() override {
        // Only the stop that ends the show is recorded; a repeated one adds no line.
        if (!_shown)
            return;
        _shown = false;
        _calls->push_back("Stop");
    }

private:
    // Borrowed from the RecordingPopups that made this presenter, which must therefore outlive it.
    std::vector<std::string>* _calls;
    bool _shown = true;
};

class RecordingPopups : public IResourcePopups {
public:
    std::vector<std::string> calls;

    std::shared_ptr<IResourcePopupScreenPresenter> ShowResourcePopup(Engine::Transform& popupPoint,
                                                                     Gameplay::Ui::ScreenOpenType openType,
                                                                     float heightMultiplier) override {
        calls.push_back("Show " + popupPoint.GetGameObject()->Name() + " " + std::to_string(static_cast<int>(openType)) +
                        " " + std::to_string(heightMultiplier));
        return std::make_shared<RecordingPresenter>(&calls);
    }
};

/// A world object with a highlight, its popups recorded; frames of 0.1 s.
struct HighlightFixture : WorldFixture {
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    JournalFlow* flow = MakeFlow("Sawmill");
    ResourceHighlightItem* item = flow->GetGameObject()->AddComponent<ResourceHighlightItem>();
    Engine::Transform* point = flow->GetGameObject()->CreateChild("PopupPoint")->GetTransform();

    /// Ends the shows a test leaves waiting, so none outlives the loop.
    Engine::CancellationTokenSource end;

    HighlightFixture() {
        container.Bind<IResourcePopups>().FromInstance(std::static_pointer_cast<IResourcePopups>(popups));
        flow->Init(container);
    }
    ~HighlightFixture() {
        // Cancelling only asks the waits to end; the extra frame lets them resume and finish while
        // the loop still exists.
        end.Cancel();
        loop.Step();
    }
    Engine::Task<> Show() { return item->ShowItem("wood_icon", point, end.Token()); }
    Engine::Task<> Show(Engine::CancellationToken ct) { return item->ShowItem("wood_icon", point, ct); }
};

// The open type is written as its number, and std::to_string prints the float multiplier 1 with
// six decimals.
const std::string kShow = "Show PopupPoint 3 1.000000";

TEST(ResourceHighlightItem, ShowsTheIconForTwoSecondsOfGameTime) {
    HighlightFixture f;
    Engine::Task<> show = f.Show();
    // The call runs up to its first wait at once, so both entries are there before any frame has
    // passed.
    EXPECT_EQ(f.popups->calls, (std::vector<std::string>{kShow, "SetImage wood_icon"}));
    // 19 frames of 0.1 s make 1.9 s, so the popup still waits; the next frame completes the 2 s.
    f.loop.Step(19);
    EXPECT_FALSE(show.IsCompleted());
    f.loop.Step();
    EXPECT_EQ(show.Status(), Engine::TaskStatus::Succeeded);
    EXPECT_EQ(f.popups->calls.back(), "Stop");
}

TEST(ResourceHighlightItem, ACallWhileThePopupShowsReturnsAtOnce) {
    HighlightFixture f;
    Engine::Task<> first = f.Show();
    f.loop.Step(5);
    Engine::Task<> second = f.Show();
    // It succeeds without a frame being stepped, so the caller neither waits for the first popup
    // nor gets an error.
    EXPECT_EQ(second.Status(), Engine::TaskStatus::Succeeded);
    EXPECT_EQ(f.popups->calls.size(), 2u) << "no second popup";
}

TEST(ResourceHighlightItem, ACancelledWaitStopsThePopupAndTheNextCallShowsAgain) {
    HighlightFixture f;
    Engine::CancellationTokenSource cts;
    Engine::Task<> show = f.Show(cts.Token());
    f.loop.Step(5);
    cts.Cancel();
    f.loop.Step();
    // The popup is stopped, but the cancellation still reaches the caller instead of passing for a
    // normal end.
    EXPECT_EQ(show.Status(), Engine::TaskStatus::Canceled);
    EXPECT_EQ(f.popups->calls.back(), "Stop");

    Engine::Task<> again = f.Show();
    // Show, image and stop from the first call, then show and image again, which puts the second
    // show at index 3.
    EXPECT_EQ(f.popups->calls.size(), 5u);
    EXPECT_EQ(f.popups->calls[3], kShow);
    EXPECT_FALSE(again.IsCompleted());
}

TEST(ResourceHighlightItem, ClearingTheObjectStopsThePopup) {
    HighlightFixture f;
    Engine::Task<> show = f.Show();
    f.loop.Step(5);
    f.flow->Clear();
    // Read before any frame is stepped, so the stop comes from the clearing itself and not from
    // the time running out.
    EXPECT_EQ(f.popups->calls.back(), "Stop");
    f.loop.Step(20);
    EXPECT_TRUE(show.IsCompleted());
}

} // namespace
} // namespace Tarnvale::Testing
