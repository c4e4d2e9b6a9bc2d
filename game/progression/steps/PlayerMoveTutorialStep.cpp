/*
 * Runs a movement lesson: it shows a prompt, waits until the player is moving, hides the prompt
 * and lets a delay pass before its single sub-step ends. The prompt object may be unset, so
 * showing and hiding both go through one null-checked helper, which the cheat skip shares.
 */
#include "game/progression/steps/PlayerMoveTutorialStep.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<PlayerMoveTutorialStep>& PlayerMoveTutorialStep::Fields() {
    using S = PlayerMoveTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerMoveTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_moveScreen", &S::_moveScreen)
                                                   .Field("_moveText", &S::_moveText)
                                                   .Field("_finishDelay", &S::_finishDelay);
    return fields;
}

// Passes both object references through the copy map once the base has done its own; the rest of
// _moveText stays as copied.
void PlayerMoveTutorialStep::OnCopied(const Engine::CopyMap& map) {
    TutorialStepBase::OnCopied(map);
    _moveScreen = map.MapAs(_moveScreen);
    _moveText.Text = map.MapAs(_moveText.Text);
}

// The lambda captures this as a raw pointer, so the step must outlive the running sub-step.
std::vector<TutorialSubStep> PlayerMoveTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return WaitPlayerMoveAsync(ct); }};
}

void PlayerMoveTutorialStep::SetMoveScreenActive(bool active) {
    if (!_moveScreen)
        return;
    // The text is set before activation, so the prompt never appears with stale wording; hiding
    // skips it.
    if (active)
        _moveText.SetLocalizedText();
    _moveScreen->SetActive(active);
}

Engine::Task<> PlayerMoveTutorialStep::WaitPlayerMoveAsync(Engine::CancellationToken ct) {
    SetMoveScreenActive(true);
    Player::PlayerFlow* player = co_await GetObjectFirstAsync<Player::PlayerFlow>(ct);
    if (Player::PlayerMotion* motion = player->Motion()) {
        // The flag replays its value on subscribe: a player already moving passes at once.
        auto moving = [](bool value) { return value; };
        // A false is filtered out: for false, false, true the wait ends on the third value.
        co_await Engine::FirstAsync(motion->IsMoving().AsObservable().Where(moving), ct);
    } else {
        // A player without motion never moves: the lesson waits for its cancellation.
        auto never = [] { return false; };
        co_await Engine::WaitUntil(never, ct);
    }
    SetMoveScreenActive(false);
    co_await Engine::Delay(_finishDelay, ct);
}

// Hides the prompt because a wait still pending has not reached its own hide; that wait is not
// ended here.
void PlayerMoveTutorialStep::CheatSkip(const Project::Cheats::TutorialCheatData&) { SetMoveScreenActive(false); }

} // namespace Tarnvale::Gameplay::Tutorial
