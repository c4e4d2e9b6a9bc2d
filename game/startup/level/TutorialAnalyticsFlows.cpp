/*
 * Shows the level's tutorial runner to analytics through a small view. FindFirstFlow looks the
 * runner up and wraps it; the view turns step events into plain records as they pass and reads the
 * task text and count when asked.
 */
#include "game/startup/level/TutorialAnalyticsFlows.h"

#include <string>

#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/TutorialStepInfo.h"

namespace Tarnvale::Startup {

namespace {
using Services::Analytics::TutorialAnalyticsStep;

// The trigger travels as its integer value, so renumbering the triggers changes what analytics
// receives.
TutorialAnalyticsStep ToAnalytics(const Utils::Tutorial::TutorialStepInfo& info) {
    return {info.MissionName, info.MissionStep, static_cast<int>(info.Trigger), info.LiveopsPackId};
}

class FlowView final : public Services::Analytics::ITutorialAnalyticsFlow {
public:
    explicit FlowView(Utils::Tutorial::TutorialFlow& flow) : _flow(flow) {}

    Engine::Observable<TutorialAnalyticsStep> OnStepStartAsObservable() const override {
        return _flow.OnTutorialStepStartAsObservable().Select(&ToAnalytics);
    }
    Engine::Observable<TutorialAnalyticsStep> OnStepEndAsObservable() const override {
        return _flow.OnTutorialStepEndAsObservable().Select(&ToAnalytics);
    }
    // A missing context, step or info gives an empty string, so callers have no null to handle.
    std::string ContextTaskText() const override {
        // Before the runner's init there is no saved position to read.
        auto* context = _flow.State() ? _flow.GetContextSave() : nullptr;
        auto* step = context ? context->Step() : nullptr;
        auto* info = step ? step->GetTutorialInfo() : nullptr;
        return info ? info->EngText() : std::string();
    }
    // Needs the same State() check as the task text; without a state the count is 0.
    int CompletedStepsSaveCount() const override { return _flow.State() ? _flow.GetCompletedStepsSaveCount() : 0; }

private:
    Utils::Tutorial::TutorialFlow& _flow;
};
} // namespace

// Searches again and makes a new view on each call; null means the world has no runner yet.
std::shared_ptr<Services::Analytics::ITutorialAnalyticsFlow> TutorialAnalyticsFlows::FindFirstFlow() {
    auto* flow = _world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    if (!flow)
        return nullptr;
    return std::make_shared<FlowView>(*flow);
}

} // namespace Tarnvale::Startup
