#pragma once

namespace Engine {

/// A service started by its container: `Initialize` runs once, after every installer of the
/// container has bound and before the container's scope hands control to the game. Bindings whose
/// contracts include IInitializable are initialised in binding order.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

} // namespace Engine
