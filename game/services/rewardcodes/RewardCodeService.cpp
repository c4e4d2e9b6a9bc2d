/*
 * Sends the reward-code calls as HTTP POST requests and turns the replies into results or
 * exceptions. Each public method builds its body first, so bad arguments throw before a task
 * exists, and then passes a URL, the body and a matching reader to the shared CallAsync. That
 * coroutine gets a token, sends the request once and reads the "result", looking at the "error"
 * only when there is none.
 */
#include "game/services/rewardcodes/RewardCodeService.h"

#include <cctype>

#include "engine/core/Exceptions.h"
#include "game/services/rewardcodes/RewardCodeJson.h"
#include "game/services/rewardcodes/RewardCodeServiceException.h"

namespace Tarnvale::Services::RewardCodes {
namespace {

// Empty text counts as blank. The loop variable is unsigned char because isspace is undefined for
// negative values.
bool IsBlank(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isspace(c))
            return false;
    return true;
}

} // namespace

std::string RewardCodeEndpoint::BaseUrl(const std::string& projectId, const std::string& region) const {
    return "https://" + (IsBlank(region) ? DefaultRegion : region) + "-" + projectId + FunctionsDomain;
}

RewardCodeService::RewardCodeService(const std::string& projectId, const std::string& region,
                                     std::shared_ptr<IRewardCodeAuthTokenProvider> tokenProvider,
                                     std::shared_ptr<Engine::HttpClient> http, const RewardCodeEndpoint& endpoint)
    : _tokenProvider(std::move(tokenProvider)), _http(std::move(http)) {
    if (IsBlank(projectId))
        throw Engine::ArgumentException("Project id can not be empty");
    // The member is tested because the parameter was emptied by the move above. A null token
    // provider is allowed: CallAsync then sends no Authorization header.
    if (!_http)
        throw Engine::ArgumentNullException("http");
    _baseUrl = endpoint.BaseUrl(projectId, region);
}

std::string RewardCodeService::NormaliseCode(const std::string& code) {
    if (IsBlank(code))
        throw Engine::ArgumentException("Code can not be empty");
    // The blank check above makes sure both searches find a character. For "  ab1 " first is 2 and
    // last is 4, so 3 characters are kept and the result is "AB1". Spaces inside the code stay.
    const auto first = code.find_first_not_of(" \t\r\n\v\f");
    const auto last = code.find_last_not_of(" \t\r\n\v\f");
    std::string trimmed = code.substr(first, last - first + 1);
    for (char& c : trimmed)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return trimmed;
}

Engine::Task<GenerateRewardCodeResult> RewardCodeService::GenerateRewardCodeAsync(GenerateRewardCodePayload payload,
                                                                                  Engine::CancellationToken ct) {
    // This method is not a coroutine, so a missing reward type throws here, at the call, and not
    // from the task.
    std::string body = RewardCodeJson::WriteRequest(payload);
    return CallAsync<GenerateRewardCodeResult>(_baseUrl + "/generateRewardCode", std::move(body), _tokenProvider, _http,
                                               &RewardCodeJson::ReadGenerateResult, std::move(ct));
}

Engine::Task<ListRewardCodesResult> RewardCodeService::ListRewardCodesAsync(ListRewardCodesPayload payload,
                                                                            Engine::CancellationToken ct) {
    std::string body = RewardCodeJson::WriteRequest(payload);
    return CallAsync<ListRewardCodesResult>(_baseUrl + "/listRewardCodes", std::move(body), _tokenProvider, _http,
                                            &RewardCodeJson::ReadListResult, std::move(ct));
}

Engine::Task<RedeemRewardCodeResult> RewardCodeService::RedeemRewardCodeAsync(const std::string& code,
                                                                              Engine::CancellationToken ct) {
    // The code is copied into the body before the method returns, so the caller's string need not
    // outlive the task.
    std::string body = RewardCodeJson::WriteRequest(RedeemRewardCodePayload{NormaliseCode(code)});
    return CallAsync<RedeemRewardCodeResult>(_baseUrl + "/redeemRewardCode", std::move(body), _tokenProvider, _http,
                                             &RewardCodeJson::ReadRedeemResult, std::move(ct));
}

Engine::Task<RemoveRewardCodeResult> RewardCodeService::RemoveRewardCodeAsync(const std::string& code,
                                                                              Engine::CancellationToken ct) {
    std::string body = RewardCodeJson::WriteRequest(RemoveRewardCodePayload{NormaliseCode(code)});
    return CallAsync<RemoveRewardCodeResult>(_baseUrl + "/removeRewardCode", std::move(body), _tokenProvider, _http,
                                             &RewardCodeJson::ReadRemoveResult, std::move(ct));
}

// Takes its arguments by value because the public methods return while it may still be suspended;
// references to their locals would dangle.
template <typename Result>
Engine::Task<Result> RewardCodeService::CallAsync(std::string url, std::string body,
                                                  std::shared_ptr<IRewardCodeAuthTokenProvider> tokenProvider,
                                                  std::shared_ptr<Engine::HttpClient> http, Reader<Result> read,
                                                  Engine::CancellationToken ct) {
    // The provider's failures pass through unwrapped.
    std::string token;
    if (tokenProvider)
        token = co_await tokenProvider->GetBearerTokenAsync(ct);

    Engine::HttpRequest request;
    request.Method = "POST";
    request.Url = std::move(url);
    request.Body = std::move(body);
    request.Headers.push_back({"Content-Type", "application/json"});
    // A blank token leaves the header out, so the request goes unauthenticated and the backend
    // decides.
    if (!IsBlank(token))
        request.Headers.push_back({"Authorization", "Bearer " + token});
    // Sent once: a redeem uses up its code, so a lost reply must not be sent again.
    const Engine::HttpResponse response = co_await http->SendAsync(std::move(request), ct);
    // The body is passed on unparsed, and the last argument is 0 because no error record was read.
    if (!response.Succeeded())
        throw RewardCodeServiceException("HTTP " + std::to_string(response.Status) + ": " + response.Error,
                                         response.HasBody ? std::optional<std::string>(response.Body) : std::nullopt, 0);

    const std::string& text = response.Body;
    std::optional<CallableError> error;
    try {
        // A result wins even if the reply also has an "error". Blank text or a null "result" gives
        // none and falls through to ReadError.
        if (auto result = read(text))
            co_return std::move(*result);
        error = RewardCodeJson::ReadError(text);
    } catch (const JsonSerializationException&) {
        // The parse failure is attached as the cause and the raw text is kept, so a caller can see
        // both.
        throw RewardCodeServiceException("Failed to parse Cloud Function response", text, 0, std::current_exception());
    }
    // {"error":{"status":7}} throws "Unknown error" with status 7; a reply with neither part
    // throws the same message with 0.
    throw RewardCodeServiceException(error && error->Message ? *error->Message : "Unknown error", text,
                                     error ? error->Status : 0);
}

} // namespace Tarnvale::Services::RewardCodes
