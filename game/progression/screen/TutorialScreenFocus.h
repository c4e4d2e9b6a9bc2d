#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectFlow;
}
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
}

namespace Tarnvale::Gameplay::Tutorial {

class ITutorialTargetProvider;
class TutorialScreen;

/// The task screen's focus button and hints: turns the camera to the goal with the player's input
/// blocked and the goal flashed, reports each focus's start and end, runs the click-here panel
/// (input blocked until the focus button is pressed) and a pointer hint on the focus button after
/// 2 s and again after every 60 s of idleness. One per run of the level's runner; main thread only.
class TutorialScreenFocus {
public:
    static constexpr int ClickHereIterations = 3;
    static constexpr float ClickHereIterationSeconds = 1.1f;
    static constexpr float AfkTime = 60.0f;
    static constexpr float HintStartDelay = 2.0f;

    /// `gameplayScreen` and `cinematicInteractable` may be null.
    TutorialScreenFocus(TutorialScreen& screen, std::shared_ptr<Player::PlayerInputService> input,
                        std::shared_ptr<Interaction::ICameraTargetingService> cameras, Hud::GameplayScreen* gameplayScreen,
                        World::WorldObjectFlow* cinematicInteractable);
    TutorialScreenFocus(const TutorialScreenFocus&) = delete;
    TutorialScreenFocus& operator=(const TutorialScreenFocus&) = delete;
    ~TutorialScreenFocus();

    void Run();
    /// Ends the hint loop, pending clicks and focuses, and releases every block held.
    void Stop();

    void SetTarget(Engine::Transform* target);
    void RemoveTarget();
    void SetFocusProvider(std::shared_ptr<ITutorialTargetProvider> provider) { _targetProvider = std::move(provider); }
    /// A one-second focus on the screen focus's own token, not awaited.
    void FocusTarget(Engine::Transform* target);
    /// At once without a target or while a focus runs; otherwise camera travel plus two flashes
    /// (or plus `duration` when the target has nothing to flash).
    Engine::Task<> FocusTargetAsync(Engine::Transform* target, Engine::CancellationToken ct, float duration = 1.0f);
    void SetClickHerePanelActive(bool isActive);

    bool IsWaitClickPanelState() const { return _isWaitClickPanelState; }
    bool IsFocused() const { return _isFocused; }
    Engine::Transform* Target() const;
    Engine::Observable<Engine::Transform*> OnStartFocusSubjectsAsObservable() const {
        return _onStartFocusSubjects.AsObservable();
    }
    Engine::Observable<Engine::Transform*> OnEndFocusSubjectsAsObservable() const {
        return _onEndFocusSubjects.AsObservable();
    }

private:
    Engine::Task<> FocusClickAsync(Engine::CancellationToken ct);
    Engine::Task<> SetClickHerePanelWorkAsync(Engine::CancellationToken ct);
    Engine::Task<bool> ChangeColorOnFocusAsync(Engine::Transform* target, Engine::CancellationToken ct);
    bool Busy() const;

    TutorialScreen& _screen;
    std::shared_ptr<Player::PlayerInputService> _input;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameras;
    Hud::GameplayScreen* _gameplayScreen;
    World::WorldObjectFlow* _cinematicInteractable;

    Engine::Handle<Engine::Transform> _target;
    std::shared_ptr<ITutorialTargetProvider> _targetProvider;
    bool _isFocused = false;
    bool _isWaitClickPanelState = false;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::shared_ptr<Engine::IDisposable> _clickHerePanelInputBlock;
    Engine::Subject<Engine::Transform*> _onStartFocusSubjects;
    Engine::Subject<Engine::Transform*> _onEndFocusSubjects;
};

} // namespace Tarnvale::Gameplay::Tutorial
