/*
 * Checks the lookups of the localization data assets, first on small hand-made data and then on
 * the shipped content. The hand-made tests fix which entry wins and that an unknown key gives
 * null. The shipped ones load each asset by its id from the content folder, make the shipped
 * string tables current, and go through every available locale. A text missing from a table or a
 * wrong key path thus shows up as a failure that names the locale and the binding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/localization/FileStringTableSource.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/localization/CraftBuildingsLocalizedKeys.h"
#include "game/localization/ExpeditionLocalizedData.h"
#include "game/localization/InAppLocalizationData.h"
#include "game/localization/LocaleFontsData.h"
#include "game/localization/LocalizationRegistration.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/localization/TimeData.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/localization/WeaponAttackTargetData.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Localization {
namespace {

// All keys share one table and entry, so the key path is the one thing that tells these bindings
// apart, and it is also what GetFromKeySafe compares.
DynamicLocalizationBinding Keyed(const char* key) {
    return DynamicLocalizationBinding(Engine::LocalizedString("Consumables", "SimpleGet"), key);
}

TEST(LocalizedKeys, TheFirstBindingWithTheKeyWinsAndAnUnknownKeyGivesNone) {
    CraftBuildingsLocalizedKeys keys;
    // Wood is listed twice on purpose. The addresses compared below tell the first from the third,
    // which their equal texts could not.
    keys.SimpleGetInfos() = {Keyed("Wood"), Keyed("Stone"), Keyed("Wood")};
    EXPECT_EQ(keys.GetFromKeySafe("Wood"), &keys.SimpleGetInfos()[0]);
    EXPECT_EQ(keys.GetFromKeySafe("Stone"), &keys.SimpleGetInfos()[1]);
    // Differs from Wood only in the case of one letter.
    EXPECT_EQ(keys.GetFromKeySafe("wood"), nullptr) << "keys compare by ordinal text";
    EXPECT_EQ(keys.GetFromKeySafe("Gold"), nullptr);

    // An empty list gives null as well.
    ExpeditionLocalizedData expeditions;
    EXPECT_EQ(expeditions.GetFromKeySafe("Mines"), nullptr);
}

TEST(InAppTexts, PacksAndRootsAreFoundByIdOrNone) {
    InAppLocalizationData data;
    // Asked before any pack exists, so the lookup must cope with an empty list.
    EXPECT_EQ(data.GetHeaderByPackId("minepack"), nullptr);
    data.Packs().push_back({"minepack", Keyed("minepack/header"), Keyed("minepack/description")});
    // A second pack with the same id, which the lookups below must pass over.
    data.Packs().push_back({"minepack", Keyed("second"), Keyed("second")});
    data.Roots().push_back({"Shop", Keyed("Shop")});
    EXPECT_EQ(data.GetPackByPackId("minepack"), &data.Packs()[0]);
    // The key path ends in description, which shows that the header isn't returned in its place.
    EXPECT_EQ(data.GetPackDescriptionByPackId("minepack")->SelectedKeyPath(), "minepack/description");
    EXPECT_EQ(data.GetRootHeaderByType("Shop"), &data.Roots()[0].Header);
    // The header lookup has to pass a missing root on as null instead of reaching into it.
    EXPECT_EQ(data.GetRootByType("Offer"), nullptr);
    EXPECT_EQ(data.GetRootHeaderByType("Offer"), nullptr);
}

/// The shipped data assets and string tables, read as the game reads them.
class ShippedLocalizationContent : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order of this list. The content
    // database takes the two registries and the scene manager, so those must stay declared above
    // it.
    ShippedLocalizationContent()
        : content(Tarnvale::Testing::SourceDir() / "content", components, assets, scenes),
          package(Engine::FileStringTableSource::ReadLocales(Folder()),
                  std::make_shared<Engine::FileStringTableSource>(Folder())) {
        // Bindings look their text up in the current settings, so this has to happen before a test
        // calls LocalizeText.
        Engine::LocalizationSettings::SetCurrent(&package);
    }

    static std::filesystem::path Folder() { return Tarnvale::Testing::SourceDir() / "content" / "localization"; }

    Engine::ComponentTypeRegistry components;
    // Filled while it is being initialised, so the localization types are registered before the
    // content database is built. The registration also wants a component registry, and the one it
    // gets here is thrown away.
    Engine::AssetTypeRegistry assets = [] {
        Engine::AssetTypeRegistry registry;
        Engine::ComponentTypeRegistry unused;
        RegisterLocalizationTypes(unused, registry);
        return registry;
    }();
    Engine::SceneManager scenes;
    Engine::ContentDatabase content;
    Engine::LocalizationSettings package;
};

TEST_F(ShippedLocalizationContent, EveryLocaleHasAFontRowAndTheFontsDiffer) {
    auto fonts = content.FindAsset<LocaleFontsData>("7898fc184db547fe949a6c6c2a21d2e3");
    ASSERT_NE(fonts, nullptr);
    std::vector<std::string> names;
    for (const auto& locale : package.AvailableLocales()) {
        // Reset for each locale, so a locale without a row can't pass with the row of the one
        // before.
        const LocaleFont* row = nullptr;
        for (const auto& candidate : fonts->LocaleFonts())
            if (candidate.Locale == locale.Code())
                row = &candidate;
        // Has to stop the test, since the row is dereferenced on the next line.
        ASSERT_NE(row, nullptr) << locale.Code();
        names.push_back(row->Font);
    }
    // Exactly two locales are expected, because only two names are compared. A third locale needs
    // this check and the one below changed.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    // Differs from a default-constructed Guid, so the asset does carry an id of its own.
    EXPECT_NE(fonts->LocalizationId().GetGuid(), Core::Guid());
}

TEST_F(ShippedLocalizationContent, EveryAuthoredBindingHasATextInEveryLocale) {
    // Pairs a name for the failure message with a pointer into the loaded asset.
    std::vector<std::pair<std::string, DynamicLocalizationBinding*>> bindings;
    auto tutorial = content.FindAsset<UiScreensTutorialData>("5b45ae8e41c5485ba59ec98c5a991375");
    auto rewards = content.FindAsset<RewardOptionPopupData>("525e12eb19d344c69ff7f13653f87220");
    auto combat = content.FindAsset<WeaponAttackTargetData>("d659a3e3f2c14beeba37366db7d520aa");
    auto keys = content.FindAsset<CraftBuildingsLocalizedKeys>("22e132aa5b464fe59954e01db32a4816");
    auto expeditions = content.FindAsset<ExpeditionLocalizedData>("7ee36cc398e844aeb68893a7374162b5");
    auto offers = content.FindAsset<InAppLocalizationData>("2e4b280293ad436a85d28c3391fb0e95");
    auto time = content.FindAsset<TimeData>("6ff8a78da42f42eeb2383edf47317fb3");
    // Every asset is dereferenced below, so a single missing one ends the test here.
    ASSERT_TRUE(tutorial && rewards && combat && keys && expeditions && offers && time);
    // Single bindings are listed by hand: one added to these assets is not tested until it is
    // added here too. The lists further down pick up new entries by themselves.
    for (auto* b : {&tutorial->CollectArticle(), &tutorial->CraftArticle(), &tutorial->PickupArticle(),
                    &tutorial->PickupExpeditionArticle(), &tutorial->TradeArticle(), &tutorial->ExpeditionBossTutorial(),
                    &tutorial->ExpeditionLeaveExpedition(), &tutorial->ExpeditionChestsCollect(),
                    &tutorial->ExpeditionEnemiesKill(), &tutorial->ExpeditionPickupCollect(),
                    &tutorial->ExpeditionFindSurvival(), &tutorial->ExpeditionCollect(), &rewards->MachineGun(),
                    &rewards->Turret(), &rewards->Shield(), &rewards->SpeedUp(), &rewards->Free(), &rewards->WatchAd(),
                    &combat->HitNotEnoughLevel(), &expeditions->Title(), &expeditions->SimpleGetInfo(),
                    &time->DaySuffix(), &time->HourSuffix(), &time->MinuteSuffix(), &time->SecondSuffix(),
                    &time->NowText()})
        bindings.emplace_back(b->LocalizedString().EntryReference() + "/" + b->SelectedKeyPath(), b);
    for (auto& b : keys->SimpleGetInfos())
        bindings.emplace_back("SimpleGet/" + b.SelectedKeyPath(), &b);
    for (auto& b : expeditions->Expeditions())
        bindings.emplace_back("Expeditions/" + b.SelectedKeyPath(), &b);
    // Each pack brings two bindings, and the suffix tells them apart in a failure message.
    for (auto& pack : offers->Packs()) {
        bindings.emplace_back(pack.PackId + " header", &pack.Header);
        bindings.emplace_back(pack.PackId + " description", &pack.Description);
    }
    for (auto& root : offers->Roots())
        bindings.emplace_back(root.Type, &root.Header);

    for (const auto& locale : package.AvailableLocales()) {
        package.SetSelectedLocale(locale);
        // The same binding objects serve every locale, so a text cached for the first locale must
        // not turn up under the next. A search from position 0 looks at the start alone: a text
        // such as "{0} of {1}" passes, while a whole object beginning with {" does not.
        for (auto& [name, binding] : bindings) {
            const auto value = binding->LocalizeText();
            // A key path that selects nothing gives none; one that is never applied gives the whole object.
            EXPECT_TRUE(value && !value->empty() && value->rfind("{\"", 0) != 0)
                << locale.Code() << ": " << name << " gives '" << value.value_or("<none>") << "'";
        }
    }
    // One known key for each kind of lookup, so that the search by key is tried on shipped data as
    // well.
    EXPECT_NE(expeditions->GetFromKeySafe("Mines"), nullptr);
    EXPECT_NE(keys->GetFromKeySafe("Wood"), nullptr);
    EXPECT_NE(offers->GetHeaderByPackId("junkyardpack"), nullptr);
}

} // namespace
} // namespace Tarnvale::Localization
