/*
 * Converts GUIDs between text and the .NET byte layout, and makes new ones from random bytes or a
 * name. The digits are held in text order, so parsing and printing walk them directly, while
 * FromBytes and ToBytes reorder them through one shared table. FromName and HashCode go through
 * that layout, so changing the table would change name-made ids and hashes.
 */
#include "game/core/ids/Guid.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/core/RunSeed.h"

namespace Tarnvale::Core {
namespace {

// Position in text order of each byte of the .NET layout.
constexpr int TextIndexOfByte[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Input bytes 00 01 02 03 become the text group 03020100.
Guid Guid::FromBytes(const Bytes& bytes) {
    Guid guid;
    for (int i = 0; i < 16; ++i)
        guid._text[TextIndexOfByte[i]] = bytes[i];
    return guid;
}

Guid::Bytes Guid::ToBytes() const {
    Bytes bytes{};
    for (int i = 0; i < 16; ++i)
        bytes[i] = _text[TextIndexOfByte[i]];
    return bytes;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = Trim(text);
    // A mismatched pair such as "{...)" is not stripped, so its 38 characters fail the length test
    // below.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    bool hyphens = text.size() == 36;
    if (!hyphens && text.size() != 32)
        return std::nullopt;
    Guid guid;
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The index i counts characters, digit only hex digits: 36 characters less 4 hyphens fill
        // exactly 32 digits. A hyphen anywhere else fails in HexValue.
        if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        int value = HexValue(text[i]);
        if (value < 0)
            return std::nullopt;
        // The first digit of a pair fills the high half: "a7" stores a0, then ORs in 7. This
        // relies on the GUID starting as all zeros.
        guid._text[digit / 2] = static_cast<std::uint8_t>(guid._text[digit / 2] | (digit % 2 == 0 ? value << 4 : value));
        ++digit;
    }
    return guid;
}

Guid Guid::NewGuid() {
    Bytes bytes{};
    if (Engine::RunSeed::Get()) {
        // A seeded run makes the same ids each time.
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            // One draw fills four bytes, lowest first: 0x11223344 gives 44 33 22 11.
            const std::uint32_t draw = Engine::RunSeed::Next();
            for (std::size_t b = 0; b < 4 && i + b < bytes.size(); ++b)
                bytes[i + b] = static_cast<std::uint8_t>(draw >> (8 * b));
        }
    } else if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw Engine::InvalidOperationException("No random bytes for a new GUID");
    }
    Guid guid;
    // Stored without reordering, because the masks below need text positions: byte 6 opens the
    // third group and byte 8 the fourth. An ab at 6 becomes 4b; an ff at 8 becomes bf.
    guid._text = bytes;
    guid._text[6] = static_cast<std::uint8_t>((guid._text[6] & 0x0f) | 0x40); // version 4
    guid._text[8] = static_cast<std::uint8_t>((guid._text[8] & 0x3f) | 0x80); // RFC 4122 variant
    return guid;
}

Guid Guid::FromName(std::string_view name) {
    Bytes digest{};
    unsigned int length = 0;
    // The digest is kept whole, with no version or variant bits set; setting them would change the
    // ids names give.
    if (EVP_Digest(name.data(), name.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw Engine::InvalidOperationException("MD5 digest failed");
    return FromBytes(digest);
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[_text[i] >> 4];
        text += digits[_text[i] & 15];
    }
    return text;
}

std::int32_t Guid::HashCode() const {
    Bytes bytes = ToBytes();
    std::uint32_t hash = 0;
    // Each byte is widened to unsigned before its shift, so a high byte of 80 or more does not
    // reach the sign bit of an int.
    for (int word = 0; word < 4; ++word)
        hash ^= static_cast<std::uint32_t>(bytes[word * 4]) | static_cast<std::uint32_t>(bytes[word * 4 + 1]) << 8 |
                static_cast<std::uint32_t>(bytes[word * 4 + 2]) << 16 | static_cast<std::uint32_t>(bytes[word * 4 + 3]) << 24;
    return static_cast<std::int32_t>(hash);
}

} // namespace Tarnvale::Core
