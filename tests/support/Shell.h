#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace Tarnvale::Testing {

/// Runs a shell pipeline and returns its standard output; nothing when it fails.
inline std::optional<std::string> Shell(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    if (!pipe)
        return std::nullopt;
    std::string out;
    std::array<char, 256> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    if (::pclose(pipe.release()) != 0)
        return std::nullopt;
    return out;
}

/// Lower-case hexadecimal text of the bytes (a key for the openssl command line).
inline std::string HexOf(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

} // namespace Tarnvale::Testing
