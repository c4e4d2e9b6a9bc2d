/*
 * Stores a callable in a fixed buffer and reaches it through two plain function pointers, one that
 * calls it and one that moves or destroys it. Assign constructs the callable and sets both
 * pointers for its type; MoveFrom and Reset then work without knowing that type. Both pointers are
 * set together or null together, and null means empty.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <typename Signature, size_t Capacity = 64>
class InlineFunction;

/// A move-only callable kept inside the object itself: storing a callable never allocates, so
/// pooled tweens can be refilled with callbacks frame after frame. A callable whose captures do
/// not fit `Capacity` bytes fails to compile (capture a pointer to a bigger state instead).
template <typename R, typename... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // The constraint keeps this template from accepting an InlineFunction itself, which would
    // otherwise win over the deleted copy constructor for a non-const source and try to nest the
    // wrapper.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction(F&& f) { // NOLINT: implicit like std::function
        Assign(std::forward<F>(f));
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;

    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction& operator=(F&& f) {
        // The old callable is destroyed before f is read, so f must not live inside it.
        Reset();
        Assign(std::forward<F>(f));
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }

    // Call only when non-empty, since the pointer is not tested here. The cast lets a const
    // wrapper run a callable that changes its own captures.
    R operator()(Args... args) const { return _invoke(const_cast<void*>(static_cast<const void*>(_storage)), std::forward<Args>(args)...); }

    void Reset() {
        if (_manage)
            _manage(_storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    template <typename F>
    void Assign(F&& f) {
        using Fn = std::decay_t<F>;
        // A null function or member pointer leaves the wrapper empty, so operator bool reports
        // false instead of a call failing later.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            if (f == nullptr)
                return;
        }
        static_assert(sizeof(Fn) <= Capacity, "callable too large for InlineFunction: capture less");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned for InlineFunction");
        // Moves of the wrapper are noexcept, so a throwing move of the callable would end the
        // program.
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "callable must be nothrow-movable");
        ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
        _invoke = [](void* self, Args... args) -> R { return (*static_cast<Fn*>(self))(std::forward<Args>(args)...); };
        // With a target, the callable is moved there and the source destroyed; with null, it is
        // only destroyed.
        _manage = [](void* self, void* target) {
            Fn* fn = static_cast<Fn*>(self);
            if (target)
                ::new (target) Fn(std::move(*fn));
            fn->~Fn();
        };
    }

    // Expects this object to be empty, which is why move assignment resets first. The source ends
    // up empty, so its destructor does not destroy the callable a second time.
    void MoveFrom(InlineFunction& other) noexcept {
        if (!other._invoke)
            return;
        other._manage(other._storage, _storage);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    // Aligned for the strictest type that Assign admits.
    alignas(std::max_align_t) unsigned char _storage[Capacity];
    R (*_invoke)(void*, Args...) = nullptr;
    void (*_manage)(void* self, void* moveTarget) = nullptr;
};

} // namespace Engine
