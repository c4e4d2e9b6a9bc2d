#pragma once

#include <memory>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class GameObject;
} // namespace Engine

namespace Tarnvale::Gameplay::Indicators {

/// A pooled pointer shown on a target. Its animator plays the hide clip on the trigger "Hide";
/// the clip's end event "Animator_Internal_OnHidden" ends a running HideAsync.
class ArrowView : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    static constexpr const char* kHideTrigger = "Hide";
    static constexpr const char* kHiddenEvent = "Animator_Internal_OnHidden";

    ArrowView() = default;
    /// The authored fields only.
    ArrowView(const ArrowView& other) : Engine::Component(other), _animator(other._animator), _showRoot(other._showRoot) {}

    /// Turns the visible part on.
    void Show();
    /// Sets "Hide" and waits for the hide clip's end; `ct` ends the wait early with a cancellation.
    Engine::Task<> HideAsync(Engine::CancellationToken ct);
    /// Turns the visible part off.
    virtual void HideImmediately();
    /// The hide clip's end: turns the visible part off and ends the waiting hide.
    void Animator_Internal_OnHidden();

    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

    Engine::GameObject* ShowRoot() const { return _showRoot; }
    Engine::Animator* GetAnimator() const { return _animator; }
    /// Authoring, for arrows built by code.
    void SetParts(Engine::Animator* animator, Engine::GameObject* showRoot) {
        _animator = animator;
        _showRoot = showRoot;
    }

    static const Engine::FieldList<ArrowView>& Fields();

private:
    Engine::Animator* _animator = nullptr;
    Engine::GameObject* _showRoot = nullptr;
    std::shared_ptr<Engine::TaskCompletionSource<>> _hiddenTcs;
};

} // namespace Tarnvale::Gameplay::Indicators
