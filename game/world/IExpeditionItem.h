#pragma once

namespace Engine {
class Transform;
}

namespace Tarnvale::World {

/// Something the guided progression may point the player at during an expedition: the nearest
/// active one, by distance to the player.
class IExpeditionItem {
public:
    virtual ~IExpeditionItem() = default;
    virtual Engine::Transform* Transform() const = 0;
    virtual bool IsActive() const = 0;
};

} // namespace Tarnvale::World
