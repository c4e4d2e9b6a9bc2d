#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectFlow;
}
namespace Tarnvale::Utils::Tutorial {
class TutorialFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

class ITutorialInfo;
class ITutorialTargetProvider;
class ITutorialUnlockPriceFlow;

/// The one entry to the task screen of a level, as the runner and the steps call it. Main
/// thread; the caller keeps the records, providers and flows it hands over alive while shown.
class ITutorialScreenPresenter {
public:
    virtual ~ITutorialScreenPresenter() = default;
    /// Once, from the runner's init.
    virtual void Init() = 0;
    /// Opens the screen for the level's runner, before its first step.
    virtual void Run(Utils::Tutorial::TutorialFlow& flow, World::WorldObjectFlow* tutorialInteract) = 0;
    virtual void Show(ITutorialInfo& info, ITutorialUnlockPriceFlow* unlockPriceFlow, Engine::Transform* target,
                      bool activeSortingLayer) = 0;
    virtual void Hide() = 0;
    virtual void SetCollectedAmount(int amount) = 0;
    /// The completion banner; ends when it has played.
    virtual Engine::Task<> RunCompleteAsync() = 0;

    /// Starts a camera focus on the target without waiting.
    virtual void FocusTarget(Engine::Transform* target) = 0;
    virtual Engine::Task<> FocusTargetAsync(Engine::Transform* target, float duration, Engine::CancellationToken ct) = 0;
    virtual void SetFocusTarget(Engine::Transform* target) = 0;
    virtual void RemoveFocusTarget() = 0;
    virtual void SetFocusProvider(std::shared_ptr<ITutorialTargetProvider> provider) = 0;
    /// Shows the focus button; `onClick` runs on each click until the subscription is disposed.
    virtual std::shared_ptr<Engine::IDisposable> SubscribeFocusPanelClick(std::function<void()> onClick) = 0;
    /// `onFocusEnd` runs at the end of each camera focus until the subscription is disposed.
    virtual std::shared_ptr<Engine::IDisposable> SubscribeFocusEnd(std::function<void()> onFocusEnd) = 0;
    /// `onFocusStart` runs with the focused transform at the start of each camera focus until the
    /// subscription is disposed; before Run nothing is ever told.
    virtual std::shared_ptr<Engine::IDisposable> SubscribeFocusStart(std::function<void(Engine::Transform*)> onFocusStart) = 0;
    /// The click-here panel is up, waiting for the player's tap (false before Run).
    virtual bool IsWaitClickPanelState() const = 0;

    /// The screen has a debug line at all.
    virtual bool HasCheatText() const = 0;
    virtual void ShowCheatText(const std::string& text) = 0;
    virtual void HideCheatText() = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
