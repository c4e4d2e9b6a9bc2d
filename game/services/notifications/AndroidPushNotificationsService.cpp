/*
 * Turns authored notification entries into local notifications timed by a UTC clock. Init
 * registers the channel first, then walks the delay entries and sends those whose name hash the
 * saved record lacks, storing the SDK's id under that hash. The unlock, craft and upgrade requests
 * look up an authored entry and send it with the caller's delay, leaving no record. Both paths end
 * in Send, which fills one notification and posts it to ChannelId.
 */
#include "game/services/notifications/AndroidPushNotificationsService.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/IUtcClock.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/services/notifications/PushNotificationsData.h"

namespace Tarnvale::Services::Notifications {

namespace {
/// UTF-16 units of `text`; a malformed byte counts as one unit of its own value.
std::vector<std::uint16_t> Utf16Units(std::string_view text) {
    // The high bits of the lead byte give the number of continuation bytes, each of which adds six
    // bits: C3 A9 starts as 3, and (3 << 6) | 0x29 gives the single unit 0xE9.
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0u) == 0xC0u ? 1 : (lead & 0xF0u) == 0xE0u ? 2 : (lead & 0xF8u) == 0xF0u ? 3 : -1;
        std::uint32_t point = extra == 0 ? lead : extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
        // Checked before the loop reads ahead, so a sequence cut off by the end of the text counts
        // as malformed instead of being read past the end.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0u) == 0x80u;
            point = (point << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            units.push_back(lead);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600 after the
        // subtraction, which gives 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (point >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (point & 0x3FFu)));
        } else {
            units.push_back(static_cast<std::uint16_t>(point));
        }
    }
    return units;
}

// The entries must not be null, which PushNotificationsData::Get ensures by dropping failed casts.
// With duplicate ids the earliest in the list wins.
template <typename T>
std::shared_ptr<T> FirstWithId(const std::vector<std::shared_ptr<T>>& entries, const Persistence::PersistenceId& id,
                               Persistence::PersistenceId (T::*idOf)() const) {
    for (const auto& entry : entries)
        if (((*entry).*idOf)().Equals(id))
            return entry;
    return nullptr;
}
} // namespace

AndroidPushNotificationsService::AndroidPushNotificationsService(
    std::shared_ptr<PushNotificationsData> data,
    std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
    std::shared_ptr<Engine::ILocalNotificationsSdk> sdk, std::shared_ptr<Engine::IUtcClock> clock)
    : _data(std::move(data)), _sharedPersistenceService(std::move(sharedPersistenceService)), _sdk(std::move(sdk)),
      _clock(std::move(clock)) {
    // The members are tested because the parameters have already been moved from.
    if (!_data || !_sharedPersistenceService || !_sdk || !_clock)
        throw Engine::ArgumentNullException(
            "AndroidPushNotificationsService needs its data, the shared storage, the notifications SDK and a clock");
}

Engine::LocalNotificationChannel AndroidPushNotificationsService::Channel() {
    Engine::LocalNotificationChannel channel;
    // Send posts to the same ChannelId, so the two must stay equal.
    channel.Id = ChannelId;
    channel.Name = "Channels Tarnvale Post";
    channel.Description = "Tarnvale Post Notifications";
    channel.Importance = 4;
    channel.LockScreenVisibility = 0;
    return channel;
}

// The results are keys in the saved record: with another seed, multiplier or decoding, Init would
// take entries already sent for new ones. Even positions feed the first lane, odd ones the second,
// and a zero unit ends the name. For "A" the first lane becomes (5381 * 33) ^ 65 = 177636, the
// second stays 5381, and the wrapped sum is 372029405.
int AndroidPushNotificationsService::NameHash(std::string_view utf8Name) {
    std::uint32_t first = 5381;
    std::uint32_t second = 5381;
    const auto units = Utf16Units(utf8Name);
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        std::uint32_t& lane = i % 2 == 0 ? first : second;
        lane = (lane * 33u) ^ units[i];
    }
    return static_cast<int>(first + second * 1566083941u);
}

void AndroidPushNotificationsService::Init(Engine::CancellationToken) {
    _channel = Channel();
    _sdk->RegisterChannel(_channel);
    using namespace Persistence::PersistenceServiceExtension;
    auto record = GetOrAddComponent<Persistence::PushNotificationsPersistentComponent>(*_sharedPersistenceService,
                                                                                       _data->PersistenceId());
    bool added = false;
    // Hashes enter the record inside the loop, so a second entry of the same name is skipped too,
    // while a renamed entry counts as new.
    for (const auto& entry : _data->Get<DelayPushNotificationData>()) {
        const int hash = NameHash(entry->Name());
        if (record->NameHashToId.contains(hash))
            continue;
        // The right side of the assignment runs first, so a throw from Send leaves no hash behind
        // for a notification that was not scheduled.
        record->NameHashToId[hash] = Send(*entry, entry->Delay());
        added = true;
    }
    // Saved now: until the shared storage's next save a restart would schedule them again.
    if (added)
        record->ForceSave();
}

// The id from Send is dropped and the record is not consulted, so repeated calls schedule repeated
// reminders.
void AndroidPushNotificationsService::RegisterUnlockNotification(const Persistence::PersistenceId& unlockId, float delay) {
    if (auto entry = FirstWithId(_data->Get<UnlockPushNotificationData>(), unlockId, &UnlockPushNotificationData::UnlockId))
        Send(*entry, delay);
}

void AndroidPushNotificationsService::RegisterCraftNotification(const Persistence::PersistenceId& craftBuildingId,
                                                                float delay) {
    if (auto entry = FirstWithId(_data->Get<CraftPushNotificationData>(), craftBuildingId,
                                 &CraftPushNotificationData::CraftBuildingId))
        Send(*entry, delay);
}

void AndroidPushNotificationsService::RegisterUpgradeNotification(float delay) {
    const auto entries = _data->Get<UpgradePushNotificationData>();
    // Upgrade entries carry no id to match, so the first in list order serves every request.
    if (!entries.empty())
        Send(*entries.front(), delay);
}

int AndroidPushNotificationsService::Send(PushNotificationDataBase& entry, float delay) {
    Engine::LocalNotification notification;
    // Title and text are resolved at scheduling time, in the locale selected now.
    notification.Title = entry.Title();
    notification.Text = entry.Text();
    notification.SmallIcon = entry.SmallIcon();
    notification.LargeIcon = entry.LargeIcon();
    // The delay is cut toward zero to whole ticks of the clock; a delay of 0 means now.
    notification.FireTime =
        _clock->UtcNow() + std::chrono::duration_cast<Engine::IUtcClock::TimePoint::duration>(
                               std::chrono::duration<double>(static_cast<double>(delay)));
    notification.ShowInForeground = false;
    return _sdk->SendNotification(notification, ChannelId);
}

} // namespace Tarnvale::Services::Notifications
