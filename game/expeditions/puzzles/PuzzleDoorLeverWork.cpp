/*
 * Waits for a click on the puzzle's popup, then plays a timed scene that lights three groups of
 * renderers and triggers two animators. Execute picks the path: with the done flag set it calls
 * Result, which applies the end look without waiting; otherwise it awaits the click and then
 * Complete. Both paths must leave the same materials and triggers behind, so a change to one
 * belongs in the other too. OnInit fetches the view and services that the scene uses, and OnClear
 * drops the services.
 */
#include "game/expeditions/puzzles/PuzzleDoorLeverWork.h"

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleLighting.h"
#include "game/expeditions/puzzles/PuzzleView.h"
#include "game/expeditions/world/ExpeditionCutIn.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/input/PlayerInputService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

const int PuzzleDoorLeverWork::Use = Engine::Animator::StringToHash("Use");
const int PuzzleDoorLeverWork::Open = Engine::Animator::StringToHash("Open");

// Copies the authored references only. The view and both services stay empty until the copy's own
// OnInit, and the scene pointers still lead to the source's objects until OnCopied remaps them.
PuzzleDoorLeverWork::PuzzleDoorLeverWork(const PuzzleDoorLeverWork& other)
    : PuzzleWorkBase(other), _leverRenderer(other._leverRenderer), _cableRenderer(other._cableRenderer),
      _doorRenderer(other._doorRenderer), _cableCameraTarget(other._cableCameraTarget), _doorCameraTarget(other._doorCameraTarget),
      _newMaterial(other._newMaterial), _leverAnimator(other._leverAnimator), _doorAnimator(other._doorAnimator) {}

// Call it before OnInit, because renderer lists set later would miss the slot check made there.
void PuzzleDoorLeverWork::SetParts(Parts parts) {
    _leverRenderer = std::move(parts.lever);
    _cableRenderer = std::move(parts.cable);
    _doorRenderer = std::move(parts.door);
    _cableCameraTarget = parts.cableCameraTarget;
    _doorCameraTarget = parts.doorCameraTarget;
    _newMaterial = std::move(parts.newMaterial);
    _leverAnimator = parts.leverAnimator;
    _doorAnimator = parts.doorAnimator;
}

void PuzzleDoorLeverWork::OnInit() {
    PuzzleWorkBase::OnInit();
    PuzzleLighting::CheckSlots(_leverRenderer, WorkName(), "_leverRenderer");
    PuzzleLighting::CheckSlots(_cableRenderer, WorkName(), "_cableRenderer");
    PuzzleLighting::CheckSlots(_doorRenderer, WorkName(), "_doorRenderer");
    // Either service may be absent: Complete passes the raw pointers on to the cut-ins, which also
    // take null for the parts they don't use.
    _cameraTargetingService = Flow()->TryResolve<Interaction::ICameraTargetingService>();
    _playerInputService = Flow()->TryResolve<Player::PlayerInputService>();
    _puzzleView = Flow()->Get<PuzzleView>();
    // The view is mandatory, since Execute waits on its click stream and could never start the
    // scene without it.
    if (!_puzzleView)
        throw Engine::InvalidOperationException("Puzzle work '" + WorkName() + "': its puzzle has no PuzzleView to pull the lever from.");
}

void PuzzleDoorLeverWork::OnClear() {
    _cameraTargetingService.reset();
    _playerInputService.reset();
    PuzzleWorkBase::OnClear();
}

Engine::Task<> PuzzleDoorLeverWork::Execute(Engine::CancellationToken ct) {
    if (DoneFlag()) {
        Result();
        co_return;
    }
    co_await Engine::FirstAsync(_puzzleView->OnPopupClickAsObservable(), ct);
    co_await Complete(ct);
}

// Without the focus waits the delays add up to 4.3: the lever lights at 0.3, the cable at 0.8, the
// door at 2.3, the door animator fires at 2.8, and control returns at 4.3.
Engine::Task<> PuzzleDoorLeverWork::Complete(Engine::CancellationToken ct) {
    // The helpers give the block and each camera request back on every way out of the scene.
    ExpeditionCutIn block(_playerInputService.get(), nullptr, nullptr);
    if (_leverAnimator)
        _leverAnimator->SetTrigger(Use);
    co_await Engine::Delay(0.3, ct);
    PuzzleLighting::Light(_leverRenderer, _newMaterial);
    {
        // The inner scope ends the cable's camera request before the door's is made, so the two
        // never overlap.
        ExpeditionCutIn cable(nullptr, _cameraTargetingService.get(), _cableCameraTarget);
        co_await cable.WaitForFocusAsync(ct);
        // The pause comes after the focus wait, so the material changes while the camera is
        // already on the cable.
        co_await Engine::Delay(0.5, ct);
        PuzzleLighting::Light(_cableRenderer, _newMaterial);
        co_await Engine::Delay(1.0, ct);
    }
    ExpeditionCutIn door(nullptr, _cameraTargetingService.get(), _doorCameraTarget);
    co_await door.WaitForFocusAsync(ct);
    co_await Engine::Delay(0.5, ct);
    PuzzleLighting::Light(_doorRenderer, _newMaterial);
    co_await Engine::Delay(0.5, ct);
    if (_doorAnimator)
        _doorAnimator->SetTrigger(Open);
    co_await Engine::Delay(1.5, ct);
    // The camera request goes back before the input block, so the player regains control last.
    door.Release();
    block.Release();
}

void PuzzleDoorLeverWork::Result() {
    PuzzleLighting::Light(_leverRenderer, _newMaterial);
    PuzzleLighting::Light(_cableRenderer, _newMaterial);
    PuzzleLighting::Light(_doorRenderer, _newMaterial);
    // The animators are optional: OnInit does not check them, so every use tests for null.
    if (_leverAnimator)
        _leverAnimator->SetTrigger(Use);
    if (_doorAnimator)
        _doorAnimator->SetTrigger(Open);
}

void PuzzleDoorLeverWork::OnCopied(const Engine::CopyMap& map) {
    PuzzleWorkBase::OnCopied(map);
    // The reference to each pointer lets the loop rewrite the list entries in place. The material
    // is not remapped, so copies share it with their source.
    for (auto* list : {&_leverRenderer, &_cableRenderer, &_doorRenderer})
        for (auto*& renderer : *list)
            renderer = map.MapAs(renderer);
    _cableCameraTarget = map.MapAs(_cableCameraTarget);
    _doorCameraTarget = map.MapAs(_doorCameraTarget);
    _leverAnimator = map.MapAs(_leverAnimator);
    _doorAnimator = map.MapAs(_doorAnimator);
}

const Engine::FieldList<PuzzleDoorLeverWork>& PuzzleDoorLeverWork::Fields() {
    using F = PuzzleDoorLeverWork;
    // The view and the services are left out because OnInit looks them up anew.
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("PuzzleDoorLeverWork")
                                                   .Base(PuzzleWorkBase::Fields())
                                                   .Field("_leverRenderer", &F::_leverRenderer)
                                                   .Field("_cableRenderer", &F::_cableRenderer)
                                                   .Field("_doorRenderer", &F::_doorRenderer)
                                                   .Field("_cableCameraTarget", &F::_cableCameraTarget)
                                                   .Field("_doorCameraTarget", &F::_doorCameraTarget)
                                                   .Field("_newMaterial", &F::_newMaterial)
                                                   .Field("_leverAnimator", &F::_leverAnimator)
                                                   .Field("_doorAnimator", &F::_doorAnimator);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
