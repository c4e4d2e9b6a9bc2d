/*
 * Runs the four tutorial steps that follow a puzzle. Each step hands its base a single sub-step,
 * whose coroutine resolves the puzzle from its world object id, shows the task block, aims the
 * focus and waits for a work to be done or the puzzle to be solved. The two elevator kinds also
 * write the text of the current state into their own _info before showing it, and poll on a timer;
 * the other two wait on a plain condition. An id that is not set or a work that does not fit ends
 * the coroutine with an exception naming the step's path.
 */
#include "game/progression/steps/PuzzleTutorialSteps.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/Guid.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleTutorialView.h"
#include "game/expeditions/puzzles/PuzzleWorkBase.h"
#include "game/expeditions/puzzles/PuzzleWorldObjectId.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

namespace Puzzles = Expeditions::Puzzles;

/// The elevator kinds poll their work this often, in seconds of game time.
constexpr double kStatePollSeconds = 1.0;

std::string Fail(const std::string& path, const std::string& what) { return "Step '" + path + "': " + what; }

// Returns a reference into the asset, so the result is good only while the step keeps that asset
// and its id. An empty asset pointer and an asset without an id give the same message; `field`
// tells the author which one to fill in.
const World::WorldObjectId& RequireId(const std::shared_ptr<World::WorldObjectIdAsset>& asset, const std::string& path,
                                      const char* field) {
    if (!asset || !asset->Id())
        throw Engine::InvalidOperationException(Fail(path, std::string(field) + " is not set."));
    return *asset->Id();
}

/// The first work of the sequence whose tutorial id has the GUID of `id`.
Puzzles::PuzzleWorkBase& FindWork(Puzzles::PuzzleFlow& puzzle, const std::shared_ptr<Puzzles::PuzzleWorldObjectId>& id,
                                  const std::string& path) {
    // An unset `id` skips the search and drops to the throw below, which prints "(unset)". GUIDs
    // are compared, not pointers, so two separate id objects with equal GUIDs match. Null works
    // and works without a tutorial id are passed over.
    if (id)
        for (auto* work : puzzle.Works())
            if (work && work->TutorialView().Id && work->TutorialView().Id->GetGuid() == id->GetGuid())
                return *work;
    throw Engine::InvalidOperationException(
        Fail(path, "puzzle '" + puzzle.GetGameObject()->Name() + "' has no work with _puzzleStepId " +
                       (id ? id->GetGuid().ToString() : std::string("(unset)")) + "."));
}

/// A work without tutorial id keeps no saved done flag to wait for. The flag itself is read through
/// the work at each check: a puzzle that starts again may bind a new one.
void RequireDoneFlag(const Puzzles::PuzzleWorkBase& work, const std::string& path) {
    if (!work.TutorialView().Persistence)
        throw Engine::InvalidOperationException(
            Fail(path, "puzzle work '" + work.GetGameObject()->Name() + "' has no tutorial id, so no done flag."));
}

/// Puts the first view of `state` into the task block.
template <typename View, typename State>
void TakeStateText(TutorialInfo& info, const std::vector<View>& views, State state, const std::string& path) {
    // The first entry for a state wins, so a later duplicate has no effect. Only `info` changes
    // here; the caller must show the screen afterwards for the player to see it.
    for (const View& view : views) {
        if (view.State != state)
            continue;
        info.UpdateTaskText({view.LocalizedText, view.Text});
        info.SetIcon(view.Icon);
        return;
    }
    // Reached when no entry matches, an empty list included, so every state the work can report to
    // the step needs an authored entry. The state is printed as its enum number.
    throw Engine::InvalidOperationException(
        Fail(path, "_puzzleElevatorTexts has no entry for state " + std::to_string(static_cast<int>(state)) + "."));
}

// Shared by the two view structs, which have the same member names but different State enums. The
// static list exists once per View type, so `name` counts only on the first call for that type.
template <typename View>
const Engine::FieldList<View>& ViewFields(const char* name) {
    static const Engine::FieldList<View> fields = Engine::FieldList<View>(name)
                                                      .Field("State", &View::State, Engine::FieldFlag::Public)
                                                      .Field("Icon", &View::Icon, Engine::FieldFlag::Public)
                                                      .Field("Text", &View::Text, Engine::FieldFlag::Public)
                                                      .Field("LocalizedText", &View::LocalizedText, Engine::FieldFlag::Public);
    return fields;
}

} // namespace

const Engine::FieldList<PuzzleElevatorTutorialView>& PuzzleElevatorTutorialView::Fields() {
    return ViewFields<PuzzleElevatorTutorialView>("PuzzleElevatorTutorialView");
}

const Engine::FieldList<PuzzleElevatorGeneratorTutorialView>& PuzzleElevatorGeneratorTutorialView::Fields() {
    return ViewFields<PuzzleElevatorGeneratorTutorialView>("PuzzleElevatorGeneratorTutorialView");
}

// ---- PuzzleElevatorDoorTutorialStep ---------------------------------------------------------

const Engine::FieldList<PuzzleElevatorDoorTutorialStep>& PuzzleElevatorDoorTutorialStep::Fields() {
    using S = PuzzleElevatorDoorTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PuzzleElevatorDoorTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_puzzleFlowId", &S::_puzzleFlowId)
                                                   .Field("_puzzleStepId", &S::_puzzleStepId)
                                                   .Field("_puzzleElevatorTexts", &S::_puzzleElevatorTexts)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> PuzzleElevatorDoorTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    // The lambda only starts the coroutine. `this` and the token are passed on by value, so the
    // running coroutine does not refer back to the lambda's captures, but the step itself must
    // outlive it.
    return {[this, ct] { return PuzzleStepAsync(ct); }};
}

// The text goes in first because ShowScreen is given _info. If the state has no entry, the throw
// comes before the screen is touched.
void PuzzleElevatorDoorTutorialStep::ShowState(Puzzles::GeneratorsElevatorDoorStates state) {
    TakeStateText(_info, _puzzleElevatorTexts, state, Path());
    ShowScreen(_info, nullptr, false, nullptr);
}

// Finds the door work by type, shows the Green text, then lets each change of the work's state
// drive the text until the work is done. State changes and finishing are seen at the next poll, so
// up to about a second late.
Engine::Task<> PuzzleElevatorDoorTutorialStep::PuzzleStepAsync(Engine::CancellationToken ct) {
    using States = Puzzles::GeneratorsElevatorDoorStates;
    auto* puzzle = GetObject<Puzzles::PuzzleFlow>(RequireId(_puzzleFlowId, Path(), "_puzzleFlowId"));
    if (!puzzle)
        throw Engine::InvalidOperationException(Fail(Path(), "no puzzle has the _puzzleFlowId."));
    Puzzles::PuzzleGeneratorsElevatorDoorWork* work = nullptr;
    // The cast gives null for a null entry or another kind of work, so `work` is null after the
    // loop unless a door work was met. With several, the first in the puzzle's order is followed.
    for (auto* candidate : puzzle->Works())
        if ((work = dynamic_cast<Puzzles::PuzzleGeneratorsElevatorDoorWork*>(candidate)))
            break;
    // Sent before the check for a door work, so a puzzle without one still gets its start event.
    // No state text has been put into _info by this run yet, unlike in the generator step.
    SendStepStartAnalytics(&_info);
    if (!work)
        co_return;
    RequireDoneFlag(*work, Path());
    // The run starts from Green whatever the work's real state is, so Green needs a text even if
    // the work is already past it. The first pass of the loop then corrects it: a work in Blue
    // gets its text without a banner, while one in a state other than Green or Blue plays the
    // banner first.
    States current = States::Green;
    ShowState(current);
    Engine::Transform* const startTarget = work->GetTarget();
    if (_info.FocusOnStart())
        FocusTargetAsync(startTarget);
    SetFocusTarget(startTarget);
    while (!work->IsDone()) {
        if (work->State != current) {
            // Taken before the banner, so the text shown after it belongs to the change that
            // caused it. If the state moves on during the banner, the next pass sees the
            // difference and handles it as a further change.
            current = work->State;
            if (current != States::Green && current != States::Blue)
                co_await ShowComplete();
            ShowState(current);
            // Skips the delay, so that done flag and state are checked again at once; the target
            // is looked at only on a pass where the state held still.
            continue;
        }
        // Always against the start target: a target that comes back to it is not set again.
        if (work->GetTarget() != startTarget)
            SetFocusTarget(work->GetTarget());
        // The token is passed here so that cancelling the step can end the wait between two polls.
        co_await Engine::Delay(kStatePollSeconds, ct);
    }
    auto finished = [work] { return work->IsDone(); };
    co_await Engine::WaitUntil(finished, ct);
}

// ---- PuzzleElevatorGeneratorTutorialStep ----------------------------------------------------

const Engine::FieldList<PuzzleElevatorGeneratorTutorialStep>& PuzzleElevatorGeneratorTutorialStep::Fields() {
    using S = PuzzleElevatorGeneratorTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PuzzleElevatorGeneratorTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_puzzleFlowId", &S::_puzzleFlowId)
                                                   .Field("_puzzleStepId", &S::_puzzleStepId)
                                                   .Field("_puzzleElevatorTexts", &S::_puzzleElevatorTexts)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> PuzzleElevatorGeneratorTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PuzzleStepAsync(ct); }};
}

void PuzzleElevatorGeneratorTutorialStep::ShowState(Puzzles::GeneratorsElevatorStates state) {
    TakeStateText(_info, _puzzleElevatorTexts, state, Path());
    ShowScreen(_info, nullptr, false, nullptr);
}

// Finds the work by its tutorial id, shows the FixCable text, then follows the work's state and
// target until it is done. The focus is set again on each pass, since the target may change while
// the state does not.
Engine::Task<> PuzzleElevatorGeneratorTutorialStep::PuzzleStepAsync(Engine::CancellationToken ct) {
    using States = Puzzles::GeneratorsElevatorStates;
    auto* puzzle = GetObject<Puzzles::PuzzleFlow>(RequireId(_puzzleFlowId, Path(), "_puzzleFlowId"));
    if (!puzzle)
        throw Engine::InvalidOperationException(Fail(Path(), "no puzzle has the _puzzleFlowId."));
    Puzzles::PuzzleWorkBase& found = FindWork(*puzzle, _puzzleStepId, Path());
    // The first text comes before the start event, which then carries its name.
    ShowState(States::FixCable);
    SendStepStartAnalytics(&_info);
    // The work was matched by id alone, so its type is still open. A mismatch throws only after
    // the first text and the start event have gone out.
    auto* work = dynamic_cast<Puzzles::PuzzleElevatorGeneratorsWork*>(&found);
    if (!work)
        throw Engine::InvalidOperationException(
            Fail(Path(), "puzzle work '" + found.GetGameObject()->Name() + "' is not a generators-and-lift work."));
    RequireDoneFlag(*work, Path());
    if (_info.FocusOnStart())
        FocusTargetAsync(work->GetTarget());
    SetFocusTarget(work->GetTarget());
    States current = States::FixCable;
    while (!work->IsDone()) {
        // Compares the state on screen with the new one, so it must run before `current` is
        // overwritten. MoveToPlatform to TurnLever skips the banner; TurnLever to MoveToPlatform
        // plays it.
        if (work->State != current) {
            // Enemies switching a lever off send the player back from the platform: no banner for that.
            if (!(current == States::MoveToPlatform && work->State == States::TurnLever))
                co_await ShowComplete();
            // Read again after the banner, because the state may have moved on meanwhile. If
            // FixCable gives way to TurnLever and the work reaches MoveToPlatform during the
            // banner, the MoveToPlatform text comes next and the TurnLever text is never shown for
            // that change.
            current = work->State;
            ShowState(current);
            SetFocusTarget(work->GetTarget());
            continue;
        }
        SetFocusTarget(work->GetTarget());
        co_await Engine::Delay(kStatePollSeconds, ct);
    }
    auto finished = [work] { return work->IsDone(); };
    co_await Engine::WaitUntil(finished, ct);
}

// ---- PuzzleTutorialStep ---------------------------------------------------------------------

const Engine::FieldList<PuzzleTutorialStep>& PuzzleTutorialStep::Fields() {
    using S = PuzzleTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PuzzleTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_puzzleFlowId", &S::_puzzleFlowId)
                                                   .Field("_puzzleStepId", &S::_puzzleStepId)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> PuzzleTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PuzzleStepAsync(ct); }};
}

// Sends the start event before any lookup, so it goes out even when an unset id or an unknown work
// then throws. After that the step shows its one fixed text and waits for the chosen work.
Engine::Task<> PuzzleTutorialStep::PuzzleStepAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    auto* puzzle = GetObject<Puzzles::PuzzleFlow>(RequireId(_puzzleFlowId, Path(), "_puzzleFlowId"));
    if (!puzzle)
        throw Engine::InvalidOperationException(Fail(Path(), "no puzzle has the _puzzleFlowId."));
    Puzzles::PuzzleWorkBase& work = FindWork(*puzzle, _puzzleStepId, Path());
    ShowScreen(_info, nullptr, false, nullptr);
    Engine::Transform* focus = work.TutorialView().FocusTarget;
    if (_info.FocusOnStart())
        FocusTargetAsync(focus);
    SetFocusTarget(focus);
    // Checked just before the wait, which could otherwise have no saved flag to wait for; screen
    // and focus are already set by then.
    RequireDoneFlag(work, Path());
    // The check captures a pointer because capturing the reference `work` by value would copy the
    // work object itself.
    Puzzles::PuzzleWorkBase* followed = &work;
    auto finished = [followed] { return followed->IsDone(); };
    co_await Engine::WaitUntil(finished, ct);
}

// ---- PuzzleCompleteTutorialStep -------------------------------------------------------------

const Engine::FieldList<PuzzleCompleteTutorialStep>& PuzzleCompleteTutorialStep::Fields() {
    using S = PuzzleCompleteTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PuzzleCompleteTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_puzzleId", &S::_puzzleId)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> PuzzleCompleteTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return PuzzleCompleteAsync(ct); }};
}

Engine::Task<> PuzzleCompleteTutorialStep::PuzzleCompleteAsync(Engine::CancellationToken ct) {
    // Called only for its throw. The lookup below takes the asset's id pointer rather than the
    // reference returned here.
    RequireId(_puzzleId, Path(), "_puzzleId");
    // The puzzle may not exist yet. Screen and start event come after this wait, so the player
    // sees no task until there is a puzzle to solve.
    auto* puzzle = co_await GetObjectAsync<Puzzles::PuzzleFlow>(_puzzleId->Id(), ct);
    ShowScreen(_info, nullptr, false, nullptr);
    SendStepStartAnalytics(&_info);
    // A puzzle found without its persistent component is an error here, not something to wait for.
    if (!puzzle->PuzzlePersistentComponent())
        throw Engine::InvalidOperationException(
            Fail(Path(), "puzzle '" + puzzle->GetGameObject()->Name() + "' has no solved flag yet."));
    auto finished = [puzzle] { return puzzle->IsSolved(); };
    co_await Engine::WaitUntil(finished, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
