#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "game/expeditions/puzzles/PuzzleGeneratorsElevatorDoorWork.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {
class PuzzleFlow;
class PuzzleWorkBase;
class PuzzleWorldObjectId;
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The task text and icon of one state of a cables-lifts-and-waves door work.
struct PuzzleElevatorTutorialView {
    Expeditions::Puzzles::GeneratorsElevatorDoorStates State = Expeditions::Puzzles::GeneratorsElevatorDoorStates::None;
    std::string Icon;
    std::string Text;
    Localization::DynamicLocalizationBinding LocalizedText;

    static const Engine::FieldList<PuzzleElevatorTutorialView>& Fields();
};

/// The task text and icon of one state of a generators-and-lift work.
struct PuzzleElevatorGeneratorTutorialView {
    Expeditions::Puzzles::GeneratorsElevatorStates State = Expeditions::Puzzles::GeneratorsElevatorStates::None;
    std::string Icon;
    std::string Text;
    Localization::DynamicLocalizationBinding LocalizedText;

    static const Engine::FieldList<PuzzleElevatorGeneratorTutorialView>& Fields();
};

/// Follows the first door work of a puzzle state by state, one text per state, polled once a
/// second of game time; the banner plays into every state but Green and Blue. A puzzle without a
/// door work sends its events and shows nothing.
class PuzzleElevatorDoorTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetPuzzle(std::shared_ptr<World::WorldObjectIdAsset> id) { _puzzleFlowId = std::move(id); }
    std::vector<PuzzleElevatorTutorialView>& Texts() { return _puzzleElevatorTexts; }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<PuzzleElevatorDoorTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> PuzzleStepAsync(Engine::CancellationToken ct);
    void ShowState(Expeditions::Puzzles::GeneratorsElevatorDoorStates state);

    std::shared_ptr<World::WorldObjectIdAsset> _puzzleFlowId;
    /// Authored beside the puzzle; the door work is found by its type.
    std::shared_ptr<Expeditions::Puzzles::PuzzleWorldObjectId> _puzzleStepId;
    std::vector<PuzzleElevatorTutorialView> _puzzleElevatorTexts;
    TutorialInfo _info;
};

/// Follows one generators-and-lift work (by its tutorial id) state by state, polled once a second
/// of game time; the banner plays on every change but the step back from the platform to the levers.
class PuzzleElevatorGeneratorTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetPuzzle(std::shared_ptr<World::WorldObjectIdAsset> id) { _puzzleFlowId = std::move(id); }
    void SetWork(std::shared_ptr<Expeditions::Puzzles::PuzzleWorldObjectId> id) { _puzzleStepId = std::move(id); }
    std::vector<PuzzleElevatorGeneratorTutorialView>& Texts() { return _puzzleElevatorTexts; }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<PuzzleElevatorGeneratorTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> PuzzleStepAsync(Engine::CancellationToken ct);
    void ShowState(Expeditions::Puzzles::GeneratorsElevatorStates state);

    std::shared_ptr<World::WorldObjectIdAsset> _puzzleFlowId;
    std::shared_ptr<Expeditions::Puzzles::PuzzleWorldObjectId> _puzzleStepId;
    std::vector<PuzzleElevatorGeneratorTutorialView> _puzzleElevatorTexts;
    TutorialInfo _info;
};

/// Waits, once per frame, for one work of a puzzle (by its tutorial id) to be done.
class PuzzleTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetPuzzle(std::shared_ptr<World::WorldObjectIdAsset> id) { _puzzleFlowId = std::move(id); }
    void SetWork(std::shared_ptr<Expeditions::Puzzles::PuzzleWorldObjectId> id) { _puzzleStepId = std::move(id); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<PuzzleTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> PuzzleStepAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _puzzleFlowId;
    std::shared_ptr<Expeditions::Puzzles::PuzzleWorldObjectId> _puzzleStepId;
    TutorialInfo _info;
};

/// Waits for a puzzle to exist, then, once per frame, for its saved solved flag.
class PuzzleCompleteTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetPuzzle(std::shared_ptr<World::WorldObjectIdAsset> id) { _puzzleId = std::move(id); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<PuzzleCompleteTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> PuzzleCompleteAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _puzzleId;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
