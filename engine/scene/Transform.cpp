/*
 * Gives an object its place in the hierarchy and in space. World values are computed on each call
 * by going up the parent chain, and world setters convert to local values through the parent and
 * then use the local setters. Parent links and child lists live in GameObject, so reparenting and
 * reordering move ownership between its lists. Each change takes a new number from one shared
 * clock, which lets WorldChangeStamp tell whether anything up the chain has changed.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LifeCycle.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// Sets the scene on the object first, then on its descendants, depth first. The write itself is
// left to `assign`.
void SetSceneOfTree(GameObject& object, Scene* scene, void (*assign)(GameObject&, Scene*)) {
    assign(object, scene);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        SetSceneOfTree(*object.ChildAt(i), scene, assign);
}

// Main thread only, as the hierarchy is.
uint64_t g_transformClock = 0;

// Divides axis by axis and gives 0 where the divisor is 0, so no infinity or NaN enters a
// transform: (6, 4, 5) by (2, 0, 5) is (3, 0, 1).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = b[i] != 0.0f ? a[i] / b[i] : 0.0f;
    return r;
}

} // namespace

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject()->Parent();
    return parent ? parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = *GetGameObject();
    GameObject* newParent = parent ? parent->GetGameObject() : nullptr;
    if (newParent == self._parent)
        return;
    // IsChildOf is also true for the object itself, so this refuses self-parenting as well. A
    // cycle would make every walk up the chain endless.
    if (parent && parent->IsChildOf(this))
        throw ArgumentException(fmt::format("Cannot make '{}' a child of its own descendant '{}'", self.Path(),
                                            newParent->Path()));
    // With no new parent the object becomes a root of the scene it is already in.
    Scene* newScene = newParent ? newParent->_scene : self._scene;
    // Both the list it leaves and the list it joins are checked before anything changes, so a
    // throw leaves the hierarchy as it was.
    GameObject::ThrowIfListLocked(self._parent, *self._scene, "move", self._name);
    GameObject::ThrowIfListLocked(newParent, *newScene, "move", self._name);

    // Read while the old parent is still linked; after the move these calls would go through the
    // new one.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    auto& oldList = self.SiblingList();
    auto it = std::find_if(oldList.begin(), oldList.end(), [&](const auto& p) { return p.get() == &self; });
    // Ownership is held here between the two lists; erasing the entry without this move would free
    // the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    oldList.erase(it);
    (newParent ? newParent->_children : newScene->_roots).push_back(std::move(owned));
    self._parent = newParent;
    const bool sceneChanged = newScene != self._scene;
    if (sceneChanged)
        SetSceneOfTree(self, newScene, [](GameObject& o, Scene* s) { o._scene = s; });

    if (worldPositionStays) {
        // _parent is already the new one, so the setters convert the saved world values into its
        // space.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent with scale 2 gives a local scale of 3; an axis where
        // the parent's scale is 0 becomes 0.
        _localScale = parent ? SafeDivide(worldScale, parent->LossyScale()) : worldScale;
    }
    // Needed even when the local values are kept, because the world values change with the parent.
    // It also covers the scale, written above without its setter.
    MarkChanged();
    OnTransformParentChanged();
    // Comes last, when links, scene and position agree, and passes on whether the scene changed.
    LifeCycle::Refresh(self, sceneChanged);
}

Transform* Transform::Root() const {
    const GameObject* o = GetGameObject();
    while (o->Parent())
        o = o->Parent();
    return o->GetTransform();
}

int Transform::ChildCount() const {
    return static_cast<int>(GetGameObject()->ChildCount());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw ArgumentOutOfRangeException(fmt::format("Child index {} is outside 0..{} of '{}'", index,
                                                      ChildCount() - 1, GetGameObject()->Path()));
    return GetGameObject()->ChildAt(static_cast<size_t>(index))->GetTransform();
}

int Transform::SiblingIndex() const {
    const GameObject& self = *GetGameObject();
    const auto& list = self.SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self)
            return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = *GetGameObject();
    GameObject::ThrowIfListLocked(self._parent, *self._scene, "reorder", self._name);
    auto& list = self.SiblingList();
    const int from = SiblingIndex();
    // An index out of range is clamped: in a list of four, -1 becomes 0 and 99 becomes 3.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to)
        return;
    std::unique_ptr<GameObject> owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // `to` is the final position, counted after the removal. Moving A to 2 in [A, B, C, D] leaves
    // [B, C, D] and then gives [B, C, A, D].
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(GetGameObject()->SiblingList().size()) - 1);
}

// Walks up from this object, so the object itself counts as a child and the cost grows with its
// depth, not with the size of the parent's subtree.
bool Transform::IsChildOf(const Transform* parent) const {
    if (!parent)
        return false;
    for (const GameObject* o = GetGameObject(); o; o = o->Parent())
        if (o == parent->GetGameObject())
            return true;
    return false;
}

// Goes down one name at a time and takes the first live child that matches, without trying a later
// one of the same name. An empty path returns this transform, and a trailing slash changes
// nothing: "A/" finds "A".
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = GetGameObject();
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (size_t i = 0; i < current->ChildCount() && !next; ++i)
            if (current->ChildAt(i)->Name() == name && !current->ChildAt(i)->IsDestroyed())
                next = current->ChildAt(i);
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current->GetTransform();
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    _localPosition = value;
    // Stamped before OnLocalChanged, so that call already sees the new stamp.
    MarkChanged();
    OnLocalChanged();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    // Normalized on each write, so rounding errors from many small Rotate calls don't build up.
    // SetRotation ends here as well.
    _localRotation = glm::normalize(value);
    MarkChanged();
    OnLocalChanged();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    _localScale = value;
    MarkChanged();
    OnLocalChanged();
}

// Increments before it assigns, so stamps start at 1, and no two changes of any transforms share
// one.
void Transform::MarkChanged() { _changeStamp = ++g_transformClock; }

uint64_t Transform::WorldChangeStamp() const {
    uint64_t stamp = 0;
    // The largest stamp on the chain is enough because the clock is shared: with the parent at 7
    // and this at 5 the result is 7, and a later change to either exceeds it. SetParent stamps
    // too, so moving below an older parent also raises the result.
    for (const GameObject* object = GetGameObject(); object; object = object->Parent())
        stamp = std::max(stamp, object->GetTransform()->_changeStamp);
    return stamp;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return Engine::Rotation::ToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Engine::Rotation::Euler(degrees));
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    // The local position is a point in the parent's space, so it goes through the parent's
    // TransformPoint and not this one's.
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& value) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    // The parent's rotation stands on the left, so the local one is applied first.
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& value) {
    const Transform* parent = Parent();
    // Solves world = parent * local for the local rotation; the order of the factors matters.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

glm::vec3 Transform::EulerAngles() const {
    return Engine::Rotation::ToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Engine::Rotation::Euler(degrees));
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // A product per axis that leaves rotation out: 2 on the parent and 3 here give 6. It can't
    // express the skew of a rotated child under an uneven scale, which the matrix does carry.
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // The two calls don't affect each other, as both convert through the parent only. Each one
    // stamps and notifies on its own.
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * Engine::Rotation::Forward;
}

glm::vec3 Transform::Right() const {
    return Rotation() * Engine::Rotation::Right;
}

glm::vec3 Transform::Up() const {
    return Rotation() * Engine::Rotation::Up;
}

void Transform::SetForward(const glm::vec3& value) {
    SetRotation(Engine::Rotation::LookRotation(value));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    SetRotation(Engine::Rotation::LookRotation(worldPoint - Position(), worldUp));
}

void Transform::Translate(const glm::vec3& delta, bool relativeToSelf) {
    // The relative case turns delta by the world rotation but doesn't scale it, so the distance is
    // in world units either way.
    SetPosition(Position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& degrees, bool relativeToSelf) {
    const glm::quat delta = Engine::Rotation::Euler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeToSelf)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Read from right to left: a point is scaled, then rotated, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Needs a nonzero scale on each axis all the way up the chain, since otherwise the matrix has
    // no inverse.
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // One link of the chain at a time (translate * rotate * scale, as the matrices do): positions
    // are asked for many times a frame, and building 4x4 matrices up the chain costs far more.
    glm::vec3 result = point;
    for (const GameObject* object = GetGameObject(); object; object = object->Parent()) {
        const Transform& link = *object->GetTransform();
        // Each step takes the result from one object's space into its parent's. With the object at
        // (10, 0, 0), unrotated and scaled by 2, the point (1, 0, 0) becomes (12, 0, 0).
        result = link._localPosition + link._localRotation * (link._localScale * result);
    }
    return result;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    // The chain undone from the root down, one link at a time (see TransformPoint); a zero scale
    // maps to 0 on its axis.
    const Transform* parent = Parent();
    const glm::vec3 inParent = parent ? parent->InverseTransformPoint(point) : point;
    // The steps of TransformPoint in reverse: subtract the position, undo the rotation, then the
    // scale. For an unrotated root at (10, 0, 0) with scale 2, (12, 0, 0) gives (2, 0, 0) and then
    // (1, 0, 0).
    return SafeDivide(glm::inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    // Rotation only, so the length is kept; TransformVector applies scale as well.
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    // A fourth component of 0 cancels the translation, leaving rotation and scale.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

} // namespace Engine
