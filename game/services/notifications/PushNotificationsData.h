#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistenceIdAsset.h"

namespace Tarnvale::Services::Notifications {

/// One authored notification: its texts (localized, with plain defaults) and its icon names,
/// passed unchanged to the device.
class PushNotificationDataBase : public Engine::DataAsset {
public:
    /// The localized title for the selected locale, or the plain one when that is empty.
    std::string Title() { return _titleLocalized.LocalizeText(_title); }
    std::string Text() { return _textLocalized.LocalizeText(_text); }
    const std::string& SmallIcon() const { return _smallIcon; }
    const std::string& LargeIcon() const { return _largeIcon; }
    /// Whether neither a title nor a text is authored (plain or localized).
    bool HasNoTexts() const;

    /// Authoring, for data made by code.
    void SetTexts(std::string title, std::string text) {
        _title = std::move(title);
        _text = std::move(text);
    }
    void SetIcons(std::string smallIcon, std::string largeIcon) {
        _smallIcon = std::move(smallIcon);
        _largeIcon = std::move(largeIcon);
    }

    static const Engine::FieldList<PushNotificationDataBase>& Fields();

protected:
    std::string _title;
    std::string _text;
    std::string _smallIcon;
    std::string _largeIcon;
    Localization::DynamicLocalizationBinding _titleLocalized;
    Localization::DynamicLocalizationBinding _textLocalized;
};

/// Scheduled at start-up, once per installation, `Delay` seconds ahead.
class DelayPushNotificationData final : public PushNotificationDataBase {
public:
    static constexpr const char* kAssetTypeName = "DelayPushNotificationData";
    float Delay() const { return _delay; }
    void SetDelay(float delay) { _delay = delay; }
    static const Engine::FieldList<DelayPushNotificationData>& Fields();

private:
    float _delay = 0;
};

/// The reminder of one unlock, by the unlock's world-object GUID.
class UnlockPushNotificationData final : public PushNotificationDataBase {
public:
    static constexpr const char* kAssetTypeName = "UnlockPushNotificationData";
    /// The authored GUID as an id (all zero when it is no GUID).
    Persistence::PersistenceId UnlockId() const;
    const std::string& UnlockIdText() const { return _unlockId; }
    void SetUnlockId(std::string guid) { _unlockId = std::move(guid); }
    static const Engine::FieldList<UnlockPushNotificationData>& Fields();

private:
    std::string _unlockId;
};

/// The reminder of one craft building, by its world-object GUID.
class CraftPushNotificationData final : public PushNotificationDataBase {
public:
    static constexpr const char* kAssetTypeName = "CraftPushNotificationData";
    Persistence::PersistenceId CraftBuildingId() const;
    const std::string& CraftBuildingIdText() const { return _craftBuildingId; }
    void SetCraftBuildingId(std::string guid) { _craftBuildingId = std::move(guid); }
    static const Engine::FieldList<CraftPushNotificationData>& Fields();

private:
    std::string _craftBuildingId;
};

/// The weapon-upgrade reminder, whatever the building.
class UpgradePushNotificationData final : public PushNotificationDataBase {
public:
    static constexpr const char* kAssetTypeName = "UpgradePushNotificationData";
    static const Engine::FieldList<UpgradePushNotificationData>& Fields();
};

/// The game's notifications ("type": "PushNotificationsData"): the saved object that keeps the
/// record of scheduled delay notifications, and the entries of every kind.
class PushNotificationsData final : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "PushNotificationsData";

    Persistence::PersistenceId PersistenceId() const;

    /// The entries of kind `T`, in list order.
    template <typename T>
    std::vector<std::shared_ptr<T>> Get() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& entry : _pushNotifications)
            if (auto typed = std::dynamic_pointer_cast<T>(entry))
                found.push_back(std::move(typed));
        return found;
    }
    const std::vector<std::shared_ptr<PushNotificationDataBase>>& Entries() const { return _pushNotifications; }

    /// Authoring, for data made by code.
    void SetPersistenceId(std::shared_ptr<Persistence::PersistenceIdAsset> id) { _persistenceId = std::move(id); }
    void Add(std::shared_ptr<PushNotificationDataBase> entry) { _pushNotifications.push_back(std::move(entry)); }

    static const Engine::FieldList<PushNotificationsData>& Fields();

private:
    std::shared_ptr<Persistence::PersistenceIdAsset> _persistenceId;
    std::vector<std::shared_ptr<PushNotificationDataBase>> _pushNotifications;
};

} // namespace Tarnvale::Services::Notifications
