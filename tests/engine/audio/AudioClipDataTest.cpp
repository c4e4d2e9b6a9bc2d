/*
 * Feeds JSON sound recipes through the asset registry's create and read steps and checks the clip
 * that results or the error that is thrown. Both parameterised suites share one reading helper:
 * the first compares clip name, length and loudness, the second compares the error text. A new
 * recipe needs just a new row in one of the tables.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipData.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"

namespace Engine {
namespace {

/// Reads `json` as the content reader reads an "AudioClipData" asset file.
std::shared_ptr<AudioClipData> Read(const std::string& json) {
    AssetTypeRegistry assets;
    assets.Register<AudioClipData>(AudioClipData::kAssetTypeName);
    const auto* entry = assets.Find(AudioClipData::kAssetTypeName);
    // The registry hands back a base pointer; the static cast holds because this entry was
    // registered for AudioClipData.
    auto asset = std::static_pointer_cast<AudioClipData>(entry->create());
    // Set before the read, because the clip made from the recipe is expected to carry the asset's
    // name.
    asset->SetName("Recipe");
    // This file name is what the refused recipes expect at the front of their messages.
    ReadContext ctx("Recipe.asset.json");
    entry->read(*asset, nlohmann::ordered_json::parse(json), ctx);
    return asset;
}

struct RecipeCase {
    const char* name;
    const char* json;
    // Expected clip length. For notes it is the sum of the beats times 60 / tempo: 1 + 1 + 2 beats
    // at 120 a minute are 4 * 0.5 = 2 seconds, the rest included.
    float seconds;
};

class RecipeRenders : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(RecipeRenders, AtLoadIntoAClipOfItsLength) {
    const auto asset = Read(GetParam().json);
    ASSERT_NE(asset->Clip(), nullptr);
    EXPECT_EQ(asset->Clip()->Name(), "Recipe");
    EXPECT_NEAR(asset->Clip()->Length(), GetParam().seconds, 1e-3f);
    int16_t peak = 0;
    // Takes the loudest sample of the whole clip, so a silent rest does not matter. The bound of
    // 1000 is about 3% of the 16-bit maximum of 32767.
    for (int16_t s : asset->Clip()->Samples())
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_GT(peak, 1000) << "it makes a sound";
}

INSTANTIATE_TEST_SUITE_P(
    AudioClipData, RecipeRenders,
    ::testing::Values(
        RecipeCase{"tone", R"({"_kind": "Tone", "_hz": 880, "_seconds": 0.25, "_volume": 0.5})", 0.25f},
        RecipeCase{"noise", R"({"_kind": "Noise", "_seconds": 0.1, "_volume": 0.5, "_seed": 7})", 0.1f},
        RecipeCase{"notes_with_a_rest",
                   R"({"_kind": "Notes", "_tempo": 120, "_wave": "Square", "_volume": 0.3,
                       "_notes": [{"_hz": 440, "_beats": 1}, {"_hz": 0, "_beats": 1}, {"_hz": 660, "_beats": 2}]})",
                   2.0f},
        RecipeCase{"sixteen_second_loop",
                   R"({"_kind": "Notes", "_tempo": 120, "_wave": "Triangle", "_volume": 0.3,
                       "_notes": [{"_hz": 262, "_beats": 16}, {"_hz": 330, "_beats": 16}]})",
                   16.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadRecipeCase {
    const char* name;
    const char* json;
    // Part of the expected error text, with the JSON path of the bad value.
    const char* message;
};

class BadRecipe : public ::testing::TestWithParam<BadRecipeCase> {};

TEST_P(BadRecipe, IsRefusedAtLoadNamingTheFileAndThePath) {
    try {
        Read(GetParam().json);
        // Reached when Read accepts the recipe. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "the recipe is refused";
    } catch (const FormatException& e) {
        // A substring search, so a row may stop after the path and leave the rest of the wording
        // open.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Array positions in the paths count from zero, so the 25000 Hz second note is reported at
// /_notes/1/_hz. The 19 Hz tone lies just under the lower limit of 20, while a note of 0 Hz is
// accepted above as a rest.
INSTANTIATE_TEST_SUITE_P(
    AudioClipData, BadRecipe,
    ::testing::Values(
        BadRecipeCase{"unknown_kind", R"({"_kind": "Chord", "_seconds": 1})", "Recipe.asset.json: /_kind: expected"},
        BadRecipeCase{"zero_length", R"({"_kind": "Tone", "_hz": 440, "_seconds": 0})", "Recipe.asset.json: /_seconds: "},
        BadRecipeCase{"negative_noise", R"({"_kind": "Noise", "_seconds": -1})", "Recipe.asset.json: /_seconds: "},
        BadRecipeCase{"inaudible_tone", R"({"_kind": "Tone", "_hz": 19, "_seconds": 1})",
                      "Recipe.asset.json: /_hz: expected a frequency from 20 to 20000 Hz"},
        BadRecipeCase{"no_notes", R"({"_kind": "Notes", "_tempo": 120, "_notes": []})",
                      "Recipe.asset.json: /_notes: expected at least one note"},
        BadRecipeCase{"note_too_high", R"({"_kind": "Notes", "_notes": [{"_hz": 440}, {"_hz": 25000}]})",
                      "Recipe.asset.json: /_notes/1/_hz: "},
        BadRecipeCase{"note_of_no_length", R"({"_kind": "Notes", "_notes": [{"_hz": 440, "_beats": 0}]})",
                      "Recipe.asset.json: /_notes/0/_beats: "},
        BadRecipeCase{"zero_tempo", R"({"_kind": "Notes", "_tempo": 0, "_notes": [{"_hz": 440}]})",
                      "Recipe.asset.json: /_tempo: "},
        BadRecipeCase{"unknown_wave", R"({"_kind": "Notes", "_wave": "Bell", "_notes": [{"_hz": 440}]})",
                      "Recipe.asset.json: /_wave: "},
        BadRecipeCase{"loud", R"({"_kind": "Tone", "_hz": 440, "_seconds": 1, "_volume": 2})",
                      "Recipe.asset.json: /_volume: "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Engine
