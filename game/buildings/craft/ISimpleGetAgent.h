#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Buildings {

/// A building whose product the "get" screen sells for an advert or hard currency: the screen
/// reads its offer from the record under ConfigId() and looks its services up through the agent.
/// Main thread only.
class ISimpleGetAgent {
public:
    virtual ~ISimpleGetAgent() = default;
    /// The building's id; also the id of the rewarded advert asked for it.
    virtual const std::shared_ptr<World::WorldObjectId>& Id() const = 0;
    /// The config id the offer is read under.
    virtual std::string ConfigId() const = 0;

    /// The agent's service look-up (its world object's container).
    template <typename T>
    std::shared_ptr<T> Resolve() const {
        return std::static_pointer_cast<T>(ResolveSimpleGetService(typeid(T)));
    }

protected:
    /// The instance bound to `type`; throws as the container does when there is none.
    virtual std::shared_ptr<void> ResolveSimpleGetService(std::type_index type) const = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
