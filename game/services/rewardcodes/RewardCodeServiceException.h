#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Services::RewardCodes {

/// A reward-code call that reached no result: the request failed, or the backend answered with an
/// error or with text that is not a reply.
class RewardCodeServiceException : public Engine::Exception {
public:
    RewardCodeServiceException(const std::string& message, std::optional<std::string> rawPayload, std::int32_t status,
                               std::exception_ptr inner = nullptr)
        : Engine::Exception(message), _rawPayload(std::move(rawPayload)), _status(status), _inner(std::move(inner)) {}

    /// The reply body text, when there was one.
    const std::optional<std::string>& RawPayload() const { return _rawPayload; }
    /// The backend's error status, 0 when the failure carries none (HTTP failures too).
    std::int32_t Status() const { return _status; }
    /// The JSON failure behind a reply that could not be read.
    const std::exception_ptr& InnerException() const { return _inner; }

private:
    std::optional<std::string> _rawPayload;
    std::int32_t _status;
    std::exception_ptr _inner;
};

} // namespace Tarnvale::Services::RewardCodes
