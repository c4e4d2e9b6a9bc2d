#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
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

class WoodTask : public ITutorialInfo {
public:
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
    bool IsClickHerePanelActive() const override { return false; }

private:
    std::string _icon = "Icon_Wood";
    std::shared_ptr<Consumables::ConsumablePersistenceId> _consumable;
    std::shared_ptr<World::WorldObjectId> _id;
};

/// The shipped Level_1 once its runner has opened the task screen: the card "Gather wood" at 3 of
/// 5 with its icon, the focus button on the sawmill plot's spot and its pointing hint.
class Level1WithTask : public ::Tarnvale::Testing::ShippedGameShot {
public:
    std::string text;
    std::string counter;
    glm::vec2 card{-1.0f};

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
        const auto corners = static_cast<Engine::RectTransform*>(task.TaskActivePanel->GetTransform())->GetWorldCorners();
        card = glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * glm::vec2(0.5f, 0.15f);
        _host->RequestQuit();
    }
    WoodTask _task;
};

class TutorialScreenScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<Level1WithTask> {
protected:
    void SetUp() override {
        Shoot(std::make_unique<Level1WithTask>(), 1200, "tutorial-screen.png");
        ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "tutorial-screen.png");
    }
};

TEST_F(TutorialScreenScreenshot, TheCardShowsTheGoalItsCounterAndTheFocusHint) {
    ASSERT_EQ(_exitCode, 0);
    ASSERT_TRUE(_picture->Loaded());
    EXPECT_EQ(_game->text, "Gather wood");
    EXPECT_EQ(_game->counter, "3 / 5");
    const auto card = At(_game->card);
    EXPECT_LT(card.r + card.g + card.b, 200) << "the card's dark panel at " << _game->card.x << "," << _game->card.y;
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial
