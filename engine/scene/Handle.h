#pragma once

#include <memory>

namespace Engine {

/// Shared flag between an object and the handles held to it elsewhere. Made on the first
/// handle request only, so objects nobody watches pay nothing.
struct LifeToken {
    bool destroyed = false;
};

/// A weak reference to a GameObject or Component that can tell whether its target was destroyed.
/// The destroyed test turns true the moment Destroy is called (the memory goes at the end of the
/// frame); Get() then returns null. Copyable; holds no ownership.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, std::shared_ptr<const LifeToken> token) : _target(target), _token(std::move(token)) {}

    /// True when the handle never pointed anywhere or its target was destroyed.
    bool IsDestroyed() const { return _target == nullptr || !_token || _token->destroyed; }
    /// The target, or null when destroyed.
    T* Get() const { return IsDestroyed() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return !IsDestroyed(); }

    template <typename U>
    Handle<U> StaticCast() const { return Handle<U>(static_cast<U*>(_target), _token); }

private:
    T* _target = nullptr;
    std::shared_ptr<const LifeToken> _token;
};

} // namespace Engine
