#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/sdk/ISocialSdk.h"

namespace Engine {

class PlayerLoop;
class SdkCallLog;

/// The social-network SDK on the desktop: initialisation ends a scriptable number of frames after
/// it starts (default 1), on the main thread, and can be scripted to fail. Calls go to
/// "social.jsonl"; events logged while not initialised are recorded with "initialized": false.
class SocialStandIn final : public ISocialSdk, public std::enable_shared_from_this<SocialStandIn> {
public:
    static constexpr const char* LogName = "social";

    SocialStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop);

    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const SdkParameters& parameters) override;
    void LogPurchase(float amount, const std::string& currency, const SdkParameters& parameters) override;

    /// Tests: whether the next initialisations fail.
    void SetInitializeFails(bool fails) { _initializeFails = fails; }
    void SetInitializeDelayFrames(int frames) { _delayFrames = frames; }
    bool IsAppActivated() const { return _appActivated; }

private:
    static Task<> InitializeAsync(std::shared_ptr<SocialStandIn> self, std::function<void()> onInitialized);

    std::shared_ptr<SdkCallLog> _log;
    std::shared_ptr<PlayerLoop> _loop;
    bool _initialized = false;
    bool _appActivated = false;
    bool _initializeFails = false;
    int _delayFrames = 1;
};

} // namespace Engine
