#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

/// The ID tokens the desktop cloud stand-ins pass between them: base64url of {"uid","exp"}, a
/// dot, and base64url of its HMAC-SHA256 under a shared secret. The secret is a build setting and
/// never logged.
struct CloudIdToken {
    /// A token for `uid` that expires at `expiresUnixSeconds`.
    static std::string Issue(const std::string& uid, std::int64_t expiresUnixSeconds, const std::string& secret);

    /// The token's uid when its signature holds and `nowUnixSeconds` is before its expiry.
    static std::optional<std::string> Verify(const std::string& token, const std::string& secret,
                                             std::int64_t nowUnixSeconds);
};

} // namespace Engine
