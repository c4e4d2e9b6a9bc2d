/*
 * Tests how the attribution service starts its SDK and which parameters go with ad revenue. The
 * service is built once per test over shared doubles, and tests adjust those doubles before
 * calling Init() and SendAdRevenue(). The SDK double keeps what it received, so assertions read
 * the final call. A separate test covers how a region is taken from a locale name.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/SdkCallLog.h"
#include "game/services/attribution/AppsflyerService.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services::Attribution;

// Stands in for the device locale. Throws takes precedence over Code, so a row can carry a valid
// code and still have its lookup fail.
class FixedRegion final : public IDeviceRegion {
public:
    std::string Code;
    bool Throws = false;
    std::string TwoLetterIsoRegionName() const override {
        if (Throws)
            throw Engine::InvalidOperationException("no locale data");
        return Code;
    }
};

class Appsflyer : public ::testing::Test {
protected:
    TempDir temp;
    // Members initialise in declaration order: the log needs temp, and service below needs the
    // three doubles.
    std::shared_ptr<Engine::AttributionStandIn> sdk =
        std::make_shared<Engine::AttributionStandIn>(std::make_shared<Engine::SdkCallLog>(temp / "attribution.jsonl"));
    std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
    std::shared_ptr<FixedRegion> region = std::make_shared<FixedRegion>();
    AppsflyerService service{sdk, application, region, AttributionKeys{"Tv7qR2mK9xL4pW8nB3sH6d", "id1634029710"}};

    AdReveneInfo Info() {
        AdReveneInfo info;
        info.AdUnitId = "unit-7";
        info.AdType = "rewarded";
        info.Placement = "shop";
        info.Revenue = 0.0123;
        info.NetworkName = "NetA";
        return info;
    }
};

TEST_F(Appsflyer, InitStartsTheSdkWithTheUserIdAndDebugFlag) {
    // Changed after the service was constructed but before Init(), which is when the flag has to
    // count.
    application->SetIsDebugBuild(true);
    service.Init("user-9");
    EXPECT_TRUE(sdk->IsStarted());
    EXPECT_TRUE(sdk->IsDebug());
    EXPECT_EQ(sdk->CustomerUserId(), "user-9");
}

// One device region case. expected is the complete parameter map and is compared for equality, so
// an unwanted country entry fails as surely as a missing one.
struct RegionRow {
    const char* name;
    std::string code;
    bool throws;
    std::map<std::string, std::string> expected;
};

class AttributionRegion : public Appsflyer, public ::testing::WithParamInterface<RegionRow> {};

TEST_P(AttributionRegion, RevenueCarriesCountryOnlyWhenTheDeviceHasOne) {
    // The service shares this region object, so changes made here reach it without rebuilding.
    region->Code = GetParam().code;
    region->Throws = GetParam().throws;
    service.Init("");
    service.SendAdRevenue(Info());
    ASSERT_EQ(sdk->Revenues().size(), 1u);
    const auto& call = sdk->Revenues()[0];
    EXPECT_EQ(call.Parameters, GetParam().expected);
    EXPECT_EQ(call.Revenue.MonetizationNetwork, "NetA");
    EXPECT_EQ(call.Revenue.CurrencyIso4217Code, "USD");
    EXPECT_DOUBLE_EQ(call.Revenue.Revenue, 0.0123);
    EXPECT_EQ(call.Revenue.MediationNetwork, AppsflyerService::MediationNetwork);
}

// Empty, blank and throwing lookups all lead to the same result: revenue is still sent, just
// without a country. The last row keeps "GB" to show that the failure decides, not the code.
INSTANTIATE_TEST_SUITE_P(
    Revenue, AttributionRegion,
    ::testing::Values(RegionRow{"with_region", "GB", false, {{"ad_unit", "unit-7"}, {"ad_type", "rewarded"}, {"country", "GB"}}},
                      RegionRow{"no_region", "", false, {{"ad_unit", "unit-7"}, {"ad_type", "rewarded"}}},
                      RegionRow{"blank_region", "  ", false, {{"ad_unit", "unit-7"}, {"ad_type", "rewarded"}}},
                      RegionRow{"region_lookup_fails", "GB", true, {{"ad_unit", "unit-7"}, {"ad_type", "rewarded"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The territory is the part after the underscore, cut at a dot or an at sign and upper-cased, so
// "de_at" gives "AT". Names without an underscore give an empty string, and so does "es_419",
// whose territory is not two letters.
TEST(EnvironmentDeviceRegionParse, TakesTheTerritoryOfALocaleName) {
    EXPECT_EQ(EnvironmentDeviceRegion::RegionOf("en_GB.UTF-8"), "GB");
    EXPECT_EQ(EnvironmentDeviceRegion::RegionOf("de_at"), "AT");
    EXPECT_EQ(EnvironmentDeviceRegion::RegionOf("sr_RS@latin"), "RS");
    EXPECT_EQ(EnvironmentDeviceRegion::RegionOf("C.UTF-8"), "");
    EXPECT_EQ(EnvironmentDeviceRegion::RegionOf("POSIX"), "");
    EXPECT_EQ(EnvironmentDeviceRegion::RegionOf("es_419"), "");
}

} // namespace
} // namespace Tarnvale::Testing
