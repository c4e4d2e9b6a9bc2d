#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the mobile-analytics activation: keeps the user id it was activated with.
class AppMetricaActivator : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit AppMetricaActivator(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "AppMetricaActivator") {}
    /// Activates once; later calls do nothing.
    void Activate(const std::string& userId) {
        Record("Activate");
        if (_activated)
            return;
        _activated = true;
        _userId = userId;
    }
    bool IsActivated() const { return _activated; }
    const std::string& UserId() const { return _userId; }

private:
    bool _activated = false;
    std::string _userId;
};

} // namespace Tarnvale::Standins
