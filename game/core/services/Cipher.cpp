/*
 * Enciphers text with OpenSSL's AES-CBC and carries the bytes as Base64. Encryption goes through
 * Run and then ToBase64; decryption goes through FromBase64 and then Run, so both directions share
 * one cipher routine. The int methods wrap the string ones with decimal text. A bad key length
 * surfaces as ArgumentException, text that cannot be decoded as FormatException.
 */
#include "game/core/services/Cipher.h"

#include <charconv>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/BuildSettings.h"

namespace Tarnvale::Core {
namespace {

using Bytes = std::vector<unsigned char>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key's byte count, not its character count, picks the AES size.
const EVP_CIPHER* AesCbcFor(const std::string& key) {
    switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default:
        throw Engine::ArgumentException("Cipher key must be 16, 24 or 32 bytes of UTF-8, got " +
                                        std::to_string(key.size()));
    }
}

Bytes Run(const std::string& key, const unsigned char* input, size_t size, bool encrypt) {
    const EVP_CIPHER* cipher = AesCbcFor(key);
    const unsigned char iv[16] = {};
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw Engine::InvalidOperationException("Cipher context could not be made");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, iv, encrypt ? 1 : 0) != 1)
        throw Engine::InvalidOperationException("Cipher could not be initialised");
    // PKCS7 padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes encrypt to 16, and
    // 16 bytes to 32.
    Bytes output(size + 16);
    int written = 0;
    int final = 0;
    // Update holds back an incomplete block, and the last block when decrypting. Final_ex writes
    // the rest right after it, and on decryption checks and strips the padding.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input, static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &final) != 1)
        throw Engine::FormatException(
            "Enciphered text does not decipher: it is damaged or was made with another key");
    output.resize(static_cast<size_t>(written + final));
    return output;
}

std::string ToBase64(const Bytes& bytes) {
    // Four characters per started group of 3 bytes: 16 bytes give 4 * (18 / 3) = 24.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                 static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

Bytes FromBase64(const std::string& text) {
    auto fail = [] { return Engine::FormatException("Enciphered text is not valid Base64"); };
    if (text.empty() || text.size() % 4 != 0)
        throw fail();
    Bytes bytes(text.size() / 4 * 3);
    // EVP_DecodeBlock accepts some junk (spaces), so check the alphabet first.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/';
        // '=' is accepted only as the last character, or as the one before it when both are '='.
        bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!alphabet && !padding)
            throw fail();
    }
    int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    if (length < 0)
        throw fail();
    // EVP_DecodeBlock counts padding as zero bytes.
    size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    // For example, 24 characters ending in "==" decode to 18 bytes, of which 16 are kept.
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

} // namespace

// The lookup result is dropped; the call is there to reject a bad key length at construction
// rather than at first use.
Cipher::Cipher(std::string key) : _key(std::move(key)) { AesCbcFor(_key); }

Cipher Cipher::FromSettings(const Engine::BuildSettings& settings) { return Cipher(settings.Get(KeySetting)); }

std::string Cipher::EncryptString(const std::string& key, const std::string& plainText) {
    return ToBase64(Run(key, reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(), true));
}

std::string Cipher::DecryptString(const std::string& key, const std::string& cipherText) {
    Bytes cipherBytes = FromBase64(cipherText);
    Bytes plain = Run(key, cipherBytes.data(), cipherBytes.size(), false);
    return std::string(plain.begin(), plain.end());
}

std::string Cipher::EncryptInt(int value) const { return EncryptString(_key, std::to_string(value)); }

int Cipher::DecryptInt(const std::string& value) const {
    std::string text = DecryptString(_key, value);
    int result = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, error] = std::from_chars(begin, end, result);
    // from_chars stops at the first non-digit, so the end check rejects text such as "12x"; a
    // value beyond int comes back as an error.
    if (error != std::errc() || ptr != end || text.empty())
        throw Engine::FormatException("Enciphered text does not hold a decimal int");
    return result;
}

} // namespace Tarnvale::Core
