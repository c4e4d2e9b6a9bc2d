/*
 * Keeps a list of animators it does not own and steps them at the player loop's Update timing. Add
 * and Remove change an animator's `_system` pointer together with its list entry, so it belongs to
 * one system at most. Removal during a walk only empties the slot, and the outermost Update closes
 * the gaps afterwards.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace Engine {

namespace {
AnimatorSystem* s_current = nullptr;
}

AnimatorSystem::~AnimatorSystem() {
    Detach();
    // Animators still listed outlive the system, so their back pointers are cleared; a later Add
    // or Remove would otherwise follow a dangling one.
    for (Animator* a : _animators)
        if (a)
            a->_system = nullptr;
    if (s_current == this)
        s_current = nullptr;
}

AnimatorSystem* AnimatorSystem::TryCurrent() noexcept { return s_current; }

AnimatorSystem* AnimatorSystem::SetCurrent(AnimatorSystem* system) noexcept {
    AnimatorSystem* previous = s_current;
    s_current = system;
    return previous;
}

void AnimatorSystem::Attach(PlayerLoop& loop) {
    // Detaching first keeps the system registered with one loop at most, even when it is attached
    // twice.
    Detach();
    loop.AddSystem(PlayerLoopTiming::Update, PlayerLoopOrder::Animators, this);
    _loop = &loop;
}

void AnimatorSystem::Detach() {
    if (_loop)
        _loop->RemoveSystem(PlayerLoopTiming::Update, this);
    _loop = nullptr;
}

void AnimatorSystem::Add(Animator* animator) {
    if (!animator || animator->_system == this)
        return;
    if (animator->_system)
        animator->_system->Remove(animator);
    animator->_system = this;
    _animators.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    if (!animator || animator->_system != this)
        return;
    animator->_system = nullptr;
    const auto it = std::find(_animators.begin(), _animators.end(), animator);
    if (it == _animators.end())
        return;
    // Erasing during a walk would shift the later animators down one index, and the walk would
    // skip one.
    if (_updating > 0) {
        *it = nullptr; // compacted after the walk
        _needsCompact = true;
    } else {
        _animators.erase(it);
    }
}

int AnimatorSystem::Count() const {
    return static_cast<int>(std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Update(float deltaTime, float unscaledDeltaTime) {
    ++_updating;
    // Indexing and rereading size() keep the walk valid when push_back reallocates; an animator
    // added by an update is still stepped in this pass.
    for (size_t i = 0; i < _animators.size(); ++i)
        if (Animator* a = _animators[i])
            a->Update(a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    --_updating;
    // A nested Update leaves the compaction to the outermost one, whose index must stay good.
    if (_updating == 0 && _needsCompact) {
        _needsCompact = false;
        _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
    }
}

void AnimatorSystem::OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) {
    if (timing == PlayerLoopTiming::Update)
        Update(loop.DeltaTime(), loop.UnscaledDeltaTime());
}

} // namespace Engine
