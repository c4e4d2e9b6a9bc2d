/*
 * Plays one lever of a puzzle, either as a timed scene or as an instant jump to its end state.
 * Execute chooses by the saved done flag: when it is set, Result applies everything at once,
 * otherwise the work waits for a press from the puzzle's PuzzleView and runs Complete. Both paths
 * leave the lever lit, the listed objects off and the "Use" trigger set, so a change to one end
 * state has to be made in the other too. OnInit has to run first, because it finds the view and
 * checks the renderers that the later steps use unchecked.
 */
#include "game/expeditions/puzzles/PuzzleLeverDisabledWork.h"

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleLighting.h"
#include "game/expeditions/puzzles/PuzzleView.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/input/PlayerInputService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

const int PuzzleLeverDisabledWork::Use = Engine::Animator::StringToHash("Use");

// Takes over the authored fields alone; the view and the services stay null until the copy's own
// OnInit. The scene pointers still name the source's objects until OnCopied maps them.
PuzzleLeverDisabledWork::PuzzleLeverDisabledWork(const PuzzleLeverDisabledWork& other)
    : PuzzleWorkBase(other), _disabledObjects(other._disabledObjects), _camTarget(other._camTarget), _newMaterial(other._newMaterial),
      _leverRenderer(other._leverRenderer), _leverAnimator(other._leverAnimator) {}

void PuzzleLeverDisabledWork::SetParts(Parts parts) {
    _disabledObjects = std::move(parts.disabledObjects);
    _camTarget = parts.camTarget;
    _newMaterial = std::move(parts.newMaterial);
    _leverRenderer = std::move(parts.lever);
    _leverAnimator = parts.leverAnimator;
}

void PuzzleLeverDisabledWork::OnInit() {
    PuzzleWorkBase::OnInit();
    // Light indexes slot 1 without a check of its own, so a null renderer or one with a single
    // slot has to be stopped here.
    PuzzleLighting::CheckSlots(_leverRenderer, WorkName(), "_leverRenderer");
    _cameraTargetingService = Flow()->TryResolve<Interaction::ICameraTargetingService>();
    _playerInputService = Flow()->TryResolve<Player::PlayerInputService>();
    _puzzleView = Flow()->Get<PuzzleView>();
    // Execute dereferences the view, so it is required; the two services are merely handed on as
    // pointers and go unchecked.
    if (!_puzzleView)
        throw Engine::InvalidOperationException("Puzzle work '" + WorkName() + "': its puzzle has no PuzzleView to pull the lever from.");
}

void PuzzleLeverDisabledWork::OnClear() {
    _cameraTargetingService.reset();
    _playerInputService.reset();
    PuzzleWorkBase::OnClear();
}

void PuzzleLeverDisabledWork::SwitchOff() {
    for (auto* object : _disabledObjects)
        if (object)
            object->SetActive(false);
}

Engine::Task<> PuzzleLeverDisabledWork::Execute(Engine::CancellationToken ct) {
    // RequiresId is true for this work, so OnInit has already refused a missing id and DoneFlag
    // finds a flag to read.
    if (DoneFlag()) {
        Result();
        co_return;
    }
    co_await Engine::FirstAsync(_puzzleView->OnPopupClickAsObservable(), ct);
    co_await Complete(ct);
}

Engine::Task<> PuzzleLeverDisabledWork::Complete(Engine::CancellationToken ct) {
    // Two separate cut-ins let input and camera start at different times: input is held from the
    // first frame, the camera moves once the lever is lit.
    ExpeditionCutIn block(_playerInputService.get(), nullptr, nullptr);
    if (_leverAnimator)
        _leverAnimator->SetTrigger(Use);
    co_await Engine::Delay(0.3, ct);
    PuzzleLighting::Light(_leverRenderer, _newMaterial);
    ExpeditionCutIn camera(nullptr, _cameraTargetingService.get(), _camTarget);
    co_await camera.WaitForFocusAsync(ct);
    // The fixed delays add up to 0.3 + 0.5 + 1.0 = 1.8, plus however long the focus takes. The
    // objects go off between the last two, while the camera is on its target.
    co_await Engine::Delay(0.5, ct);
    SwitchOff();
    co_await Engine::Delay(1.0, ct);
    // The camera is let go before the input, so the player does not get control back ahead of it.
    camera.Release();
    block.Release();
}

void PuzzleLeverDisabledWork::Result() {
    PuzzleLighting::Light(_leverRenderer, _newMaterial);
    SwitchOff();
    if (_leverAnimator)
        _leverAnimator->SetTrigger(Use);
}

void PuzzleLeverDisabledWork::OnCopied(const Engine::CopyMap& map) {
    PuzzleWorkBase::OnCopied(map);
    // The copy's pointers are swapped for their counterparts in the map. The material is not
    // mapped: source and copy share it.
    for (auto*& object : _disabledObjects)
        object = map.MapAs(object);
    _camTarget = map.MapAs(_camTarget);
    for (auto*& renderer : _leverRenderer)
        renderer = map.MapAs(renderer);
    _leverAnimator = map.MapAs(_leverAnimator);
}

const Engine::FieldList<PuzzleLeverDisabledWork>& PuzzleLeverDisabledWork::Fields() {
    using F = PuzzleLeverDisabledWork;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("PuzzleLeverDisabledWork")
                                                   .Base(PuzzleWorkBase::Fields())
                                                   .Field("_disabledObjects", &F::_disabledObjects)
                                                   .Field("_camTarget", &F::_camTarget)
                                                   .Field("_newMaterial", &F::_newMaterial)
                                                   .Field("_leverRenderer", &F::_leverRenderer)
                                                   .Field("_leverAnimator", &F::_leverAnimator);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
