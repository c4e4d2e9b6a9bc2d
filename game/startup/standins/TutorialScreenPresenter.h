/*
 * Answers the task-screen interface with no screen behind it: a call hands its fixed method name
 * to the base class's Record or RecordAsync and drops its arguments. The class keeps no state of
 * its own, so no order of calls is needed, and a Hide without a Show is just one more record.
 * Callbacks given to the two subscribe methods are neither stored nor called, so code waiting on
 * them gets no signal.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/rx/Disposable.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the guided progression's task screen: every call is recorded, nothing is shown,
/// the completion banner and the focuses end at once, and the screen has no debug line.
class TutorialScreenPresenter : public StandinService, public Gameplay::Tutorial::ITutorialScreenPresenter {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<Gameplay::Tutorial::ITutorialScreenPresenter>;
    explicit TutorialScreenPresenter(std::shared_ptr<StandinCallLog> log)
        : StandinService(std::move(log), "TutorialScreenPresenter") {}

    void Init() override { Record("Init"); }
    void Run(Utils::Tutorial::TutorialFlow&, World::WorldObjectFlow*) override { Record("Run"); }
    void Show(Gameplay::Tutorial::ITutorialInfo&, Gameplay::Tutorial::ITutorialUnlockPriceFlow*, Engine::Transform*,
              bool) override {
        Record("Show");
    }
    void Hide() override { Record("Hide"); }
    void SetCollectedAmount(int) override { Record("SetCollectedAmount"); }
    Engine::Task<> RunCompleteAsync() override { return RecordAsync("RunCompleteAsync"); }
    void FocusTarget(Engine::Transform*) override { Record("FocusTarget"); }
    Engine::Task<> FocusTargetAsync(Engine::Transform*, float, Engine::CancellationToken ct) override {
        // A cancelled token throws before the record is made, so the log holds no entry for that
        // call. This is not a coroutine: the exception leaves the call itself, not the returned
        // task.
        ct.ThrowIfCancellationRequested();
        return RecordAsync("FocusTargetAsync");
    }
    void SetFocusTarget(Engine::Transform*) override { Record("SetFocusTarget"); }
    void RemoveFocusTarget() override { Record("RemoveFocusTarget"); }
    void SetFocusProvider(std::shared_ptr<Gameplay::Tutorial::ITutorialTargetProvider>) override { Record("SetFocusProvider"); }
    std::shared_ptr<Engine::IDisposable> SubscribeFocusPanelClick(std::function<void()>) override {
        Record("SubscribeFocusPanelClick");
        // An empty disposable, so the subscriber has a handle to dispose as usual.
        return Engine::Disposable::Empty();
    }
    std::shared_ptr<Engine::IDisposable> SubscribeFocusEnd(std::function<void()>) override {
        Record("SubscribeFocusEnd");
        return Engine::Disposable::Empty();
    }
    // Answers without leaving a record, unlike the two cheat-text calls below.
    bool HasCheatText() const override { return false; }
    void ShowCheatText(const std::string&) override { Record("ShowCheatText"); }
    void HideCheatText() override { Record("HideCheatText"); }
};

} // namespace Tarnvale::Standins
