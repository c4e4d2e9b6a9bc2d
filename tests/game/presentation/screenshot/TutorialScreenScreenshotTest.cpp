#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Tutorial {
namespace {

/// What the picture shows: the card, the completion banner over it, or the click-here panel.
enum class Stage { Card, Banner, ClickHere };

class WoodTask : public ITutorialInfo {
public:
    explicit WoodTask(bool clickHere) : _clickHere(clickHere) {}
    std::string TaskText() override { return "Gather wood"; }
    float CompleteDuration() const override { return 0.0f; }
    int CurrentAmountToCollect() const override { return 0; }
    int MaxAmountToCollect() const override { return 5; }
    int RequiredWeaponLevel() const override { return 0; }
    const std::string& Icon() const override { return _icon; }
    RequiredItemType GetRequiredItemType() const override { return RequiredItemType{}; }
    const std::shared_ptr<Consumables::ConsumablePersistenceId>& ConsumableId() const override { return _consumable; }
    World::WorldObjectFlow* WorldObject() const override { return nullptr; }
    const std::shared_ptr<World::WorldObjectId>& WorldObjectId() const override { return _id; }
    bool FocusOnClick() const override { return true; }
    bool IsClickHerePanelActive() const override { return _clickHere; }

private:
    bool _clickHere;
    std::string _icon = "Icon_Wood";
    std::shared_ptr<Consumables::ConsumablePersistenceId> _consumable;
    std::shared_ptr<World::WorldObjectId> _id;
};

/// The shipped Level_1 once its runner has opened the task screen: the card "Gather wood" at 3 of
/// 5 with its icon and the focus button's pointing hint; then, by stage, its completion banner
/// half-way through or the click-here panel pointing at the focus button.
class Level1WithTask : public ::Tarnvale::Testing::ShippedGameShot {
public:
    using Stage = Tutorial::Stage;
    explicit Level1WithTask(Stage stage) : _stage(stage), _task(stage == Stage::ClickHere) {}
    std::string text;
    std::string counter;

private:
    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        std::shared_ptr<TutorialScreenPresenter> presenter;
        while (!presenter || !presenter->ScreenFocus()) {
            co_await Engine::Yield(ct);
            if (Engine::DiContainer* level = _shipped.Game().LevelContainer())
                presenter = level->TryResolve<TutorialScreenPresenter>();
        }
        // The shot's own task, once the level's chain (stopped for the shot) has hidden its screen.
        auto chainEnded = [this] {
            auto world = _shipped.Game().LevelContainer()->TryResolve<World::WorldObjectsService>();
            auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
            return flow && flow->IsChainEnded();
        };
        while (!chainEnded())
            co_await Engine::Yield(ct);
        presenter->Show(_task, nullptr, presenter->Screen().GetTransform(), false);
        presenter->SetCollectedAmount(3);
        presenter->Screen().FocusImageActive(true);
        co_await Engine::DelayFrame(20, ct);
        const TutorialScreen::TaskInfo& task = presenter->Screen().Task();
        text = task.TaskText->GetText();
        counter = task.TaskAmountText->GetText();
        Engine::Transform* screen = presenter->Screen().GetTransform();
        switch (_stage) {
        case Stage::Card:
            sample = ::Tarnvale::Testing::PointInside(screen, "Task", {0.5f, 0.15f});
            break;
        case Stage::Banner:
            presenter->RunCompleteAsync().Forget();
            co_await Engine::DelayFrame(20, ct);
            sample = ::Tarnvale::Testing::PointInside(screen, "Complete", {0.5f, 0.15f});
            break;
        case Stage::ClickHere:
            sample = ::Tarnvale::Testing::PointInside(screen, "ClickHere/Arrow", {0.5f, 0.5f});
            break;
        }
        shown = true;
        _host->RequestQuit();
    }
    Stage _stage;
    WoodTask _task;
};

using ShotCase = ::Tarnvale::Testing::ShotCase<Stage>;
using ::Tarnvale::Testing::Pixel;
using TutorialScreenScreenshot = ::Tarnvale::Testing::ShippedGameScreenshot<Level1WithTask>;

TEST_P(TutorialScreenScreenshot, ShowsTheTaskScreenOverTheCamp) {
    ShootCase(1200, "the runner did not open the task screen within the frames");
    EXPECT_EQ(_game->text, "Gather wood");
    EXPECT_EQ(_game->counter, "3 / 5");
}

INSTANTIATE_TEST_SUITE_P(
    Stages, TutorialScreenScreenshot,
    ::testing::Values(
        // The card's dark panel under its counter.
        ShotCase{"tutorial-screen", Stage::Card, [](Pixel p) { return p.r + p.g + p.b < 200; }},
        // The banner's green over the card.
        ShotCase{"tutorial-screen-banner", Stage::Banner, [](Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; }},
        // The click-here arrow's warm yellow above the dimmed camp.
        ShotCase{"tutorial-screen-click-here", Stage::ClickHere,
                 [](Pixel p) { return p.r > 180 && p.g > 130 && p.b < 120; }}),
    ::Tarnvale::Testing::ShotCaseName());

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial
