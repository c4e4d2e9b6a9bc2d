/*
 * Pins down the text, byte and hash forms of GUIDs, how they are derived from names, and how
 * identifiers built on them load, compare and store. Text and bytes differ in order within the
 * first three groups, and several expected values depend on that. The identifier tests call the
 * serialization hooks by hand: text is set and then parsed by the after-load hook, while the
 * before-store hook creates a GUID when there is none.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "game/core/ids/Guid.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/ids/ScriptableIdAsset.h"

using Tarnvale::Core::Guid;
using Tarnvale::Core::GuidFromObject;
using Tarnvale::Core::ScriptableId;

struct NameCase {
    std::string name;
    // Hashed as UTF-8 bytes. The "utf8" row passes the two bytes C3 A9, which encode a single
    // character.
    std::string objectName;
    std::string expected;
};

class GuidFromName : public testing::TestWithParam<NameCase> {};

// For "abc" the digest bytes 90 01 50 98 are written as 98500190, 3c d2 as d23c and 4f b0 as b04f.
// The remaining eight bytes keep their order.
TEST_P(GuidFromName, IsTheMd5OfTheUtf8NameInDotNetLayout) {
    EXPECT_EQ(GuidFromObject::CalcGuidFromName(GetParam().objectName).ToString(), GetParam().expected);
}

// Digests: md5("abc") = 900150983cd24fb0d6963f7d28e17f72, md5("") = d41d8cd98f00b204e9800998ecf8427e;
// the first three groups appear byte-swapped in the text.
INSTANTIATE_TEST_SUITE_P(Rows, GuidFromName,
                         testing::Values(NameCase{"abc", "abc", "98500190-d23c-b04f-d696-3f7d28e17f72"},
                                         NameCase{"empty", "", "d98c1dd4-008f-04b2-e980-0998ecf8427e"},
                                         NameCase{"utf8", "\xC3\xA9", "97cddd66-decf-b2ab-f6fb-8a999b4bc76f"}),
                         [](const auto& info) { return info.param.name; });

namespace {
// The object form of CalcGuidFromName reads the text through Name(), so this is all an object
// needs to offer.
struct NamedObject {
    std::string name;
    const std::string& Name() const { return name; }
};
} // namespace

TEST(Guid, ObjectsNamedAlikeShareAGuidAndRenamingChangesIt) {
    NamedObject crate{"Crate (1)"};
    NamedObject twin{"Crate (1)"};
    Guid before = GuidFromObject::CalcGuidFromName(crate);
    EXPECT_EQ(before, GuidFromObject::CalcGuidFromName(twin));
    // The GUID is computed from the current name on each call, so a rename leads to another GUID,
    // while `before` keeps the old value.
    crate.name = "Crate (2)";
    EXPECT_NE(before, GuidFromObject::CalcGuidFromName(crate));
}

TEST(Guid, BytesSwapTheFirstThreeGroups) {
    Guid::Bytes bytes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                      0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
    Guid guid = Guid::FromBytes(bytes);
    // Bytes 00 01 02 03 read as 03020100, 04 05 as 0504 and 06 07 as 0706; from 08 on the order is
    // unchanged. ToBytes must return the input order, so the swap shows only in the text.
    EXPECT_EQ(guid.ToString(), "03020100-0504-0706-0809-0a0b0c0d0e0f");
    EXPECT_EQ(guid.ToBytes(), bytes);
}

struct TextCase {
    std::string name;
    std::string text;
    std::optional<std::string> parsed; // canonical text, or nothing when it is no GUID
};

class GuidText : public testing::TestWithParam<TextCase> {};

TEST_P(GuidText, ParsesTheKnownFormsAndRefusesTheRest) {
    auto guid = Guid::TryParse(GetParam().text);
    // Asserted so that the comparison below never dereferences an empty expected value.
    ASSERT_EQ(guid.has_value(), GetParam().parsed.has_value());
    if (guid) {
        EXPECT_EQ(guid->ToString(), *GetParam().parsed);
    }
}

// Lower case with groups of 8, 4, 4, 4 and 12 digits: the form ToString gives, whichever accepted
// form was parsed.
const std::string Canonical = "98500190-d23c-b04f-d696-3f7d28e17f72";

// The refused rows each break one rule. "short" drops the first digit and leaves 35 characters,
// while "hyphen_misplaced" still has 36 characters and 32 digits, so checking the length alone
// would not catch it.
INSTANTIATE_TEST_SUITE_P(
    Rows, GuidText,
    testing::Values(TextCase{"canonical", Canonical, Canonical},
                    TextCase{"upper_case", "98500190-D23C-B04F-D696-3F7D28E17F72", Canonical},
                    TextCase{"no_hyphens", "98500190d23cb04fd6963f7d28e17f72", Canonical},
                    TextCase{"braces", "{" + Canonical + "}", Canonical},
                    TextCase{"parentheses", "(" + Canonical + ")", Canonical},
                    TextCase{"spaces_around", "  " + Canonical + " ", Canonical},
                    TextCase{"empty", "", std::nullopt}, TextCase{"short", Canonical.substr(1), std::nullopt},
                    TextCase{"bad_digit", "98500190-d23c-b04f-d696-3f7d28e17f7g", std::nullopt},
                    TextCase{"hyphen_misplaced", "9850019-0d23c-b04f-d696-3f7d28e17f72", std::nullopt},
                    TextCase{"mismatched_braces", "{" + Canonical + ")", std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(Guid, NewGuidsAreVersion4AndRoundTripThroughText) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 100; ++i) {
        Guid guid = Guid::NewGuid();
        std::string text = guid.ToString();
        // Eight digits, a hyphen, four digits and another hyphen fill positions 0 to 13, so index
        // 14 is the first digit of the third group, where the version is written.
        EXPECT_EQ(text[14], '4');
        EXPECT_EQ(Guid::TryParse(text), guid);
        seen.insert(guid);
    }
    // A repeated GUID would leave the set smaller than the number of rounds.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, HashIsTheXorOfTheFourLittleEndianWords) {
    // words of the layout 00..0f: 0x03020100 ^ 0x07060504 ^ 0x0b0a0908 ^ 0x0f0e0d0c = 0
    Guid::Bytes bytes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                      0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
    EXPECT_EQ(Guid::FromBytes(bytes).HashCode(), 0);
    // Byte 0 is the lowest byte of the first word. Changing it from 00 to ff turns the XOR from 0
    // into 0xff.
    bytes[0] = 0xff;
    EXPECT_EQ(Guid::FromBytes(bytes).HashCode(), 0xff);
    // Going from 0f to 8f flips the highest bit of the XOR, so the result is 0x800000ff, which is
    // negative as a signed 32-bit value.
    bytes[15] = 0x8f; // sign bit of the last word
    EXPECT_LT(Guid::FromBytes(bytes).HashCode(), 0);
}

namespace {
// This kind and the next add no members, so their type is all that separates two ids with the same
// GUID.
class SoundId : public ScriptableId {};
class VfxId : public ScriptableId {};

class CountingId : public ScriptableId {
public:
    // Counts hook calls, which tells an assigned GUID from one that was merely loaded.
    int setCount = 0;

protected:
    void OnSetGuid() override { ++setCount; }
};

// Mimics loading an asset. The text must be set before the hook runs, since the hook parses it
// into the GUID.
template <typename T>
T Loaded(const std::string& text) {
    T id;
    id.SetStringValue(text);
    id.OnAfterDeserialize();
    return id;
}
} // namespace

TEST(ScriptableId, DistinctAssetsWithEqualTextAreEqualAndHashAlike) {
    auto a = Loaded<SoundId>(Canonical);
    auto b = Loaded<SoundId>("98500190-D23C-B04F-D696-3F7D28E17F72");
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.EqualsObject(&b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The set stores a copy of the base part, so the lookup of b relies on GUID equality and hash
    // alone, not on identity or kind.
    std::unordered_set<ScriptableId> set{a};
    EXPECT_TRUE(set.contains(b));
}

TEST(ScriptableId, KindsAreComparedOnlyByTheObjectForm) {
    auto sound = Loaded<SoundId>(Canonical);
    auto vfx = Loaded<VfxId>(Canonical);
    EXPECT_TRUE(sound.Equals(vfx));
    // The object form also compares the kind and answers false for null, while Equals above looks
    // only at the GUID.
    EXPECT_FALSE(sound.EqualsObject(&vfx));
    EXPECT_FALSE(sound.EqualsObject(nullptr));
}

TEST(ScriptableId, BrokenTextGivesTheAllZeroGuidAndBrokenIdsAreEqual) {
    auto a = Loaded<CountingId>("not a guid");
    auto b = Loaded<CountingId>("");
    EXPECT_TRUE(a.GetGuid().IsEmpty());
    EXPECT_EQ(a, b);
    // Text that fails to parse is kept as authored, even though the GUID becomes empty. Loading
    // does not call the hook, so the count stays 0.
    EXPECT_EQ(a.ToString(), "not a guid");
    EXPECT_EQ(a.setCount, 0);
}

TEST(ScriptableId, SetGuidStoresTheTextAndCallsTheHook) {
    CountingId id;
    id.SetGuid(*Guid::TryParse("98500190-D23C-B04F-D696-3F7D28E17F72"));
    // The upper-case input was parsed first, so the stored text is the GUID's own lower-case form.
    EXPECT_EQ(id.ToString(), Canonical);
    EXPECT_EQ(id.setCount, 1);
}

TEST(ScriptableId, GetsAGuidOnFirstStoreAndKeepsIt) {
    CountingId id;
    id.OnBeforeSerialize();
    std::string first = id.ToString();
    EXPECT_EQ(first.size(), 36u);
    // The second store finds a GUID already there and leaves it, so the text is unchanged and the
    // hook has run only once.
    id.OnBeforeSerialize();
    EXPECT_EQ(id.ToString(), first);
    EXPECT_EQ(id.setCount, 1);
}

TEST(ScriptableIdAsset, TheAuthoredAssetGuidIsTheId) {
    Tarnvale::Core::ScriptableIdAsset asset;
    asset.SetGuid("98500190d23cb04fd6963f7d28e17f72");
    EXPECT_EQ(asset.Id().GetGuid().ToString(), Canonical);
    EXPECT_EQ(asset.Id(), Loaded<SoundId>(Canonical));
    // Broken text replaces the earlier GUID with the empty one; the old value is not kept.
    asset.SetGuid("broken");
    EXPECT_TRUE(asset.Id().GetGuid().IsEmpty());
}
