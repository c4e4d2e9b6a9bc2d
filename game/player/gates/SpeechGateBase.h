#pragma once

#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}
namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
}

namespace Tarnvale::Gameplay::Player {

class ISpeechBubbles;
class ITutorialScreenFocus;
class PlayerFlow;
class PlayerInputService;

/// What the two speech gates share: when the player walks in while the gate's condition is not
/// met, the gate takes the controls, walks the player back to `_point`, shows a speech bubble over
/// the player with the camera on the player, then points the camera at what the player has to do
/// first. One run at a time: entering again cancels the running run (its input blocks are
/// released and its camera request finished) and starts a new one. The walk ends only on arrival
/// within 0.1 in the horizontal plane: place the point on a clear straight path.
class SpeechGateBase : public Interaction::InteractableBase {
public:
    static constexpr double kFirstWait = 1.0;
    static constexpr double kTurnWait = 0.5;
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kWalkPower = 0.5f;
    static constexpr float kMinDirection = 1e-5f;
    static constexpr float kCameraDistance = 40.0f;
    static constexpr double kSpeechTail = 0.5;

    /// The straight-line distance in three dimensions.
    static float CalcDistance(glm::vec3 inPos, glm::vec3 destination) { return glm::distance(inPos, destination); }

    ~SpeechGateBase() override;

    /// A run is going (from the enter until it ends or is cancelled).
    bool IsRunning() const { return *_running > 0; }

protected:
    SpeechGateBase() = default;
    SpeechGateBase(const SpeechGateBase& other) : InteractableBase(other), _point(other._point) {}

    void CopyPoint(const Engine::CopyMap& map);

    void OnInit() override;
    void OnClear() override;
    void OnEnterInteract(Interaction::IInteractAgent& agent) override;

    /// The gate's own run: its condition, the walk, the speech and the focus.
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
    /// The walk back to `_point`.
    Engine::Task<> MoveTo(PlayerFlow& playerFlow, Engine::CancellationToken ct);
    /// The bubble over the player with the camera on the player for `time` + 0.5 s.
    Engine::Task<> SpeechAsync(PlayerFlow& playerFlow, Localization::DynamicLocalizationBinding& localizedText,
                               const std::string& text, float time, Engine::CancellationToken ct);
    /// The registry's first player flow; InvalidOperationException when the level has none.
    PlayerFlow& FindPlayer() const;
    void FocusTarget(Engine::Transform* target);

    Engine::Transform* _point = nullptr;
    std::shared_ptr<World::WorldObjectsService> _world;

private:
    Engine::Task<> TrackedRunAsync(Engine::CancellationToken ct);

    std::shared_ptr<PlayerInputService> _playerInputService;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameraTargetingService;
    std::shared_ptr<ISpeechBubbles> _speechBubbles;
    std::shared_ptr<ITutorialScreenFocus> _tutorialScreenFocus;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    // Shared with the runs: a run cancelled with a destroyed gate unwinds a frame later.
    std::shared_ptr<int> _running = std::make_shared<int>(0);
};

} // namespace Tarnvale::Gameplay::Player
