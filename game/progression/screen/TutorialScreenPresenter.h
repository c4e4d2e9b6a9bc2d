/*
 * Puts one class behind a presenter interface, a focus interface and IDisposable, so a caller can
 * hold just the side it needs. The screen and the services come in shared through the constructor,
 * while the focus object and the cancel source of the completion are owned here alone. Run has to
 * come before the calls that need a focus object, and Dispose ends their use.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/gates/ISpeechGateScreens.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/screen/TutorialScreen.h"

namespace Tarnvale::Gameplay::Tutorial {

// A forward declaration is enough for the unique_ptr member, because the destructor is defined in
// the .cpp, where the type is complete.
class TutorialScreenFocus;

/// The task screen of a level as its runner, its steps and the speech gates use it. The screen
/// focus exists from the runner's Run to Dispose; focus requests before it do nothing.
class TutorialScreenPresenter final : public ITutorialScreenPresenter,
                                      public Player::ITutorialScreenFocus,
                                      public Engine::IDisposable {
public:
    using Inject = Engine::Inject<TutorialScreen, Player::PlayerInputService, Interaction::ICameraTargetingService,
                                  Engine::Optional<Hud::GameplayScreen>>;
    using Interfaces = Engine::Interfaces<ITutorialScreenPresenter, Player::ITutorialScreenFocus, Engine::IDisposable>;

    // The last argument is the one marked optional in Inject and may be null.
    TutorialScreenPresenter(std::shared_ptr<TutorialScreen> screen, std::shared_ptr<Player::PlayerInputService> input,
                            std::shared_ptr<Interaction::ICameraTargetingService> cameras,
                            std::shared_ptr<Hud::GameplayScreen> gameplayScreen);
    ~TutorialScreenPresenter() override;

    // Dereferences without a test, so it needs a presenter built with a screen.
    TutorialScreen& Screen() const { return *_screen; }
    /// Null before Run and after Dispose.
    TutorialScreenFocus* ScreenFocus() const { return _screenFocus.get(); }

    void Init() override;
    void Run(Utils::Tutorial::TutorialFlow& flow, World::WorldObjectFlow* cinematicInteractable) override;
    void Show(ITutorialInfo& info, ITutorialUnlockPriceFlow* unlockPriceFlow, Engine::Transform* target,
              bool activeSortingLayer) override;
    void Hide() override;
    void SetCollectedAmount(int amount) override;
    Engine::Task<> RunCompleteAsync() override;
    void FocusTarget(Engine::Transform* target) override;
    Engine::Task<> FocusTargetAsync(Engine::Transform* target, float duration, Engine::CancellationToken ct) override;
    void SetFocusTarget(Engine::Transform* target) override;
    void RemoveFocusTarget() override;
    void SetFocusProvider(std::shared_ptr<ITutorialTargetProvider> provider) override;
    std::shared_ptr<Engine::IDisposable> SubscribeFocusPanelClick(std::function<void()> onClick) override;
    // Attaches to the focus object present at the call: made before Run it stays empty, and it
    // does not move over to the object of a later Run.
    std::shared_ptr<Engine::IDisposable> SubscribeFocusEnd(std::function<void()> onFocusEnd) override;
    std::shared_ptr<Engine::IDisposable> SubscribeFocusStart(std::function<void(Engine::Transform*)> onFocusStart) override;
    bool IsWaitClickPanelState() const override;
    bool HasCheatText() const override;
    void ShowCheatText(const std::string& text) override;
    void HideCheatText() override;
    void Dispose() override;

private:
    std::shared_ptr<TutorialScreen> _screen;
    /// Whether the screen's object still stands (the shared pointer above does not own it).
    Engine::Handle<TutorialScreen> _screenAlive;
    std::shared_ptr<Player::PlayerInputService> _input;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameras;
    // Held shared here because the focus object receives just a raw pointer to it.
    std::shared_ptr<Hud::GameplayScreen> _gameplayScreen;
    Utils::Tutorial::TutorialFlow* _flow = nullptr;
    // Replaced by each Run and moved out by Dispose, so a pointer from ScreenFocus() must not be
    // kept past either.
    std::unique_ptr<TutorialScreenFocus> _screenFocus;
    // Stays set after a completion has finished, until the next completion or Dispose drops it.
    std::unique_ptr<Engine::CancellationTokenSource> _runCompeteCts;
};

} // namespace Tarnvale::Gameplay::Tutorial
