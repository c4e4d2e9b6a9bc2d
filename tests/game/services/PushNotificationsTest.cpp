/*
 * Checks which notifications AndroidPushNotificationsService asks the device for, and when, with a
 * recorder in place of the device and a clock that stands still. Authored entries go into the data
 * first, Init registers the channel and schedules the delay entries, and the Register calls then
 * schedule reminders that match an entry. Ids handed out are saved in a record keyed by a hash of
 * the entry's name, so one test closes and reopens the storage to imitate a restart. The last
 * tests cover LocalNotificationsStandIn, whose ids grow across runs, and the report of entries
 * lacking texts or an id.
 */
#include <chrono>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/sdk/LocalNotificationsStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/PersistentObjectJsonConverter.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/services/notifications/AndroidPushNotificationsService.h"
#include "game/services/notifications/PushNotificationsData.h"
#include "game/services/notifications/PushNotificationsInstaller.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/SettleWrites.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using namespace Services::Notifications;

constexpr const char* kRecordGuid = "5a0c9e7d3b1f4a2e8c6d0b9a7f5e3c11";
constexpr const char* kSawmillPlot = "3f6a1c0e8b2d4e71a5c90d4b7e2f1a01";
constexpr const char* kSawmill = "c39a075e83c84ca0ad6596bc661ff3a1";

/// What the service asked the device for.
class NotifRecordingSdk final : public Engine::ILocalNotificationsSdk {
public:
    void RegisterChannel(const Engine::LocalNotificationChannel& channel) override { channels.push_back(channel); }
    int SendNotification(const Engine::LocalNotification& notification, const std::string& channelId) override {
        sent.push_back(notification);
        channelIds.push_back(channelId);
        // The size is read after the push, so the first notification gets id 101 and the second
        // 102. These ids cannot be mistaken for list positions when the saved record is compared.
        return static_cast<int>(sent.size()) + 100;
    }
    std::vector<Engine::LocalNotificationChannel> channels;
    std::vector<Engine::LocalNotification> sent;
    std::vector<std::string> channelIds;
};

// Fills in the name, texts and icons that the entry types share. The target of an unlock or craft
// entry is left unset: the caller must add it, or ReportBadEntries counts an unlock entry as bad.
template <typename T>
std::shared_ptr<T> NotifEntry(const std::string& name, const std::string& title) {
    auto entry = std::make_shared<T>();
    entry->SetName(name);
    entry->SetTexts(title, title + " text");
    entry->SetIcons("ic_small", "ic_large");
    return entry;
}

// The name doubles as the title, which lets a test tell from a sent notification's title which
// entry it came from.
std::shared_ptr<DelayPushNotificationData> NotifDelay(const std::string& name, float delay) {
    auto entry = NotifEntry<DelayPushNotificationData>(name, name);
    entry->SetDelay(delay);
    return entry;
}

/// The service over a shared storage in a temporary folder, with a clock that stands still.
class PushNotifications : public ::testing::Test {
protected:
    // The persistence id has to be on the data before a service is made or Record is called, since
    // both find the saved record through it.
    PushNotifications() {
        auto id = std::make_shared<Persistence::PersistenceIdAsset>();
        id->SetGuid(kRecordGuid);
        data->SetPersistenceId(id);
        data->SetName("PushNotificationsData");
        OpenStorage();
    }
    ~PushNotifications() override { CloseStorage(); }
    /// A write on the pool comes back to this loop: it lands before the storage and loop go.
    void CloseStorage() {
        // The predicate is true while a local storage still has a save in flight. With no storage
        // open, or one of another type, it answers false and there is nothing to wait for.
        SettleWrites(loop, [this] {
            auto* local = shared ? dynamic_cast<Persistence::LocalPersistenceStorageService*>(&shared->Storage()) : nullptr;
            return local && local->IsSaving();
        });
        shared.reset();
        // The loop is stepped once more after the release, while it still exists, so that work
        // left for it by the closing storage can run.
        loop.Step(3);
    }
    void OpenStorage() {
        shared = TempSharedStorage(temp.Path());
    }
    // Each call makes a new service over the same data, storage, recorder and clock. A second call
    // therefore stands for a second start of the game, and what the first one scheduled is known
    // through the storage.
    std::shared_ptr<AndroidPushNotificationsService> Service() {
        return std::make_shared<AndroidPushNotificationsService>(data, shared, sdk, clock);
    }
    // Returns a copy of the saved map from name hash to notification id. The component is added if
    // the record lacks it, so a record without one reads as an empty map.
    std::map<int, int> Record() {
        return Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PushNotificationsPersistentComponent>(
                   *shared, data->PersistenceId())
            ->NameHashToId;
    }
    // The clock does not move between scheduling and this check, so the difference is the exact
    // delay. An index past the end throws out of at() instead of reading outside the list.
    double SecondsAhead(std::size_t index) const {
        return std::chrono::duration<double>(sdk->sent.at(index).FireTime - clock->UtcNow()).count();
    }

    // Members are destroyed in reverse order, so the folder and the loop outlast the storage
    // declared after them.
    TempDir temp;
    LoopStepper loop;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<PushNotificationsData> data = std::make_shared<PushNotificationsData>();
    std::shared_ptr<NotifRecordingSdk> sdk = std::make_shared<NotifRecordingSdk>();
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
};

TEST_F(PushNotifications, AFirstRunSchedulesEachDelayEntryOnceAndARestartFromDiskSchedulesNone) {
    data->Add(NotifDelay("Comeback_1h", 3600));
    data->Add(NotifDelay("Comeback_1d", 86400));
    Service()->Init({});
    ASSERT_EQ(sdk->sent.size(), 2u);
    EXPECT_DOUBLE_EQ(SecondsAhead(0), 3600);
    EXPECT_DOUBLE_EQ(SecondsAhead(1), 86400);
    EXPECT_EQ(sdk->sent[0].Title, "Comeback_1h");
    EXPECT_FALSE(sdk->sent[0].ShowInForeground);
    // The keys are NameHash of the two entry names, for example 2022071233 for "Comeback_1h" as in
    // the hash table below, and the values are the recorder's first two ids.
    EXPECT_EQ(Record(), (std::map<int, int>{{2022071233, 101}, {2022071221, 102}}));

    // No other save is made: the record must reach the disk by itself (written on the pool).
    const auto file = temp.Path() / "save_shared_Default.json";
    // A file that does not exist yet reads as an empty string, which simply counts as not written.
    // The short sleep gives the pool's thread time to work between two looks.
    loop.StepUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {}).find("NameHashToId") != std::string::npos;
    }, 400);
    // Reopening on the same folder drops what the old storage held in memory, so the record read
    // next must come from the file.
    CloseStorage();
    OpenStorage();
    EXPECT_EQ(Record().size(), 2u) << "the record is on disk without another save";
    // Only the sent list is emptied. The channel list keeps its entry from the first start, which
    // is why two are expected at the end.
    sdk->sent.clear();
    Service()->Init({});
    EXPECT_TRUE(sdk->sent.empty());
    EXPECT_EQ(sdk->channels.size(), 2u) << "the channel is registered on every start";
}

// Both entries hash to the same key of the record, so they count as one notification. The 60 s
// delay shows that the entry added first is the one used.
TEST_F(PushNotifications, TwoDelayEntriesOfOneNameScheduleTheFirstOnly) {
    data->Add(NotifDelay("Comeback", 60));
    data->Add(NotifDelay("Comeback", 120));
    Service()->Init({});
    ASSERT_EQ(sdk->sent.size(), 1u);
    EXPECT_DOUBLE_EQ(SecondsAhead(0), 60);
}

struct ReminderCase {
    std::string name;
    // "unlock" and "craft" pick the matching Register call. Other values make an upgrade request,
    // but the upgrade entry is authored for "upgrade" alone, so "upgradeNone" asks for a reminder
    // that has no entry.
    std::string kind;
    std::string id;
    int requests;
    float delay;
    std::size_t scheduled;
};

class PushNotificationReminders : public PushNotifications, public ::testing::WithParamInterface<ReminderCase> {};

// The unlock and craft entries are present in each case, so a case that expects nothing shows that
// the id or the kind failed to match, not that the data was empty.
TEST_P(PushNotificationReminders, ScheduleOnePerRequestOfAnAuthoredBuilding) {
    const auto& c = GetParam();
    auto unlock = NotifEntry<UnlockPushNotificationData>("Unlock_SawmillPlot", "Built");
    unlock->SetUnlockId(kSawmillPlot);
    auto craft = NotifEntry<CraftPushNotificationData>("Craft_Sawmill", "Planks");
    craft->SetCraftBuildingId(kSawmill);
    data->Add(unlock);
    data->Add(craft);
    if (c.kind == "upgrade")
        data->Add(NotifEntry<UpgradePushNotificationData>("Upgrade_Weapon", "Upgraded"));
    auto service = Service();
    service->Init({});
    // The upgrade calls take no building, so for those rows this id is made from an empty string
    // and then left unused.
    const auto id = Persistence::PersistenceId::CreateWithGuidString(c.id, Persistence::PersistenceType::WorldObject);
    for (int i = 0; i < c.requests; ++i) {
        if (c.kind == "unlock")
            service->RegisterUnlockNotification(id, c.delay);
        else if (c.kind == "craft")
            service->RegisterCraftNotification(id, c.delay);
        else
            service->RegisterUpgradeNotification(c.delay);
    }
    // No delay entry is added here, so Init sends nothing and the count comes from the requests
    // alone. The assertion stops the test before the loop if the count is off.
    ASSERT_EQ(sdk->sent.size(), c.scheduled);
    for (std::size_t i = 0; i < sdk->sent.size(); ++i) {
        EXPECT_DOUBLE_EQ(SecondsAhead(i), c.delay);
        EXPECT_EQ(sdk->channelIds[i], "channels_tarnvale_post_id");
        EXPECT_EQ(sdk->sent[i].SmallIcon, "ic_small");
    }
}

// In CraftIdIsNoUnlockId the sawmill's id is authored on the craft entry only, so an unlock
// request for it schedules 0. In CraftTwiceSchedulesTwo both requests go out 60 s ahead: unlike
// delay entries, reminders are not held back by an earlier one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushNotificationReminders,
    ::testing::Values(ReminderCase{"UnlockOfAnAuthoredPlotComparedByGuid", "unlock", kSawmillPlot, 1, 30, 1},
                      ReminderCase{"UnlockWithoutEntry", "unlock", "0f0f0f0f0f0f4f0f8f0f0f0f0f0f0f0f", 1, 30, 0},
                      ReminderCase{"CraftIdIsNoUnlockId", "unlock", kSawmill, 1, 30, 0},
                      ReminderCase{"CraftTwiceSchedulesTwo", "craft", kSawmill, 2, 60, 2},
                      ReminderCase{"DelayZeroFiresNow", "craft", kSawmill, 1, 0, 1},
                      ReminderCase{"UpgradeWhateverTheBuilding", "upgrade", "", 1, 45, 1},
                      ReminderCase{"UpgradeWithoutEntry", "upgradeNone", "", 1, 45, 0}),
    [](const auto& info) { return info.param.name; });

// The data has no entries here, so the channel must be registered even when there is nothing to
// schedule.
TEST_F(PushNotifications, TheChannelIsTheGamesOneHighImportancePrivateChannel) {
    Service()->Init({});
    ASSERT_EQ(sdk->channels.size(), 1u);
    const auto& channel = sdk->channels[0];
    EXPECT_EQ(channel.Id, "channels_tarnvale_post_id");
    EXPECT_EQ(channel.Name, "Channels Tarnvale Post");
    EXPECT_EQ(channel.Description, "Tarnvale Post Notifications");
    // On Android, importance 4 is high and lock-screen visibility 0 is private.
    EXPECT_EQ(channel.Importance, 4);
    EXPECT_EQ(channel.LockScreenVisibility, 0);
    EXPECT_FALSE(channel.CanBypassDnd || channel.CanShowBadge || channel.EnableLights || channel.EnableVibration);
    EXPECT_TRUE(channel.Group.empty());
    EXPECT_TRUE(channel.VibrationPattern.empty());
}

struct NameHashCase {
    std::string name;
    std::string text;
    int hash;
};

class PushNotificationNameHash : public ::testing::TestWithParam<NameHashCase> {};

// The hash is the key under which ids are saved. If it gave other values, existing records would
// no longer match their entries and the delay notifications would be scheduled again.
TEST_P(PushNotificationNameHash, IsTheSavedValue) {
    EXPECT_EQ(AndroidPushNotificationsService::NameHash(GetParam().text), GetParam().hash);
}

// The emoji's four UTF-8 bytes stand for one character that takes two UTF-16 units. Its literal is
// split before "b" because the letter would otherwise be read as part of the hex escape. In the
// last case the explicit length 5 keeps the zero inside the string, and the result must equal the
// hash of "ab".
INSTANTIATE_TEST_SUITE_P(Cases, PushNotificationNameHash,
                         ::testing::Values(NameHashCase{"ThreeLetters", "abc", 1099313834},
                                           NameHashCase{"Empty", "", 371857150},
                                           NameHashCase{"ShippedHour", "Comeback_1h", 2022071233},
                                           NameHashCase{"Cyrillic", "Лагерь", 514451625},
                                           NameHashCase{"SurrogatePair", "a\xF0\x9F\x98\x80" "b", -909217562},
                                           NameHashCase{"StopsAtZeroUnit", std::string("ab\0cd", 5), AndroidPushNotificationsService::NameHash("ab")}),
                         [](const auto& info) { return info.param.name; });

TEST(LocalNotificationsStandIn, IdsGrowFromOneAcrossRunsAndEachCallIsOneLine) {
    TempDir temp;
    const auto state = temp.Path() / "sdk" / Engine::LocalNotificationsStandIn::StateFileName;
    {
        Engine::SdkCallLogs logs(temp.Path() / "sdk");
        Engine::LocalNotificationsStandIn first(logs.Open("notifications"), state);
        first.RegisterChannel(AndroidPushNotificationsService::Channel());
        Engine::LocalNotification n;
        // One hour after the fake clock's default start, which the log line checked below gives as
        // 2026-01-01T01:00:00Z.
        n.FireTime = Engine::IUtcClock::FromUnixSeconds(Engine::FakeUtcClock::DefaultStartUnixSeconds + 3600);
        EXPECT_EQ(first.SendNotification(n, "c"), 1);
        EXPECT_EQ(first.SendNotification(n, "c"), 2);
    }
    Engine::SdkCallLogs logs(temp.Path() / "sdk");
    Engine::LocalNotificationsStandIn second(logs.Open("notifications"), state);
    // A new object continues with 3 because the last id is read back from the state file.
    EXPECT_EQ(second.SendNotification({}, "c"), 3);
    // The lines must be flushed before the file is read while these logs are still open.
    logs.FlushAll();
    std::ifstream in(temp.Path() / "sdk" / "notifications.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // One channel and two notifications from the first run plus one notification from the second:
    // the later run appends to the log and does not replace it.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["call"], "RegisterChannel");
    EXPECT_EQ(lines[0]["args"]["importance"], 4);
    EXPECT_EQ(lines[1]["args"]["fire_time_utc"], "2026-01-01T01:00:00Z");
    EXPECT_TRUE(lines[1]["args"].contains("fire_time_local"));
}

TEST(LocalNotificationsStandIn, AnUnreadableStateFileRestartsTheIdsWithAnError) {
    TempDir temp;
    const auto state = temp.Path() / "notifications_state.json";
    std::ofstream(state) << "{not json";
    LogCapture log;
    Engine::SdkCallLogs logs(temp.Path() / "sdk");
    Engine::LocalNotificationsStandIn standIn(logs.Open("notifications"), state);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "notifications_state.json"));
    EXPECT_EQ(standIn.SendNotification({}, "c"), 1);
}

TEST(PushNotificationsContent, AnEntryWithoutTitleAndTextIsLoggedByName) {
    PushNotificationsData data;
    data.SetName("PushNotificationsData");
    data.Add(NotifDelay("Comeback_1h", 3600));
    // Made without NotifEntry so that its title and text stay empty. The unlock entry below has
    // both texts but no unlock id, which makes the second of the two bad entries.
    auto silent = std::make_shared<UpgradePushNotificationData>();
    silent->SetName("Upgrade_Silent");
    data.Add(silent);
    auto noId = NotifEntry<UnlockPushNotificationData>("Unlock_NoId", "Built");
    data.Add(noId);
    LogCapture log;
    EXPECT_EQ(ReportBadEntries(data), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Upgrade_Silent"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unlock_NoId"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Comeback_1h"));
}

} // namespace
} // namespace Tarnvale::Testing
