/*
 * Appends presenter calls to one list, so a test can check their order and number; the state
 * queries and the cheat text calls leave no entry there. The test sets `hasCheatText`,
 * `bannerCancels` and `waitClickPanel` to choose the answers. Focus subscribers are stored in
 * vectors, for the test to fire through StartFocus or by calling an entry of `focusClicks`.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/ITutorialScreenPresenter.h"

namespace Tarnvale::Testing {

/// The guided progression's task screen as a test sees it: every call by name in `calls`
/// ("Show <task text>"), the banner ended at once (or with a cancellation of its own when
/// `bannerCancels`), and a debug line the test can look at.
class RecordingTutorialScreenPresenter : public Gameplay::Tutorial::ITutorialScreenPresenter {
public:
    std::vector<std::string> calls;
    bool hasCheatText = true;
    bool cheatTextShown = false;
    std::string cheatText;
    bool bannerCancels = false;
    bool waitClickPanel = false;
    std::string lastIcon;
    std::vector<std::function<void(Engine::Transform*)>> focusStarts;
    std::vector<std::function<void()>> focusClicks;

    // Compares whole entries, so an argument is part of the match: after SetCollectedAmount(3),
    // "SetCollectedAmount 3" counts 1 and "SetCollectedAmount" counts 0.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    void Init() override { calls.push_back("Init"); }
    void Run(Utils::Tutorial::TutorialFlow&, World::WorldObjectFlow*) override { calls.push_back("Run"); }
    void Show(Gameplay::Tutorial::ITutorialInfo& info, Gameplay::Tutorial::ITutorialUnlockPriceFlow*, Engine::Transform*,
              bool) override {
        calls.push_back("Show " + info.TaskText());
        lastIcon = info.Icon();
    }
    void Hide() override { calls.push_back("Hide"); }
    void SetCollectedAmount(int amount) override { calls.push_back("SetCollectedAmount " + std::to_string(amount)); }
    Engine::Task<> RunCompleteAsync() override {
        calls.push_back("RunCompleteAsync");
        // The entry is already in `calls`, so a cancelled banner is recorded as well.
        if (bannerCancels)
            throw Engine::OperationCanceledException();
        co_return;
    }
    void FocusTarget(Engine::Transform*) override { calls.push_back("FocusTarget"); }
    Engine::Task<> FocusTargetAsync(Engine::Transform*, float, Engine::CancellationToken) override {
        calls.push_back("FocusTargetAsync");
        co_return;
    }
    void SetFocusTarget(Engine::Transform*) override { calls.push_back("SetFocusTarget"); }
    void RemoveFocusTarget() override { calls.push_back("RemoveFocusTarget"); }
    void SetFocusProvider(std::shared_ptr<Gameplay::Tutorial::ITutorialTargetProvider>) override {
        calls.push_back("SetFocusProvider");
    }
    std::shared_ptr<Engine::IDisposable> SubscribeFocusPanelClick(std::function<void()> onClick) override {
        calls.push_back("SubscribeFocusPanelClick");
        focusClicks.push_back(std::move(onClick));
        // Disposal empties the slot instead of erasing it, so the indices held by other
        // subscriptions stay right. An index is captured because a later push_back may move the
        // elements. The lambda keeps a raw `this`, so the presenter must outlive any disposal.
        return Engine::Disposable::Create([this, index = focusClicks.size() - 1] { focusClicks[index] = nullptr; });
    }
    /// The focus-button subscribers still live.
    int LiveFocusClicks() const {
        // Disposed slots still count in size(), so the filled ones are counted: three
        // subscriptions with one disposed give 2.
        int live = 0;
        for (const auto& onClick : focusClicks)
            live += onClick ? 1 : 0;
        return live;
    }
    // The handler is dropped, so a focus end never reaches the subscriber.
    std::shared_ptr<Engine::IDisposable> SubscribeFocusEnd(std::function<void()>) override {
        calls.push_back("SubscribeFocusEnd");
        return Engine::Disposable::Empty();
    }
    std::shared_ptr<Engine::IDisposable> SubscribeFocusStart(std::function<void(Engine::Transform*)> onFocusStart) override {
        calls.push_back("SubscribeFocusStart");
        focusStarts.push_back(std::move(onFocusStart));
        // Same slot scheme as for the clicks; StartFocus skips the emptied ones.
        return Engine::Disposable::Create([this, index = focusStarts.size() - 1] { focusStarts[index] = nullptr; });
    }
    bool IsWaitClickPanelState() const override { return waitClickPanel; }
    /// Tells every live focus-start subscriber that a focus on `target` starts.
    void StartFocus(Engine::Transform* target) {
        // Each handler is copied before the call, since it may dispose itself or subscribe another
        // and so empty or move the slot it runs from. The size is read again on each turn, so a
        // handler added meanwhile is called too.
        for (size_t i = 0; i < focusStarts.size(); ++i)
            if (auto onStart = focusStarts[i])
                onStart(target);
    }
    bool HasCheatText() const override { return hasCheatText; }
    void ShowCheatText(const std::string& text) override {
        cheatTextShown = true;
        cheatText = text;
    }
    // `cheatText` keeps the last text after hiding.
    void HideCheatText() override { cheatTextShown = false; }
};

} // namespace Tarnvale::Testing
