#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/IConsentManagerSdk.h"

namespace Engine {
class ContentDatabase;
class GameObject;
class SceneManager;
} // namespace Engine

namespace Tarnvale::Services::Consent {

/// The consent question as a dialog in the window. Each Ask instantiates the "ConsentDialog"
/// template into the surviving-objects scene (its own canvas sorts above every other screen, the
/// loading screen included), fills its texts in the selected language (the template's English
/// texts stay when no language is ready or an entry is missing) and returns at once. A click on
/// "AcceptButton" or "DeclineButton" destroys the dialog and answers true or false once; closing
/// the question through the Ask token destroys it without an answer. A dialog destroyed from
/// outside (its scene torn down) never answers. A template that cannot be read is logged with
/// its name and the question stays open, so the caller's time-out decides.
///
/// Ownership: the prompt owns its open dialogs' subscriptions; destroying the prompt closes them
/// unanswered. Main thread only.
class ConsentDialogPrompt final : public Engine::IConsentPrompt {
public:
    static constexpr const char* TemplateName = "ConsentDialog";
    /// Paths under the template's root.
    static constexpr const char* AcceptButtonPath = "Card/AcceptButton";
    static constexpr const char* DeclineButtonPath = "Card/DeclineButton";
    /// The string table of the dialog's texts and their entries.
    static constexpr const char* TextTable = "UI";
    static constexpr const char* TitleEntry = "ConsentTitle";
    static constexpr const char* BodyEntry = "ConsentBody";
    static constexpr const char* AcceptEntry = "ConsentAccept";
    static constexpr const char* DeclineEntry = "ConsentDecline";

    /// `content` gives the template, `scenes` the surviving-objects scene; both must outlive the
    /// prompt's open dialogs. Throws ArgumentNullException for a null one.
    ConsentDialogPrompt(std::shared_ptr<Engine::ContentDatabase> content, std::shared_ptr<Engine::SceneManager> scenes);
    ~ConsentDialogPrompt() override;
    ConsentDialogPrompt(const ConsentDialogPrompt&) = delete;
    ConsentDialogPrompt& operator=(const ConsentDialogPrompt&) = delete;

    void Ask(std::function<void(bool consentGiven)> answered, Engine::CancellationToken close) override;

    /// Dialogs on screen now (asked, neither answered, closed nor destroyed).
    int OpenCount() const;

private:
    struct Dialog;

    /// Forgets the dialog (no answer) and destroys its object if it still lives.
    void Finish(std::shared_ptr<Dialog> dialog);
    void Wire(const std::shared_ptr<Dialog>& dialog, Engine::CancellationToken close);
    void FillTexts(Engine::GameObject& root);

    std::shared_ptr<Engine::ContentDatabase> _content;
    std::shared_ptr<Engine::SceneManager> _scenes;
    std::vector<std::shared_ptr<Dialog>> _open;
};

} // namespace Tarnvale::Services::Consent
