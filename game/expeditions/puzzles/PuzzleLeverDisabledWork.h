#pragma once

#include <memory>
#include <vector>

#include "game/expeditions/puzzles/PuzzleWorkBase.h"

namespace Engine {
class Animator;
class GameObject;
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

/// A lever pulled from the puzzle's popup: it lights up, the camera shows its target and the
/// work's objects (barriers, as a rule) go off, with the player's input blocked.
class PuzzleLeverDisabledWork : public PuzzleWorkBase {
public:
    static const int Use;

    PuzzleLeverDisabledWork() = default;
    PuzzleLeverDisabledWork(const PuzzleLeverDisabledWork& other);

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    /// The lever lit, the objects off and "Use" set, in one frame.
    void Result() override;
    /// The lever scene.
    Engine::Task<> Complete(Engine::CancellationToken ct);

    /// Authoring, for levels built by code.
    struct Parts {
        std::vector<Engine::GameObject*> disabledObjects;
        Engine::Transform* camTarget = nullptr;
        std::shared_ptr<Engine::Material> newMaterial;
        std::vector<Engine::MeshRenderer*> lever;
        Engine::Animator* leverAnimator = nullptr;
    };
    void SetParts(Parts parts);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleLeverDisabledWork>& Fields();

protected:
    /// Throws, naming the work, without an id, without the puzzle's PuzzleView, or for a renderer
    /// with fewer than two material slots.
    void OnInit() override;
    bool RequiresId() const override { return true; }
    void OnClear() override;

private:
    void SwitchOff();

    std::vector<Engine::GameObject*> _disabledObjects;
    Engine::Transform* _camTarget = nullptr;
    std::shared_ptr<Engine::Material> _newMaterial;
    std::vector<Engine::MeshRenderer*> _leverRenderer;
    Engine::Animator* _leverAnimator = nullptr;
    PuzzleView* _puzzleView = nullptr;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameraTargetingService;
    std::shared_ptr<Player::PlayerInputService> _playerInputService;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
