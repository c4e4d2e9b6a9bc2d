#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/sdk/IConsentManagerSdk.h"

namespace Engine {

class PlayerLoop;
class SdkCallLog;

/// The consent manager on the desktop. The first flow asks the user through its IConsentPrompt and
/// remembers the answer in its state file ("<persistent data>/sdk/consent_state.json"); later flows
/// finish a frame after they start with the remembered answer, without asking. The settings screens
/// ask again and remember the new answer. Calls go to "consent.jsonl".
/// An abandoned flow (the game stopped waiting) closes the question and remembers nothing, so the
/// next run asks again. Tests script a failing flow (finishes at once with no consent, as when the SDK cannot reach its
/// servers) and forget the answer.
class ConsentManagerStandIn final : public IConsentManagerSdk,
                                    public std::enable_shared_from_this<ConsentManagerStandIn> {
public:
    static constexpr const char* LogName = "consent";
    static constexpr const char* StateFileName = "consent_state.json";

    ConsentManagerStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<IConsentPrompt> prompt,
                          std::shared_ptr<PlayerLoop> loop, std::filesystem::path stateFile);

    /// An abandoned flow closes the question; a remembered or failed flow abandoned before its
    /// frame comes does not call `finished` either.
    void StartFlow(std::function<void(bool consentGiven)> finished, CancellationToken abandon) override;
    bool IsPrivacySettingsButtonNeeded() const override;
    void ShowPrivacySettings() override;
    Task<> ShowConsentFromSettingsAsync() override;

    /// The remembered answer, if the user gave one.
    std::optional<bool> RememberedAnswer() const { return _answer; }
    /// Tests: the next flows fail (finish with no consent, asking nothing).
    void SetFailFlow(bool fail) { _failFlow = fail; }
    /// Tests: forgets the answer, so the next flow asks again.
    void ForgetAnswer();

private:
    void LoadState();
    void Remember(bool consentGiven);
    static Task<> FinishLaterAsync(std::shared_ptr<PlayerLoop> loop, bool given, std::function<void(bool)> finished,
                                   CancellationToken abandon);

    std::shared_ptr<SdkCallLog> _log;
    std::shared_ptr<IConsentPrompt> _prompt;
    std::shared_ptr<PlayerLoop> _loop;
    std::filesystem::path _stateFile;
    std::optional<bool> _answer;
    bool _failFlow = false;
};

} // namespace Engine
