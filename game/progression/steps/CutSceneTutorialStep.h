#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/progression/TutorialStepBase.h"

namespace Engine {
class NavMeshWorld;
class PlayableDirector;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Player {
class PlayerFlow;
class PlayerMotion;
} // namespace Tarnvale::Gameplay::Player

namespace Tarnvale::Gameplay::Tutorial {

/// A story step that plays the timeline placed on it: the player walks the navigation mesh to the
/// marker, the model hides and the timeline plays with the camera on the marker, then the player
/// stands where the marker ended and shows again. Input is blocked throughout. No task record, no
/// events, nothing saved of its own.
class CutSceneTutorialStep : public TutorialStepBase {
public:
    /// Closer than this to the marker counts as arrived.
    static constexpr float ArriveDistance = 0.1f;
    static constexpr float WalkPower = 0.5f;
    static constexpr float RotateSeconds = 0.3f;

    CutSceneTutorialStep() = default;
    /// The authored fields; a copy holds nothing of a run.
    CutSceneTutorialStep(const CutSceneTutorialStep& other);

    TutorialInfo* GetTutorialInfo() override { return nullptr; }
    /// Turns the player's controller on and releases the input block.
    void CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) override;
    void CheatUndo(const Project::Cheats::TutorialCheatData& cheatData) override;

    Engine::Task<> PlayCutSceneAsync(Engine::CancellationToken ct);
    /// The horizontal distance from the motion's position to `destination`: the walk moves
    /// horizontally, and mesh corners need not sit at the player's height.
    static float CalcDistance(const Player::PlayerMotion& motion, const glm::vec3& destination);

    /// Authoring, for objects built by code.
    void Set(Engine::PlayableDirector* director, Engine::Transform* character, bool stayOnInteraction, bool rotate) {
        _director = director;
        _character = character;
        _stayOnInteraction = stayOnInteraction;
        _rotate = rotate;
    }
    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CutSceneTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override {}
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;
    void OnConstruct(Engine::IResolver& resolver) override;
    /// The corners of the mesh path over all areas, start and end included; false when there is none.
    virtual bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners);

private:
    Engine::Task<> MoveTo(Player::PlayerFlow& player, Player::PlayerMotion& motion, glm::vec3 destination,
                          Engine::CancellationToken ct);
    Engine::Task<> RotateTo(Player::PlayerFlow& player, Player::PlayerMotion& motion, glm::vec3 destination,
                            Engine::CancellationToken ct);

    Engine::PlayableDirector* _director = nullptr;
    Engine::Transform* _character = nullptr;
    bool _stayOnInteraction = false;
    bool _rotate = false;
    std::shared_ptr<Engine::NavMeshWorld> _navMesh;
    std::vector<glm::vec3> _corners;
    std::unique_ptr<Engine::CompositeDisposable> _disposable = std::make_unique<Engine::CompositeDisposable>();
};

} // namespace Tarnvale::Gameplay::Tutorial
