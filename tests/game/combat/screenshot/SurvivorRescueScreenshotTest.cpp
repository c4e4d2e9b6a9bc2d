/*
 * Runs the shipped game from a script, walks the player up to a survivor and checks that the
 * rescue popup is part full, with the right words, before the rescue is done. The script copies
 * what it sees into public fields and asks the host to quit; the test compares those fields after
 * Shoot returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorView.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/startup/GameStartup.h"
#include "game/startup/project/ProjectStartup.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/presentation/screenshot/ShippedGameShot.h"

namespace Tarnvale::Gameplay::Combat {
namespace {

/// Level_1 as it starts; the player steps up to the Mechanic by the road out and the picture is
/// taken while the rescue's popup is half full over him.
class RescueInLevel : public ::Tarnvale::Testing::ShippedGameShot {
public:
    // The starting values all fail the checks below, so a script that never gets to its end cannot
    // pass: -1 is under 0.3, the text is empty and `unlocked` is true.
    float fill = -1.0f;
    std::string text;
    bool unlocked = true;

private:
    template <typename T>
    T* Find() {
        Engine::DiContainer* level = _shipped.Game().LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<T>() : nullptr;
    }

    Engine::Task<> ScriptAsync(Engine::CancellationToken ct) override {
        while (!_shipped.Game().Startup().IsCompleted())
            co_await Engine::Yield(ct);
        Player::PlayerFlow* player = nullptr;
        SurvivorFlow* mechanic = nullptr;
        // Both must be present in the same pass; the survivor is looked for only once the player
        // is found.
        while (!(player = Find<Player::PlayerFlow>()) || !(mechanic = Find<SurvivorFlow>()))
            co_await Engine::Yield(ct);
        co_await Engine::DelayFrame(40, ct);
        player->Motion()->Teleport({-1.4f, 0, 10.4f}, glm::quat(1, 0, 0, 0));
        SurvivorView* view = mechanic->Get<SurvivorView>();
        // Gives up after 900 frames; with no popup the fill stays at -1.
        for (int frame = 0; frame < 900 && !view->ProgressScreen(); ++frame)
            co_await Engine::Yield(ct);
        // Half of the two seconds.
        co_await Engine::Delay(1.0, ct);
        if (Ui::ProgressScreen* screen = view->ProgressScreen())
            fill = screen->FillImage() ? screen->FillImage()->FillAmount() : -1.0f;
        text = view->Text() ? view->Text()->GetText() : std::string();
        unlocked = mechanic->IsUnlocked();
        _host->RequestQuit();
    }

};

class SurvivorRescueScreenshot : public ::Tarnvale::Testing::PortraitScreenshot<RescueInLevel> {};

TEST_F(SurvivorRescueScreenshot, TheRescuePopupFillsOverTheMechanicByTheRoadOut) {
    Shoot(std::make_unique<RescueInLevel>(), 2400, "survivor-rescue-level1.png");
    ::Tarnvale::Testing::OfferToDocs(_dir.Path() / "survivor-rescue-level1.png");
    ASSERT_EQ(_exitCode, 0);
    // Around the expected 0.5: for a rescue of two seconds the bounds allow 0.6 s to 1.6 s, which
    // leaves room for uneven frames.
    EXPECT_GT(_game->fill, 0.3f);
    EXPECT_LT(_game->fill, 0.8f);
    EXPECT_EQ(_game->text, "Hey! Give me a hand?");
    EXPECT_FALSE(_game->unlocked);
    ASSERT_TRUE(_picture->Loaded());
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat
