#pragma once

#include <functional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {

/// The publisher's consent manager: asks the user for consent to personalised ads and data use,
/// and reopens its screens from the game's settings. Main thread; callbacks come on the main thread.
class IConsentManagerSdk {
public:
    virtual ~IConsentManagerSdk() = default;
    /// Runs the consent flow (asking only when no answer is known yet); `finished(consentGiven)`
    /// is called once, on the main thread, when the flow ends. Cancelling `abandon` gives the
    /// flow up: an open question closes unanswered, nothing is remembered and `finished` is
    /// never called.
    virtual void StartFlow(std::function<void(bool consentGiven)> finished, CancellationToken abandon) = 0;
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
    /// Puts the question and returns at once; the answer comes later through `answered`.
    /// Cancelling `close` takes an open question away unanswered (`answered` is then never
    /// called); a question that is already answered stays answered.
    virtual void Ask(std::function<void(bool consentGiven)> answered, CancellationToken close) = 0;
};

} // namespace Engine
