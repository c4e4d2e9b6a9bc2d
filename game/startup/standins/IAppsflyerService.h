#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The attribution bridge.
class IAppsflyerService {
public:
    virtual ~IAppsflyerService() = default;
    virtual void Init(const std::string& userId) = 0;
};

/// Least form: keeps the customer user id.
class AppsflyerService : public StandinService, public IAppsflyerService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IAppsflyerService>;
    explicit AppsflyerService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "AppsflyerService") {}
    void Init(const std::string& userId) override {
        Record("Init");
        // The recorded entry does not include the id. A second Init replaces the earlier id, and
        // UserId returns an empty string before the first.
        _userId = userId;
    }
    const std::string& UserId() const { return _userId; }

private:
    std::string _userId;
};

} // namespace Tarnvale::Standins
