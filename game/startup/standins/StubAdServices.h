#pragma once

#include "engine/di/Inject.h"

namespace Tarnvale::Standins {

/// The result an advert start reports.
enum class AdStartResult {
    None = 0,
    Success = 1,
    Failed = 2,
    NotReady = 3,
    InterstitialsDisabled = 4,
};

/// Interstitial adverts.
class IInterstitialService {
public:
    virtual ~IInterstitialService() = default;
    virtual bool IsAvailable() const = 0;
};

/// Rewarded videos.
class IRewardedVideoService {
public:
    virtual ~IRewardedVideoService() = default;
    virtual bool IsAvailable() const = 0;
};

/// An interstitial service that shows nothing; available only when its start result is Success.
class StubInterstitialService : public IInterstitialService {
public:
    using Interfaces = Engine::Interfaces<IInterstitialService>;
    explicit StubInterstitialService(AdStartResult startResult) : _startResult(startResult) {}
    bool IsAvailable() const override { return _startResult == AdStartResult::Success; }
    AdStartResult StartResult() const { return _startResult; }

private:
    AdStartResult _startResult;
};

/// The rewarded-video counterpart of StubInterstitialService.
class StubRewardedVideoService : public IRewardedVideoService {
public:
    using Interfaces = Engine::Interfaces<IRewardedVideoService>;
    explicit StubRewardedVideoService(AdStartResult startResult) : _startResult(startResult) {}
    bool IsAvailable() const override { return _startResult == AdStartResult::Success; }
    AdStartResult StartResult() const { return _startResult; }

private:
    AdStartResult _startResult;
};

} // namespace Tarnvale::Standins
