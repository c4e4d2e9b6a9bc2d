#pragma once

#include <string>

namespace Engine {
class BuildSettings;
}

namespace Tarnvale::Core {

/// Turns an int into an enciphered text and back, so a save file does not show an amount in
/// the clear: AES-CBC with PKCS7 padding and a zero IV under a fixed key, as Base64. Equal amounts
/// always give equal texts (the format of existing saves depends on it). Stateless apart from the
/// key; safe on any thread. The key is never logged or put into an error message.
class Cipher {
public:
    /// The build setting that holds the key text.
    static constexpr const char* KeySetting = "CipherKey";

    /// `key`: the key text; its UTF-8 bytes are the AES key (16, 24 or 32 bytes, else
    /// ArgumentException). The game's key is 32 hexadecimal characters, so AES-256.
    explicit Cipher(std::string key);

    /// The cipher under the build's key (setting "CipherKey", environment TARN_CIPHER_KEY).
    static Cipher FromSettings(const Engine::BuildSettings& settings);

    /// The enciphered text of `value`: always 24 characters ending in "==".
    std::string EncryptInt(int value) const;
    /// The int whose enciphered text `value` is. Throws FormatException for text that is not
    /// Base64, that does not decipher under the key (damaged, or another key), or that is no int.
    int DecryptInt(const std::string& value) const;

    /// Base64 of the AES-CBC/PKCS7/zero-IV cipher bytes of the UTF-8 `plainText` under `key`.
    static std::string EncryptString(const std::string& key, const std::string& plainText);
    /// The text `cipherText` enciphers under `key`; FormatException when it does not decipher.
    static std::string DecryptString(const std::string& key, const std::string& cipherText);

    /// The key text.
    const std::string& GetKey() const { return _key; }

private:
    std::string _key;
};

} // namespace Tarnvale::Core
