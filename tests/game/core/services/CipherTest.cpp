/*
 * Checks an AES-256-CBC text cipher in two ways: by round trips inside the program and against the
 * openssl command line, which deciphers its output and enciphers input for it. The cross-checks
 * share one key and one set of openssl arguments, and are skipped where openssl is missing.
 * Further tests feed damaged texts and wrong key sizes and expect typed exceptions. The last one
 * takes the key from build settings and then from the environment.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/Shell.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/BuildSettings.h"
#include "game/core/services/Cipher.h"
#include "tests/support/TempDir.h"

using Tarnvale::Core::Cipher;

using Tarnvale::Testing::HexOf;
using Tarnvale::Testing::Shell;

namespace {
// NOTE: under ctest SourceDir() from tests/support can fall back to the working directory (the
// test environment list is split by CMake), so use the repository root compiled into this program.
std::filesystem::path RepoContent() { return Tarnvale::Testing::SourceDir() / "content"; }
} // namespace

namespace {

const std::string TestKey = "0123456789abcdef0123456789abcdef";



// openssl takes -K as hex digits, so the 32 key bytes become 64 characters. -a with -A keeps the
// base64 on a single line.
std::string OpenSslArgs() { return "-aes-256-cbc -a -A -K " + HexOf(TestKey) + " -iv 00000000000000000000000000000000"; }

bool HaveOpenSsl() { return Shell("command -v openssl >/dev/null 2>&1 && echo ok").has_value(); }

} // namespace

struct IntCase {
    std::string name;
    int value;
};

class CipherInt : public testing::TestWithParam<IntCase> {};

// Even INT_MIN, "-2147483648", has 11 characters, so each amount pads to one 16-byte block, and
// base64 turns 16 bytes into 24 characters ending in "==".
TEST_P(CipherInt, RoundTripsAsA24CharacterTextThatOpenSslDeciphers) {
    Cipher cipher(TestKey);
    std::string text = cipher.EncryptInt(GetParam().value);
    EXPECT_EQ(cipher.DecryptInt(text), GetParam().value);
    EXPECT_EQ(cipher.EncryptInt(GetParam().value), text) << "fixed key and IV give one text per amount";
    EXPECT_EQ(text.size(), 24u);
    EXPECT_TRUE(text.ends_with("=="));

    // The skip comes after the round-trip checks, so those still run without openssl.
    if (!HaveOpenSsl())
        GTEST_SKIP() << "openssl command line not installed";
    auto plain = Shell("printf '%s' '" + text + "' | openssl enc -d " + OpenSslArgs());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, std::to_string(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Rows, CipherInt,
                         testing::Values(IntCase{"zero", 0}, IntCase{"one", 1}, IntCase{"minus_one", -1},
                                         IntCase{"int_max", INT_MAX}, IntCase{"int_min", INT_MIN}),
                         [](const auto& info) { return info.param.name; });

TEST(Cipher, ReadsATextEncipheredByOpenSsl) {
    if (!HaveOpenSsl())
        GTEST_SKIP() << "openssl command line not installed";
    // printf '%s' adds no newline that would become part of the plaintext, and it keeps the
    // leading minus from being read as an option.
    auto text = Shell("printf '%s' '-12345' | openssl enc -e " + OpenSslArgs());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Cipher(TestKey).DecryptInt(*text), -12345);
}

// The gem takes 4 bytes in UTF-8, which makes 74 bytes of plaintext and so five 16-byte blocks.
TEST(Cipher, StringsOfManyBlocksRoundTrip) {
    std::string plain = "Hard currency: 💎 x 1000000, and a long tail to fill several AES blocks.";
    std::string text = Cipher::EncryptString(TestKey, plain);
    EXPECT_EQ(Cipher::DecryptString(TestKey, text), plain);
}

struct BadTextCase {
    std::string name;
    std::string text;
};

class CipherBadText : public testing::TestWithParam<BadTextCase> {};

TEST_P(CipherBadText, FailsWithFormatErrorThatDoesNotShowTheKey) {
    Cipher cipher(TestKey);
    try {
        cipher.DecryptInt(GetParam().text);
        FAIL() << "no error";
    } catch (const Engine::FormatException& e) {
        EXPECT_EQ(std::string(e.what()).find(TestKey), std::string::npos);
    }
}

// The rows fail at different stages. For example, 20 base64 characters decode to 15 bytes, one
// short of a block; "12a" deciphers well but is no whole number; 2147483648 is INT_MAX + 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, CipherBadText,
    testing::Values(BadTextCase{"empty", ""}, BadTextCase{"not_base64", "this is not base64!!!!!!"},
                    BadTextCase{"not_whole_blocks", "AAAAAAAAAAAAAAAAAAAA"},
                    BadTextCase{"other_key", Cipher("fedcba9876543210fedcba9876543210").EncryptInt(5)},
                    BadTextCase{"not_an_int", Cipher::EncryptString(TestKey, "12a")},
                    BadTextCase{"int_overflow", Cipher::EncryptString(TestKey, "2147483648")}),
    [](const auto& info) { return info.param.name; });

// AES keys have 16, 24 or 32 bytes, so 31 is one short of the largest. The static call has to
// check its key just as the constructor does.
TEST(Cipher, RefusesKeysThatAreNoAesKeySize) {
    EXPECT_THROW(Cipher("short"), Engine::ArgumentException);
    EXPECT_THROW(Cipher::EncryptString(std::string(31, 'a'), "1"), Engine::ArgumentException);
}

TEST(Cipher, BuildKeyComesFromSettingsAndTheEnvironmentOverridesIt) {
    auto settings = Engine::BuildSettings::Load(
        Engine::BuildSettings::DefaultPath(RepoContent()));
    Cipher shipped = Cipher::FromSettings(settings);
    EXPECT_EQ(shipped.GetKey().size(), 32u);
    EXPECT_EQ(shipped.DecryptInt(shipped.EncryptInt(77)), 77);

    ::setenv("TARN_CIPHER_KEY", TestKey.c_str(), 1);
    // EXPECT, unlike ASSERT, carries on after a mismatch, so the variable is still unset for later
    // tests.
    EXPECT_EQ(Cipher::FromSettings(settings).GetKey(), TestKey);
    ::unsetenv("TARN_CIPHER_KEY");
}
