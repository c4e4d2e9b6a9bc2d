#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/IConsentManagerSdk.h"

namespace Engine {

class PlayerLoop;

/// The consent question answered without a window: "given" or "denied" answers a frame after it
/// is asked (or `delayFrames` frames), "never" leaves the question open for ever (a user who walks
/// away). The answer comes from the "ConsentStandInAnswer" setting.
class SettingConsentPrompt final : public IConsentPrompt {
public:
    enum class Answer { Given, Denied, Never };

    /// The setting that holds the answer.
    static constexpr const char* SettingName = "ConsentStandInAnswer";

    SettingConsentPrompt(Answer answer, std::shared_ptr<PlayerLoop> loop, int delayFrames = 1);

    /// "given", "denied" or "never"; anything else is logged as an error and read as "denied", so a
    /// mistyped setting never gives consent the user did not give.
    static Answer ParseAnswer(const std::string& text);

    /// A question closed before its answer is due stays unanswered.
    void Ask(std::function<void(bool consentGiven)> answered, CancellationToken close) override;

    int AskCount() const { return _askCount; }

private:
    Answer _answer;
    std::shared_ptr<PlayerLoop> _loop;
    int _delayFrames;
    int _askCount = 0;
};

} // namespace Engine
