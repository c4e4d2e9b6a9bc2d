/*
 * Computes a camera's position, rotation and lens each update and tracks which cameras are
 * enabled. UpdateState starts from the transform, lets the body and aim stages change the state,
 * then writes it back, so each frame builds on the last. OnEnable and OnDisable keep the shared
 * list, and a shared counter stamps the enable order.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/CameraStage.h"

namespace Engine {

namespace {

ActiveList<VirtualCamera>& VirtualCameras() {
    static ActiveList<VirtualCamera> list;
    return list;
}

// Incremented before use, so the first camera enabled gets 1 and 0 means never enabled.
uint64_t& ActivationCounter() {
    static uint64_t counter = 0;
    return counter;
}

} // namespace

const FieldList<VirtualCamera>& VirtualCamera::Fields() {
    static const FieldList<VirtualCamera> fields = FieldList<VirtualCamera>("VirtualCamera")
        .Field("_priority", &VirtualCamera::_priority)
        .Field("_follow", &VirtualCamera::_follow)
        .Field("_lookAt", &VirtualCamera::_lookAt)
        .Field("_lens", &VirtualCamera::_lens)
        .Field("_hasBlendIn", &VirtualCamera::_hasBlendIn)
        .Field("_blendIn", &VirtualCamera::_blendIn);
    return fields;
}

// The computed state, snap flag and enable stamp start fresh. The targets are still the original's
// until OnCopied maps them.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other), _priority(other._priority), _hasBlendIn(other._hasBlendIn), _blendIn(other._blendIn),
      _follow(other._follow), _lookAt(other._lookAt), _lens(other._lens) {}

// Removes the raw pointer here too, so the list can't keep a destroyed camera.
VirtualCamera::~VirtualCamera() { VirtualCameras().Remove(this); }

void VirtualCamera::OnEnable() {
    _activationSequence = ++ActivationCounter();
    _hasPreviousState = false;
    VirtualCameras().Add(this);
}

void VirtualCamera::OnDisable() { VirtualCameras().Remove(this); }

void VirtualCamera::OnCopied(const CopyMap& map) {
    _follow = map.MapAs(_follow);
    _lookAt = map.MapAs(_lookAt);
}

// Component order decides when several stages share a kind.
CameraStage* VirtualCamera::StageOf(CameraStageKind kind) const {
    for (size_t i = 0; i < GetGameObject()->ComponentCount(); ++i)
        if (auto* stage = dynamic_cast<CameraStage*>(GetGameObject()->ComponentAt(i));
            stage && stage->Enabled() && !stage->IsDestroyed() && stage->Kind() == kind)
            return stage;
    return nullptr;
}

const CameraState& VirtualCamera::UpdateState(float deltaTime) {
    const bool snap = !_hasPreviousState || deltaTime <= 0.0f;
    Transform* transform = GetTransform();
    _state.Position = transform->Position();
    _state.Rotation = transform->Rotation();
    _state.Lens = _lens;
    // The body goes first so that the aim turns from the new position.
    if (CameraStage* body = StageOf(CameraStageKind::Body))
        body->Mutate(*this, _state, deltaTime, snap);
    if (CameraStage* aim = StageOf(CameraStageKind::Aim))
        aim->Mutate(*this, _state, deltaTime, snap);
    transform->SetPositionAndRotation(_state.Position, _state.Rotation);
    _hasPreviousState = true;
    // Refers to the member, so the next update overwrites what the caller holds.
    return _state;
}

void VirtualCamera::ForceCameraPosition(const glm::vec3& position) {
    GetTransform()->SetPosition(position);
    _state.Position = position;
    _state.Rotation = GetTransform()->Rotation();
    _hasPreviousState = false;
}

// Read from the live transform, so moves made outside UpdateState show up at once.
CameraState VirtualCamera::State() const {
    CameraState state;
    state.Position = GetTransform()->Position();
    state.Rotation = GetTransform()->Rotation();
    state.Lens = _lens;
    return state;
}

const std::vector<VirtualCamera*>& VirtualCamera::ActiveCameras() { return VirtualCameras().Items(); }

} // namespace Engine
