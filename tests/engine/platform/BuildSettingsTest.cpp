/*
 * Checks how build settings are looked up, how a bad settings file is reported, and which store
 * page addresses are accepted. A lookup tries an environment variable whose name is derived from
 * the setting name, and falls back on the values read from the file. Most checks are tables of
 * rows run through one parameterized test, so a new case is usually a new row. The error tests
 * look for parts of the message, not the full text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Exceptions.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/DesktopStorePage.h"
#include "tests/support/TempDir.h"

using Engine::BuildSettings;
using Tarnvale::Testing::TempDir;

namespace {
// NOTE: under ctest SourceDir() from tests/support can fall back to the working directory (the
// test environment list is split by CMake), so use the repository root compiled into this program.
std::filesystem::path RepoContent() { return Tarnvale::Testing::SourceDir() / "content"; }
} // namespace

struct EnvNameCase {
    std::string name;
    std::string setting;
    std::string expected;
};

class EnvironmentName : public testing::TestWithParam<EnvNameCase> {};

TEST_P(EnvironmentName, IsUpperSnakeCaseWithPrefix) {
    EXPECT_EQ(BuildSettings::EnvironmentName(GetParam().setting), GetParam().expected);
}

// A run of capitals stays one word until the capital that starts the next word, so SDKApiKey
// splits into SDK, Api and Key. A digit stays with the word before it, as in BACKEND2, and a dot
// becomes a single underscore.
INSTANTIATE_TEST_SUITE_P(Rows, EnvironmentName,
                         testing::Values(EnvNameCase{"two_words", "CipherKey", "TARN_CIPHER_KEY"},
                                         EnvNameCase{"acronym_then_word", "SDKApiKey", "TARN_SDK_API_KEY"},
                                         EnvNameCase{"digits", "Backend2Url", "TARN_BACKEND2_URL"},
                                         EnvNameCase{"dot_becomes_underscore", "Ads.Key", "TARN_ADS_KEY"}),
                         [](const auto& info) { return info.param.name; });

TEST(BuildSettings, EnvironmentOverridesTheFile) {
    BuildSettings settings(std::map<std::string, std::string>{{"BackendUrl", "https://file"}});
    EXPECT_EQ(settings.Get("BackendUrl"), "https://file");
    ::setenv("TARN_BACKEND_URL", "https://env", 1);
    // The same object gives a new answer after setenv, so the environment is consulted at each Get
    // and not captured in the constructor.
    EXPECT_EQ(settings.Get("BackendUrl"), "https://env");
    ::unsetenv("TARN_BACKEND_URL");
}

TEST(BuildSettings, MissingSettingNamesTheSettingAndTheVariable) {
    BuildSettings settings(std::map<std::string, std::string>{{"Other", "secret-value"}}, "BuildSettings.json");
    try {
        settings.Get("CipherKey");
        // Reached only if Get returns; without it a lookup that stopped throwing would pass
        // unnoticed.
        FAIL();
    } catch (const Engine::KeyNotFoundException& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("CipherKey"), std::string::npos);
        EXPECT_NE(message.find("TARN_CIPHER_KEY"), std::string::npos);
        // The message must not reveal values of other settings, since error texts tend to end up
        // in logs.
        EXPECT_EQ(message.find("secret-value"), std::string::npos);
    }
}

struct FileCase {
    std::string name;
    std::string content;
    // Text that must appear in the exception message in addition to the file name.
    std::string expectedInMessage;
};

class BadSettingsFile : public testing::TestWithParam<FileCase> {};

TEST_P(BadSettingsFile, FailsWithAMessageNamingFileAndMember) {
    TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(dir / "BuildSettings.json") << GetParam().content;
    try {
        BuildSettings::Load(dir / "BuildSettings.json");
        FAIL();
    } catch (const Engine::FormatException& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("BuildSettings.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expectedInMessage), std::string::npos) << message;
    }
}

// The rows fail at different depths: text that does not parse, valid JSON that is not an object,
// and an object with a value that is not a string. The last one expects the member name with its
// quotes in the message.
INSTANTIATE_TEST_SUITE_P(Rows, BadSettingsFile,
                         testing::Values(FileCase{"not_json", "{nope", "not valid JSON"},
                                         FileCase{"array", "[]", "one JSON object"},
                                         FileCase{"number_value", R"({"CipherKey": 5})", "\"CipherKey\""}),
                         [](const auto& info) { return info.param.name; });

TEST(BuildSettings, ShippedFileHasTheCipherKey) {
    auto settings = BuildSettings::Load(BuildSettings::DefaultPath(RepoContent()));
    // Only the length is compared, so a failure prints a number and not the key.
    EXPECT_EQ(settings.Get("CipherKey").size(), 32u);
}

struct UrlCase {
    std::string name;
    std::string url;
    bool accepted;
};

class StorePageUrl : public testing::TestWithParam<UrlCase> {};

TEST_P(StorePageUrl, OnlyPlainHttpsAddressesAreOpened) {
    EXPECT_EQ(Engine::DesktopStorePage::IsAcceptedUrl(GetParam().url), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Rows, StorePageUrl,
                         testing::Values(UrlCase{"https", "https://store.example/app?id=1", true},
                                         UrlCase{"http", "http://store.example/app", false},
                                         UrlCase{"file", "file:///etc/passwd", false},
                                         UrlCase{"scheme_only", "https://", false},
                                         UrlCase{"space", "https://a b", false},
                                         UrlCase{"newline", "https://a\n--x", false}),
                         [](const auto& info) { return info.param.name; });
