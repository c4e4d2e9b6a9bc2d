#pragma once

#include <memory>
#include <string>

#include "engine/platform/HttpClient.h"
#include "game/services/rewardcodes/IRewardCodeAuthTokenProvider.h"
#include "game/services/rewardcodes/IRewardCodeService.h"

namespace Tarnvale::Services::RewardCodes {

/// The settings that complete the backend's address: "https://" + region + "-" + project id +
/// functions domain.
struct RewardCodeEndpoint {
    static constexpr const char* ProjectIdSetting = "RewardCodesProjectId";
    static constexpr const char* RegionSetting = "RewardCodesRegion";
    static constexpr const char* DefaultRegionSetting = "RewardCodesDefaultRegion";
    static constexpr const char* FunctionsDomainSetting = "RewardCodesFunctionsDomain";

    /// ".functions.tarnvale.test:18443": a host name and an optional port.
    std::string FunctionsDomain;
    /// Used when the region is blank.
    std::string DefaultRegion;

    /// The base URL for a project and region.
    std::string BaseUrl(const std::string& projectId, const std::string& region) const;
};

/// The reward-code client: each call posts {"data": payload} as JSON to base URL + "/" + the
/// function's name, with "Bearer <token>" when the provider gives a non-blank token, and turns the
/// reply into the result or a RewardCodeServiceException. A request is sent once (a redeem uses up
/// its code); the client's time-outs bound it. It logs nothing and does not serialise calls.
class RewardCodeService final : public IRewardCodeService {
public:
    /// ArgumentException "Project id can not be empty" for a blank project id.
    RewardCodeService(const std::string& projectId, const std::string& region,
                      std::shared_ptr<IRewardCodeAuthTokenProvider> tokenProvider,
                      std::shared_ptr<Engine::HttpClient> http, const RewardCodeEndpoint& endpoint);

    Engine::Task<GenerateRewardCodeResult> GenerateRewardCodeAsync(GenerateRewardCodePayload payload,
                                                                   Engine::CancellationToken ct) override;
    Engine::Task<ListRewardCodesResult> ListRewardCodesAsync(ListRewardCodesPayload payload,
                                                             Engine::CancellationToken ct) override;
    Engine::Task<RedeemRewardCodeResult> RedeemRewardCodeAsync(const std::string& code,
                                                               Engine::CancellationToken ct) override;
    Engine::Task<RemoveRewardCodeResult> RemoveRewardCodeAsync(const std::string& code,
                                                               Engine::CancellationToken ct) override;

    void SetTokenProvider(std::shared_ptr<IRewardCodeAuthTokenProvider> provider) { _tokenProvider = std::move(provider); }
    const std::string& BaseUrl() const { return _baseUrl; }

    /// Trimmed and upper-cased; ArgumentException "Code can not be empty" when blank.
    static std::string NormaliseCode(const std::string& code);

private:
    template <typename Result>
    using Reader = std::optional<Result> (*)(const std::string&);

    /// Posts `body` to `url` and reads the reply with `read` (the token is asked first).
    template <typename Result>
    static Engine::Task<Result> CallAsync(std::string url, std::string body,
                                          std::shared_ptr<IRewardCodeAuthTokenProvider> tokenProvider,
                                          std::shared_ptr<Engine::HttpClient> http, Reader<Result> read,
                                          Engine::CancellationToken ct);

    std::string _baseUrl;
    std::shared_ptr<IRewardCodeAuthTokenProvider> _tokenProvider;
    std::shared_ptr<Engine::HttpClient> _http;
};

} // namespace Tarnvale::Services::RewardCodes
