#pragma once

#include <memory>

#include "engine/di/Construct.h"
#include "engine/scene/Component.h"
#include "game/services/social/FacebookService.h"

namespace Tarnvale::Services::Social {

/// Starts the social bridge from the run-wide object tree: Init at its first frame.
class FacebookStartup : public Engine::Component {
public:
    FacebookStartup() = default;
    FacebookStartup(const FacebookStartup&) = default;

    /// Called by the container when the object is injected.
    void Construct(std::shared_ptr<IFacebookService> facebookService) { _facebookService = std::move(facebookService); }
    TARN_INJECT_CONSTRUCT()

protected:
    void Start() override;

private:
    std::shared_ptr<IFacebookService> _facebookService;
};

} // namespace Tarnvale::Services::Social
