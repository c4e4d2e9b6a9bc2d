#pragma once

#include <memory>
#include <typeindex>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Buildings {

/// The config of a running building timer, as far as the speed-up screen and popups read it.
class ISpeedUpAgentConfig {
public:
    virtual ~ISpeedUpAgentConfig() = default;
    /// Set: the building's popup hides its skip button.
    virtual bool SpeedUpHide() const = 0;
    virtual void SetSpeedUpHide(bool value) = 0;
};

/// A plain record with the one field.
class SpeedUpAgentConfig : public ISpeedUpAgentConfig {
public:
    bool SpeedUpHide() const override { return _speedUpHide; }
    void SetSpeedUpHide(bool value) override { _speedUpHide = value; }

private:
    bool _speedUpHide = false;
};

/// A building with a running timer that the speed-up screen can shorten. Main thread only.
class ISpeedUpAgent {
public:
    virtual ~ISpeedUpAgent() = default;
    /// The building's id; also the id of the rewarded advert asked for it.
    virtual const std::shared_ptr<World::WorldObjectId>& Id() const = 0;
    virtual const ISpeedUpAgentConfig& SpeedUpConfig() const = 0;
    /// The full length of the running timer in seconds: the progress bar's scale.
    virtual float Duration() const = 0;
    /// Seconds left of the running timer; -1 while none runs. Lives as long as the agent.
    virtual const Engine::IReadOnlyReactiveProperty<double>& TimeLeft() const = 0;
    /// Shortens the running timer by `time` seconds: TimeLeft - time when that is above 0, else -1.
    virtual void SpeedUp(float time) = 0;

    /// The agent's service look-up (its world object's container).
    template <typename T>
    std::shared_ptr<T> Resolve() const {
        return std::static_pointer_cast<T>(ResolveAgentService(typeid(T)));
    }

protected:
    /// The instance bound to `type`; throws as the container does when there is none.
    virtual std::shared_ptr<void> ResolveAgentService(std::type_index type) const = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
