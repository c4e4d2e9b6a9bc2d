#pragma once

#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/progression/TutorialStepBase.h"

namespace Engine {
class GameObject;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The joystick's first lesson: a hint overlay until the player first moves, then _finishDelay
/// seconds of game time. Reports nothing and shows no task; the base's banner still plays.
class PlayerMoveTutorialStep : public TutorialStepBase {
public:
    static constexpr float DefaultFinishDelay = 1.0f;

    PlayerMoveTutorialStep() = default;
    /// The authored fields (the overlay remapped into the copy).
    PlayerMoveTutorialStep(const PlayerMoveTutorialStep& other) = default;

    TutorialInfo* GetTutorialInfo() override { return nullptr; }
    /// Hides the overlay; a cancelled wait leaves it to this.
    void CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) override;

    /// Authoring, for objects built by code.
    void SetMoveScreen(Engine::GameObject* screen) { _moveScreen = screen; }
    void SetFinishDelay(float seconds) { _finishDelay = seconds; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PlayerMoveTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override {}
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> WaitPlayerMoveAsync(Engine::CancellationToken ct);
    void SetMoveScreenActive(bool active);

    Engine::GameObject* _moveScreen = nullptr;
    /// The overlay's hint, localized each time the overlay shows.
    Localization::DynamicLocalizedField _moveText;
    float _finishDelay = DefaultFinishDelay;
};

} // namespace Tarnvale::Gameplay::Tutorial
