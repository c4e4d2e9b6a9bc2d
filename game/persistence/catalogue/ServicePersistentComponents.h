#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

// The saved components of the outside services (adverts, rate-us, notifications, the live-ops
// session counter) and of the save-file debug cheat.
namespace Tarnvale::Persistence {

/// The interstitial adverts' session counters and the no-ads purchase.
class InterstitialPersistentComponent : public PersistentComponent {
public:
    int Sessions = 0;
    bool FirstTimePromo = false;
    int SkipPromoSessions = 0;

    /// Whether no-ads was bought.
    bool IsBought() const { return _isBought; }
    /// Stores the no-ads purchase; a change raises a forced save request, so a paid purchase
    /// reaches the disk at once instead of at the next pause.
    void SetIsBought(bool value);

    static const Engine::FieldList<InterstitialPersistentComponent>& Fields();

private:
    bool _isBought = false;
};

/// The rate-us prompt's state.
class RateUsPersistentComponent : public PersistentComponent {
public:
    bool HasShowed = false;
    int SkipRateUsSessions = 0;
    bool FirstShown = false;

    static const Engine::FieldList<RateUsPersistentComponent>& Fields();
};

/// The scheduled local notifications: notification by name hash.
class PushNotificationsPersistentComponent : public PersistentComponent {
public:
    std::map<int, int> NameHashToId;

    static const Engine::FieldList<PushNotificationsPersistentComponent>& Fields();
};

/// The live-ops session counter.
class LiveopsSessionsPersistentComponent : public PersistentComponent {
public:
    int Sessions = 0;

    static const Engine::FieldList<LiveopsSessionsPersistentComponent>& Fields();
};

/// One entry of the save-file debug cheat. A plain record despite its name (never registered).
struct FillingTestArPersistentComponent {
    std::string Test1;
    std::string Test2;
    std::string Test3;
    std::string Test4;

    static const Engine::FieldList<FillingTestArPersistentComponent>& Fields();
    friend bool operator==(const FillingTestArPersistentComponent&, const FillingTestArPersistentComponent&) = default;
};

/// The save-file debug cheat's filler data; null until set.
class FillingTestPersistentComponent : public PersistentComponent {
public:
    std::optional<std::map<std::string, FillingTestArPersistentComponent>> Test;

    static const Engine::FieldList<FillingTestPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
