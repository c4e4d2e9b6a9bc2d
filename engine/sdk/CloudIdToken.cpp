/*
 * Makes and checks signed tokens that carry a user id and an expiry. Issue encodes the claims and
 * appends a signature over that encoded text; Verify recomputes the signature first and reads the
 * claims only when it matches. Both sides need the same secret.
 */
#include "engine/sdk/CloudIdToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Emits six bits at a time, without padding. For the single byte 0x4D the first six bits give 19,
// "T"; the two left over are shifted up to 16, "Q", so the text is "TQ".
std::string Base64Url(const std::string& bytes) {
    std::string text;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text.push_back(kAlphabet[(buffer >> bits) & 0x3F]);
        }
    }
    if (bits > 0)
        text.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3F]);
    return text;
}

std::optional<std::string> FromBase64Url(const std::string& text) {
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        // Searches 64 characters only, leaving out the terminating zero. Padding with "=" is
        // refused, as it is not in the alphabet.
        const char* found = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!found)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(found - kAlphabet);
        bits += 6;
        // For "TQ" the buffer holds 1232 in 12 bits; shifting right by 4 gives 0x4D back. The 4
        // remaining bits are dropped.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Returns the raw 32 digest bytes, not text, so the result may contain zeros.
std::string Sign(const std::string& data, const std::string& secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length))
        throw InvalidOperationException("Could not sign the cloud ID token");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace

std::string CloudIdToken::Issue(const std::string& uid, std::int64_t expiresUnixSeconds, const std::string& secret) {
    if (secret.empty())
        throw InvalidOperationException("The cloud auth stand-in has no secret to sign tokens with");
    const std::string body = Base64Url(nlohmann::json{{"uid", uid}, {"exp", expiresUnixSeconds}}.dump());
    return body + "." + Base64Url(Sign(body, secret));
}

std::optional<std::string> CloudIdToken::Verify(const std::string& token, const std::string& secret,
                                                std::int64_t nowUnixSeconds) {
    // The alphabet has no dot, so the first one ends the body. A further dot makes the signature
    // undecodable.
    const auto dot = token.find('.');
    if (secret.empty() || dot == std::string::npos)
        return std::nullopt;
    const std::string body = token.substr(0, dot);
    const auto signature = FromBase64Url(token.substr(dot + 1));
    const std::string expected = Sign(body, secret);
    // The sizes must agree first because CRYPTO_memcmp reads that many bytes from both sides. Its
    // running time does not depend on where they differ.
    if (!signature || signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    const auto json = FromBase64Url(body);
    if (!json)
        return std::nullopt;
    const auto claims = nlohmann::json::parse(*json, nullptr, false);
    if (!claims.is_object() || !claims.contains("uid") || !claims["uid"].is_string() || !claims.contains("exp") ||
        !claims["exp"].is_number_integer())
        return std::nullopt;
    // The expiry second itself is too late: with exp 1000 the token holds at 999 and fails at
    // 1000.
    if (nowUnixSeconds >= claims["exp"].get<std::int64_t>())
        return std::nullopt;
    return claims["uid"].get<std::string>();
}

} // namespace Engine
