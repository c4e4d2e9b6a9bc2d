/*
 * Chooses one virtual camera per update and writes its state, or a blend towards it, to the Camera
 * on the same object. UpdateBrain runs the whole sequence: advance the blend, pick, switch if the
 * pick changed, update the cameras involved, then apply the result. All brains share one list of
 * enabled brains and one override hook, both kept in function-local statics that are built on
 * first use.
 */
#include "engine/render/CameraBrain.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

ActiveList<CameraBrain>& Brains() {
    static ActiveList<CameraBrain> list;
    return list;
}

CameraBrain::BlendOverride& OverrideHook() {
    static CameraBrain::BlendOverride hook;
    return hook;
}

} // namespace

const FieldList<CameraBrain>& CameraBrain::Fields() {
    static const FieldList<CameraBrain> fields = FieldList<CameraBrain>("CameraBrain")
        .Field("_defaultBlend", &CameraBrain::_defaultBlend)
        .Field("_ignoreTimeScale", &CameraBrain::_ignoreTimeScale);
    return fields;
}

// Copies the settings only. The live camera and any running blend stay behind, so the copy starts
// with no live camera and its first pick cuts.
CameraBrain::CameraBrain(const CameraBrain& other)
    : Component(other), _defaultBlend(other._defaultBlend), _ignoreTimeScale(other._ignoreTimeScale) {}

// Removes the brain here as well as in OnDisable, so the shared list keeps no pointer to a
// destroyed brain.
CameraBrain::~CameraBrain() { Brains().Remove(this); }

void CameraBrain::OnEnable() { Brains().Add(this); }
void CameraBrain::OnDisable() { Brains().Remove(this); }

Camera* CameraBrain::OutputCamera() const { return GetGameObject()->GetComponent<Camera>(); }

VirtualCamera* CameraBrain::PickLiveCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VirtualCamera::ActiveCameras()) {
        // The activation sequence breaks ties: with priorities 10, 20, 20 and sequences 3, 1, 2,
        // the third camera wins.
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->ActivationSequence() > best->ActivationSequence()))
            best = camera;
    }
    return best;
}

void CameraBrain::SwitchTo(VirtualCamera* next) {
    VirtualCamera* previous = _live.Get();
    _live = next ? next->GetHandleAs<VirtualCamera>() : Handle<VirtualCamera>();
    if (next)
        next->ForgetPreviousState();
    // A blend needs both ends. The first pick, a previous camera that was destroyed, or no next
    // camera all drop the running blend instead.
    if (!previous || !next) {
        _blend.reset();
        return;
    }
    // A camera's own blend-in is the default for blends into it; the global hook still has its say.
    const CameraBlendDefinition& defaultBlend = next->BlendIn() ? *next->BlendIn() : _defaultBlend;
    CameraBlendDefinition definition = defaultBlend;
    if (const BlendOverride& hook = OverrideHook())
        definition = hook(previous, next, defaultBlend, this);
    if (definition.IsCut()) {
        _blend.reset();
        return;
    }
    if (_blend) {
        // Evaluated before emplace destroys the old blend. The previous camera was that blend's
        // target, so this is the mid-blend view, and the new blend starts from it without a jump.
        const CameraState frozen = _blend->Evaluate(previous->State());
        VirtualCamera* usedA = _blend->From();
        _blend.emplace(frozen, usedA, previous, next, definition);
    } else {
        _blend.emplace(previous, next, definition);
    }
}

void CameraBrain::UpdateBrain(float deltaTime) {
    // Time moves before the pick, so a blend started later in this update begins at time 0, and a
    // finished one is gone before SwitchTo could freeze it.
    if (_blend) {
        _blend->Advance(deltaTime);
        if (_blend->IsComplete())
            _blend.reset();
    }
    VirtualCamera* pick = PickLiveCamera();
    if (pick != _live.Get())
        SwitchTo(pick);
    VirtualCamera* live = _live.Get();
    if (!live)
        return;
    const CameraState& target = live->UpdateState(deltaTime);
    if (_blend) {
        // The source keeps moving during the blend, and must be updated before Evaluate reads its
        // state below. A frozen blend has no source to update.
        if (VirtualCamera* from = _blend->From(); from && from != live)
            from->UpdateState(deltaTime);
    }
    Camera* camera = OutputCamera();
    if (!camera)
        return;
    camera->ApplyState(_blend ? _blend->Evaluate(target) : target);
}

void CameraBrain::SetBlendOverride(BlendOverride hook) { OverrideHook() = std::move(hook); }
const CameraBrain::BlendOverride& CameraBrain::GetBlendOverride() { return OverrideHook(); }
const std::vector<CameraBrain*>& CameraBrain::ActiveBrains() { return Brains().Items(); }

} // namespace Engine
