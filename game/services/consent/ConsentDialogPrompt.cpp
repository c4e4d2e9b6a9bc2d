/*
 * Shows a yes-or-no question as an instantiated template and reports the click through a callback.
 * Ask builds the object, records it in `_open`, lets Wire attach the buttons and the close token,
 * has FillTexts start the text look-ups, and then activates it. A click, the token, a set-up error
 * and the destructor all pass through Finish, which drops the subscriptions and destroys the
 * object. `_open` keeps the Dialog records alive, while the callbacks hold them weakly.
 */
#include "game/services/consent/ConsentDialogPrompt.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Services::Consent {

// What one question holds. The record may outlive its object, so `root` is a handle to be tested
// before use.
struct ConsentDialogPrompt::Dialog {
    Engine::Handle<Engine::GameObject> root;
    // Empty once the question is answered or closed, which stops a second answer.
    std::function<void(bool)> answered;
    Engine::DisposablePtr acceptClick;
    Engine::DisposablePtr declineClick;
    Engine::CancellationTokenRegistration closing;
};

namespace {

// The label paths repeat the header's button paths, so a button renamed in the template needs both
// changed.
constexpr const char* kTitlePath = "Card/Title";
constexpr const char* kBodyPath = "Card/Body";
constexpr const char* kAcceptLabelPath = "Card/AcceptButton/Label";
constexpr const char* kDeclineLabelPath = "Card/DeclineButton/Label";

// Never returns null: a missing object and a missing component both throw, which Ask turns into a
// log entry.
template <typename T>
T* FindPart(Engine::GameObject& root, const char* path) {
    Engine::Transform* part = root.GetTransform()->Find(path);
    T* found = part ? part->GetGameObject()->GetComponent<T>() : nullptr;
    if (!found)
        throw Engine::InvalidOperationException(std::string("template '") + ConsentDialogPrompt::TemplateName +
                                                "' has no " + (std::is_same_v<T, Engine::Button> ? "Button" : "Text") +
                                                " at '" + root.Name() + "/" + path + "'");
    return found;
}

/// Puts the entry's text in the selected language on `text` once its tables are ready; the
/// authored text stays when there is none.
Engine::Task<> LocalizeAsync(Engine::Handle<Engine::Text> text, Engine::LocalizedString entry) {
    std::optional<std::string> value;
    try {
        value = co_await entry.GetLocalizedStringAsync();
    } catch (const std::exception& e) {
        Engine::Log::Warning("[Consent] The text {}/{} could not be looked up: {}", entry.TableReference(),
                             entry.EntryReference(), e.what());
        co_return;
    }
    // The label may have been destroyed during the wait, so the handle is resolved only now.
    Engine::Text* alive = text.Get();
    if (!alive || !value || value->empty())
        co_return;
    Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(alive);
    alive->SetText(std::move(*value));
}

} // namespace

ConsentDialogPrompt::ConsentDialogPrompt(std::shared_ptr<Engine::ContentDatabase> content,
                                         std::shared_ptr<Engine::SceneManager> scenes)
    : _content(std::move(content)), _scenes(std::move(scenes)) {
    if (!_content || !_scenes)
        throw Engine::ArgumentNullException("ConsentDialogPrompt needs the content and the scenes");
}

ConsentDialogPrompt::~ConsentDialogPrompt() {
    // Finish erases the dialog it is given, which ends the loop, and drops the callbacks that
    // captured `this`.
    while (!_open.empty())
        Finish(_open.back());
}

int ConsentDialogPrompt::OpenCount() const {
    // A record whose object was destroyed from outside stays in `_open` until the next Ask, so two
    // records with one dead root count as 1.
    return static_cast<int>(std::count_if(_open.begin(), _open.end(),
                                          [](const std::shared_ptr<Dialog>& d) { return !d->root.IsDestroyed(); }));
}

void ConsentDialogPrompt::Ask(std::function<void(bool consentGiven)> answered, Engine::CancellationToken close) {
    // Dialogs whose scene went away meanwhile hold nothing worth keeping.
    for (size_t i = _open.size(); i-- > 0;)
        if (_open[i]->root.IsDestroyed())
            Finish(_open[i]);
    // A question closed beforehand shows no dialog, and `answered` is not called.
    if (close.IsCancellationRequested())
        return;
    Engine::GameObject* root = nullptr;
    auto dialog = std::make_shared<Dialog>();
    dialog->answered = std::move(answered);
    try {
        const Engine::GameObject* original = _content->LoadTemplate(TemplateName);
        root = Engine::GameObject::Instantiate(*original, _scenes->DontDestroyOnLoadScene());
        dialog->root = root->GetHandle();
        // Recorded before Wire because a close callback may run Finish, which must find the entry
        // to erase; added later, a closed dialog would stay listed.
        _open.push_back(dialog);
        Wire(dialog, close);
        if (root->IsDestroyed())
            return;
        FillTexts(*root);
        root->SetActive(true);
    } catch (const std::exception& e) {
        Engine::Log::Error("[Consent] The consent dialog can not be shown: {}; the question stays open", e.what());
        Finish(dialog);
    }
}

void ConsentDialogPrompt::Wire(const std::shared_ptr<Dialog>& dialog, Engine::CancellationToken close) {
    Engine::GameObject& root = *dialog->root.Get();
    auto* accept = FindPart<Engine::Button>(root, AcceptButtonPath);
    auto* decline = FindPart<Engine::Button>(root, DeclineButtonPath);
    // Weak: a subscription that owned its dialog would keep itself alive.
    std::weak_ptr<Dialog> weak = dialog;
    auto answer = [this, weak](bool given) {
        auto alive = weak.lock();
        if (!alive || !alive->answered)
            return;
        // Taken out first because Finish clears the field. The callback runs last, when the dialog
        // has left `_open`, so an Ask made from inside it does not meet this one.
        auto answered = std::move(alive->answered);
        Finish(alive);
        answered(given);
    };
    dialog->acceptClick = accept->OnClickAsObservable().Subscribe([answer](const Engine::Unit&) { answer(true); });
    dialog->declineClick = decline->OnClickAsObservable().Subscribe([answer](const Engine::Unit&) { answer(false); });
    dialog->closing = close.Register([this, weak] {
        if (auto alive = weak.lock())
            Finish(alive);
    });
}

void ConsentDialogPrompt::FillTexts(Engine::GameObject& root) {
    const std::pair<const char*, const char*> texts[] = {
        {kTitlePath, TitleEntry}, {kBodyPath, BodyEntry}, {kAcceptLabelPath, AcceptEntry}, {kDeclineLabelPath, DeclineEntry}};
    // Checks the four labels before a look-up starts, so a broken template fails as a whole, even
    // when no language is selected.
    for (const auto& [path, entry] : texts)
        FindPart<Engine::Text>(root, path);
    // Without a package or a language nothing could be looked up: the authored texts stay.
    const auto* package = Engine::LocalizationSettings::Current();
    if (!package || !package->SelectedLocale())
        return;
    // The look-ups are not awaited: the authored texts may show first, and each label changes when
    // its own look-up ends.
    for (const auto& [path, entry] : texts)
        LocalizeAsync(FindPart<Engine::Text>(root, path)->GetHandleAs<Engine::Text>(),
                      Engine::LocalizedString(TextTable, entry))
            .Forget();
}

// Taken by value because callers pass elements of `_open`, and a reference would no longer name
// the same dialog after the erase. Also accepts a dialog that failed before it was recorded or
// wired, hence the tests.
void ConsentDialogPrompt::Finish(std::shared_ptr<Dialog> dialog) {
    auto it = std::find(_open.begin(), _open.end(), dialog);
    if (it != _open.end())
        _open.erase(it);
    if (dialog->acceptClick)
        dialog->acceptClick->Dispose();
    if (dialog->declineClick)
        dialog->declineClick->Dispose();
    dialog->closing.Dispose();
    dialog->answered = nullptr;
    if (Engine::GameObject* root = dialog->root.Get()) {
        // Off the screen at once: destruction waits for the end of the frame.
        root->SetActive(false);
        Engine::GameObject::Destroy(root);
    }
}

} // namespace Tarnvale::Services::Consent
