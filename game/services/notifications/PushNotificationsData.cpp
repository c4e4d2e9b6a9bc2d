/*
 * Ties the members of the notification assets to the key strings of their field lists, and turns
 * authored GUID text into ids. Each kind of entry chains the base's list through Base, so texts
 * and icons are declared once. The lists are function-local statics, built on the first call and
 * returned by reference from then on.
 */
#include "game/services/notifications/PushNotificationsData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Services::Notifications {

// One filled source of the four is enough for false: an empty title with the plain text "Ready"
// counts as having texts. ReportBadEntries asks this in order to log; Send does not ask it.
bool PushNotificationDataBase::HasNoTexts() const {
    return _title.empty() && _text.empty() && _titleLocalized.LocalizedString().IsEmpty() &&
           _textLocalized.LocalizedString().IsEmpty();
}

const Engine::FieldList<PushNotificationDataBase>& PushNotificationDataBase::Fields() {
    // The two localized keys have no leading underscore, unlike their members: key and member name
    // are independent, so renaming one does not rename the other.
    static const Engine::FieldList<PushNotificationDataBase> fields =
        Engine::FieldList<PushNotificationDataBase>("PushNotificationDataBase")
            .Field("_title", &PushNotificationDataBase::_title)
            .Field("_text", &PushNotificationDataBase::_text)
            .Field("_smallIcon", &PushNotificationDataBase::_smallIcon)
            .Field("_largeIcon", &PushNotificationDataBase::_largeIcon)
            .Field("TitleLocalized", &PushNotificationDataBase::_titleLocalized)
            .Field("TextLocalized", &PushNotificationDataBase::_textLocalized);
    return fields;
}

const Engine::FieldList<DelayPushNotificationData>& DelayPushNotificationData::Fields() {
    static const Engine::FieldList<DelayPushNotificationData> fields =
        Engine::FieldList<DelayPushNotificationData>(kAssetTypeName)
            .Base(PushNotificationDataBase::Fields())
            .Field("_delay", &DelayPushNotificationData::_delay);
    return fields;
}

// Converted from the text on every call, so a GUID set through SetUnlockId counts from the next
// lookup.
Persistence::PersistenceId UnlockPushNotificationData::UnlockId() const {
    return Persistence::PersistenceId::CreateWithGuidString(_unlockId, Persistence::PersistenceType::Default);
}

const Engine::FieldList<UnlockPushNotificationData>& UnlockPushNotificationData::Fields() {
    static const Engine::FieldList<UnlockPushNotificationData> fields =
        Engine::FieldList<UnlockPushNotificationData>(kAssetTypeName)
            .Base(PushNotificationDataBase::Fields())
            .Field("_unlockId", &UnlockPushNotificationData::_unlockId);
    return fields;
}

// Runs once for each entry that RegisterCraftNotification compares, as nothing is cached.
Persistence::PersistenceId CraftPushNotificationData::CraftBuildingId() const {
    return Persistence::PersistenceId::CreateWithGuidString(_craftBuildingId, Persistence::PersistenceType::Default);
}

const Engine::FieldList<CraftPushNotificationData>& CraftPushNotificationData::Fields() {
    static const Engine::FieldList<CraftPushNotificationData> fields =
        Engine::FieldList<CraftPushNotificationData>(kAssetTypeName)
            .Base(PushNotificationDataBase::Fields())
            .Field("_craftBuildingId", &CraftPushNotificationData::_craftBuildingId);
    return fields;
}

// Adds no field of its own: the type alone is what Get selects these entries by.
const Engine::FieldList<UpgradePushNotificationData>& UpgradePushNotificationData::Fields() {
    static const Engine::FieldList<UpgradePushNotificationData> fields =
        Engine::FieldList<UpgradePushNotificationData>(kAssetTypeName).Base(PushNotificationDataBase::Fields());
    return fields;
}

// Names the saved object on which Init keeps its name hashes; under another id the delay entries
// would count as not yet sent. Without an asset the id is a default-constructed one.
Persistence::PersistenceId PushNotificationsData::PersistenceId() const {
    return _persistenceId ? _persistenceId->Id() : Persistence::PersistenceId();
}

// The order of the list matters: Get keeps it, and the service takes the first match.
const Engine::FieldList<PushNotificationsData>& PushNotificationsData::Fields() {
    static const Engine::FieldList<PushNotificationsData> fields =
        Engine::FieldList<PushNotificationsData>(kAssetTypeName)
            .Field("_persistenceId", &PushNotificationsData::_persistenceId)
            .Field("_pushNotifications", &PushNotificationsData::_pushNotifications);
    return fields;
}

} // namespace Tarnvale::Services::Notifications
