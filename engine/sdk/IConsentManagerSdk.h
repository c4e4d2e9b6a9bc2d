#pragma once

#include <functional>

#include "engine/async/Task.h"

namespace Engine {

/// The publisher's consent manager: asks the user for consent to personalised ads and data use,
/// and reopens its screens from the game's settings. Main thread; callbacks come on the main thread.
class IConsentManagerSdk {
public:
    virtual ~IConsentManagerSdk() = default;
    /// Runs the consent flow (asking only when no answer is known yet); `finished(consentGiven)`
    /// is called once, on the main thread, when the flow ends.
    virtual void StartFlow(std::function<void(bool consentGiven)> finished) = 0;
    /// True when the game should offer a button to the privacy settings.
    virtual bool IsPrivacySettingsButtonNeeded() const = 0;
    /// Opens the privacy-settings screen.
    virtual void ShowPrivacySettings() = 0;
    /// Opens the consent screen from the settings; ends when the user closed it.
    virtual Task<> ShowConsentFromSettingsAsync() = 0;
};

/// Asks the user the consent question. The window shows a dialog; a headless run answers from a
/// setting. Main thread; `answered` is called at most once, on the main thread.
class IConsentPrompt {
public:
    virtual ~IConsentPrompt() = default;
    virtual void Ask(std::function<void(bool consentGiven)> answered) = 0;
};

} // namespace Engine
