#pragma once

#include <memory>
#include <vector>

#include "game/expeditions/puzzles/PuzzleWorkBase.h"

namespace Engine {
class Animator;
class Material;
class MeshRenderer;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
}
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

class PuzzleView;

/// A lever pulled from the puzzle's popup: the lever, its cable and its door light up one after the
/// other under the camera, then the door opens. The player's input is blocked for the whole scene.
class PuzzleDoorLeverWork : public PuzzleWorkBase {
public:
    static const int Use;
    static const int Open;

    PuzzleDoorLeverWork() = default;
    PuzzleDoorLeverWork(const PuzzleDoorLeverWork& other);

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    /// Lever, cable and door lit, "Use" and "Open" set, in one frame.
    void Result() override;
    /// The lever scene.
    Engine::Task<> Complete(Engine::CancellationToken ct);

    /// Authoring, for levels built by code.
    struct Parts {
        std::vector<Engine::MeshRenderer*> lever, cable, door;
        Engine::Transform* cableCameraTarget = nullptr;
        Engine::Transform* doorCameraTarget = nullptr;
        std::shared_ptr<Engine::Material> newMaterial;
        Engine::Animator* leverAnimator = nullptr;
        Engine::Animator* doorAnimator = nullptr;
    };
    void SetParts(Parts parts);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleDoorLeverWork>& Fields();

protected:
    /// Throws, naming the work, without an id, without the puzzle's PuzzleView, or for a renderer
    /// with fewer than two material slots.
    void OnInit() override;
    bool RequiresId() const override { return true; }
    void OnClear() override;

private:
    std::vector<Engine::MeshRenderer*> _leverRenderer;
    std::vector<Engine::MeshRenderer*> _cableRenderer;
    std::vector<Engine::MeshRenderer*> _doorRenderer;
    Engine::Transform* _cableCameraTarget = nullptr;
    Engine::Transform* _doorCameraTarget = nullptr;
    std::shared_ptr<Engine::Material> _newMaterial;
    Engine::Animator* _leverAnimator = nullptr;
    Engine::Animator* _doorAnimator = nullptr;
    PuzzleView* _puzzleView = nullptr;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameraTargetingService;
    std::shared_ptr<Player::PlayerInputService> _playerInputService;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
