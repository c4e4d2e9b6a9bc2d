#pragma once

namespace Engine {

/// Sets a flag for the life of a scope and clears it however the scope ends (a callee may throw).
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) noexcept : _flag(flag) { _flag = true; }
    ~ScopedFlag() { _flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& _flag;
};

} // namespace Engine
