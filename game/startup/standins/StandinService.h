#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "engine/async/Cancellation.h"
#include "game/startup/standins/StandinCallLog.h"

namespace Tarnvale::Standins {

/// Base of the least forms: each call is written to the run's call log under "<Name>.<Call>".
class StandinService {
public:
    StandinService(std::shared_ptr<StandinCallLog> log, std::string name)
        : _log(std::move(log)), _name(std::move(name)) {}
    virtual ~StandinService() = default;

protected:
    void Record(const char* call) const {
        if (_log)
            _log->Record(_name + "." + call);
    }
    /// A task that records `call` and completes at once.
    Engine::Task<> RecordAsync(const char* call) const {
        Record(call);
        co_return;
    }

private:
    std::shared_ptr<StandinCallLog> _log;
    std::string _name;
};

} // namespace Tarnvale::Standins
