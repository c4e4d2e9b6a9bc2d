/*
 * Records social SDK calls in a shared log and completes initialisation later on the frame loop.
 * Initialize starts a detached coroutine that sets the initialised flag; ActivateApp, LogAppEvent
 * and LogPurchase read that flag when called, so a call made too early is still recorded, but
 * marked.
 */
#include "engine/sdk/SocialStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

namespace {
nlohmann::json ToJson(const SdkParameters& parameters) {
    // Starting from an explicit object makes an empty parameter list come out as {} and not null.
    nlohmann::json result = nlohmann::json::object();
    for (const auto& [key, value] : parameters)
        std::visit([&, &key = key](const auto& item) { result[key] = item; }, value);
    return result;
}
} // namespace

SocialStandIn::SocialStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop)
    : _log(std::move(log)), _loop(std::move(loop)) {
    if (!_log || !_loop)
        throw ArgumentNullException("SocialStandIn needs a log and a loop");
}

void SocialStandIn::Initialize(std::function<void()> onInitialized) {
    _log->Record("Initialize", nullptr);
    // The object must be owned by a shared_ptr, or shared_from_this throws; the coroutine's copy
    // keeps it alive through the wait.
    InitializeAsync(shared_from_this(), std::move(onInitialized)).Forget();
}

Task<> SocialStandIn::InitializeAsync(std::shared_ptr<SocialStandIn> self, std::function<void()> onInitialized) {
    co_await DelayFrame(self->_delayFrames, {}, self->_loop.get());
    // Read after the wait, so a change to the fail flag during the delay still counts.
    self->_initialized = !self->_initializeFails;
    self->_log->Record("Initialized", {{"success", self->_initialized}});
    // Runs after a failure too and carries no result, so the callback has to ask IsInitialized.
    if (onInitialized)
        onInitialized();
}

void SocialStandIn::ActivateApp() {
    // An early activation is not remembered: it has to be repeated once initialisation has
    // succeeded.
    _appActivated = _initialized;
    _log->Record("ActivateApp", _initialized ? nlohmann::json(nullptr) : nlohmann::json{{"initialized", false}});
}

void SocialStandIn::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                const SdkParameters& parameters) {
    nlohmann::json args = {{"name", name}, {"parameters", ToJson(parameters)}};
    if (valueToSum)
        args["value_to_sum"] = *valueToSum;
    if (!_initialized)
        args["initialized"] = false;
    _log->Record("LogAppEvent", args);
}

void SocialStandIn::LogPurchase(float amount, const std::string& currency, const SdkParameters& parameters) {
    nlohmann::json args = {{"amount", amount}, {"currency", currency}, {"parameters", ToJson(parameters)}};
    if (!_initialized)
        args["initialized"] = false;
    _log->Record("LogPurchase", args);
}

} // namespace Engine
