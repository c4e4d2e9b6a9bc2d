/*
 * Turns a string-table reference and a key path into text, and can put that text on a UI element.
 * Look-ups fetch the table entry and then select the part at the key path; the selected locale's
 * value and the English one are cached separately. Filling a text element applies the font first
 * and the string second, with waits in between. The life token lets those coroutines notice that
 * the binding was destroyed or reassigned while they waited.
 */
#include "game/localization/DynamicLocalizationBinding.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/reflect/FieldList.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationJson.h"
#include "game/localization/LocalizationService.h"

namespace Tarnvale::Localization {

namespace {

constexpr const char* kEnglishCode = "en";

// Gives an empty code when there are no settings or no locale is selected.
std::string SelectedCode() {
    auto* settings = Engine::LocalizationSettings::Current();
    const Engine::Locale* selected = settings ? settings->SelectedLocale() : nullptr;
    return selected ? selected->Code() : std::string();
}

} // namespace

const Engine::FieldList<DynamicLocalizationBinding>& DynamicLocalizationBinding::Fields() {
    static const Engine::FieldList<DynamicLocalizationBinding> fields =
        Engine::FieldList<DynamicLocalizationBinding>("DynamicLocalizationBinding")
            .Field("localizedString", &DynamicLocalizationBinding::_localizedString)
            .Field("selectedKeyPath", &DynamicLocalizationBinding::_selectedKeyPath);
    return fields;
}

// Caches and life token are not taken over: a shared token would stay alive after one of the two
// bindings is gone and hide that from its running look-ups.
DynamicLocalizationBinding::DynamicLocalizationBinding(const DynamicLocalizationBinding& other)
    : _localizedString(other._localizedString), _selectedKeyPath(other._selectedKeyPath) {}

DynamicLocalizationBinding& DynamicLocalizationBinding::operator=(const DynamicLocalizationBinding& other) {
    if (this != &other) {
        _localizedString = other._localizedString;
        _selectedKeyPath = other._selectedKeyPath;
        _cachedValue.reset();
        _cachedLocaleCode.clear();
        _cachedEnglishValue.reset();
        _englishLookedUp = false;
        // Replacing the token expires the one held by running look-ups, so a value found for the
        // old key cannot land in the caches just cleared.
        _lifeToken = std::make_shared<int>(0);
    }
    return *this;
}

// An empty reference gives an empty string, while a failed table look-up gives null; callers can
// tell "nothing authored" from "not found".
std::optional<std::string> DynamicLocalizationBinding::GetValueForLocale(const Engine::Locale* locale) const {
    if (_localizedString.IsEmpty())
        return std::string();
    std::optional<std::string> text;
    if (!locale) {
        text = _localizedString.GetLocalizedString();
    } else if (auto* settings = Engine::LocalizationSettings::Current()) {
        text = settings->StringDatabase().GetLocalizedString(_localizedString.TableReference(),
                                                             _localizedString.EntryReference(), *locale);
    }
    if (!text)
        return std::nullopt;
    return LocalizationJson::SelectByKeyPath(*text, _selectedKeyPath);
}

Engine::Task<std::optional<std::string>> DynamicLocalizationBinding::GetValueForLocaleAsync(
    std::optional<Engine::Locale> locale) const {
    if (_localizedString.IsEmpty())
        co_return std::string();
    // Copied before the first wait: the binding may be gone when the look-up resumes.
    const Engine::LocalizedString reference = _localizedString;
    const std::string keyPath = _selectedKeyPath;
    std::optional<std::string> text;
    if (!locale) {
        text = co_await reference.GetLocalizedStringAsync();
    } else {
        auto* settings = Engine::LocalizationSettings::Current();
        // The synchronous look-up returns null in this case; here the missing settings are raised
        // to the awaiting caller.
        if (!settings)
            throw Engine::InvalidOperationException("No localization package is current.");
        text = co_await settings->StringDatabase().GetLocalizedStringAsync(reference.TableReference(),
                                                                          reference.EntryReference(), *locale);
    }
    if (!text)
        co_return std::nullopt;
    co_return LocalizationJson::SelectByKeyPath(*text, keyPath);
}

std::optional<std::string> DynamicLocalizationBinding::LocalizeText() {
    const std::string code = SelectedCode();
    // The value is tested as well as the code, because with no locale selected the code is empty
    // and equals a cleared cache code. A null result therefore never counts as cached and is
    // looked up again.
    if (code == _cachedLocaleCode && _cachedValue)
        return _cachedValue;
    _cachedValue = GetValueForLocale();
    _cachedLocaleCode = code;
    return _cachedValue;
}

std::string DynamicLocalizationBinding::LocalizeText(const std::string& defaultText) {
    auto value = LocalizeText();
    return value && !value->empty() ? *value : defaultText;
}

Engine::Task<std::optional<std::string>> DynamicLocalizationBinding::LocalizeTextAsync() {
    const std::string code = SelectedCode();
    if (code == _cachedLocaleCode && _cachedValue)
        co_return _cachedValue;
    std::weak_ptr<int> alive = _lifeToken;
    std::optional<std::string> value = co_await GetValueForLocaleAsync();
    // After the wait the members may be gone; the value is still returned, but is cached only
    // while the same token lives.
    if (!alive.expired()) {
        _cachedValue = value;
        _cachedLocaleCode = code;
    }
    co_return value;
}

// Null and empty English values both give the fallback, which is not cached, so each call may pass
// a different one.
std::string DynamicLocalizationBinding::GetValueEnglishSafe(const std::string& fallbackText) {
    if (!_englishLookedUp) {
        const Engine::Locale english = Engine::Locale::FromCode(kEnglishCode);
        _cachedEnglishValue = GetValueForLocale(&english);
        // A table still loading gives no value yet; only a settled answer is kept.
        auto* settings = Engine::LocalizationSettings::Current();
        // While the table loads, each call looks up again; once it is loaded, even a null answer
        // is final until the binding is reassigned.
        _englishLookedUp = settings && settings->StringDatabase().IsLoaded(english);
    }
    return _cachedEnglishValue && !_cachedEnglishValue->empty() ? *_cachedEnglishValue : fallbackText;
}

void DynamicLocalizationBinding::ManualSetLocalizedFont(Engine::Text* text) {
    ManualSetLocalizedFontAsync(text).Forget();
}

Engine::Task<> DynamicLocalizationBinding::ManualSetLocalizedFontAsync(Engine::Text* text) {
    // Without a localization service the task completes at once and the font stays as it is.
    if (LocalizationService* service = LocalizationService::Instance())
        co_await service->SetLocalizedFontAsync(text);
}

Engine::Task<> DynamicLocalizationBinding::LocalizeAndAssignTextAsync(Engine::Text* target, std::string additionalText,
                                                                      std::function<void()> callback) {
    if (!target)
        co_return;
    // The element and the binding can each disappear during the waits, so each is tracked on its
    // own.
    const auto handle = target->GetHandleAs<Engine::Text>();
    const std::weak_ptr<int> alive = _lifeToken;
    // Read before the text is blanked, so that a failed look-up can put it back.
    const std::string remembered = target->GetText();
    // Built now for the warning below, when the binding's own fields may no longer exist.
    const std::string entryName = _localizedString.TableReference() + "/" + _localizedString.EntryReference();
    target->SetText(std::string());
    try {
        co_await ManualSetLocalizedFontAsync(target);
    } catch (const std::exception& e) {
        // The text still shows, in the font it had; a fill that never ends would leave its
        // owner (a speech bubble) waiting for good.
        Engine::Log::Warning("[Localization] The locale's font could not be applied: {}", e.what());
    }
    // The next step calls a member function, so the binding must still be alive here, not only the
    // element.
    if (!handle || alive.expired())
        co_return;
    std::optional<std::string> value;
    bool failed = false;
    try {
        value = co_await LocalizeTextAsync();
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed on to the awaiting caller rather than treated as a failed
        // look-up, and the callback does not run.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Warning("[Localization] Look-up of '{}' failed: {}", entryName, e.what());
        failed = true;
    }
    // Only the element is checked this time: the rest works on locals and parameters held by the
    // coroutine, so a binding that died during the look-up does not matter.
    if (!handle)
        co_return;
    // A failed look-up restores the old text, while a look-up that ends with null shows an empty
    // one.
    std::string shown = failed ? remembered : value.value_or(std::string());
    if (!failed && !additionalText.empty()) {
        try {
            // The assignment happens only if formatting succeeds, so after an exception the
            // unformatted text is shown.
            shown = Engine::TextFormat::Format(shown, additionalText);
        } catch (const std::exception& e) {
            Engine::Log::Warning("[Localization] '{}' cannot be formatted: {}", shown, e.what());
        }
    }
    handle.Get()->SetText(std::move(shown));
    // Runs after a failed look-up too, but not when the element or, before the look-up, the
    // binding has gone.
    if (callback)
        callback();
}

void DynamicLocalizationBinding::LocalizeAndAssignText(Engine::Text* target, std::function<void()> callback) {
    LocalizeAndAssignTextAsync(target, std::string(), std::move(callback)).Forget();
}

void DynamicLocalizationBinding::LocalizeAndAssignText(Engine::Text* target, std::string additionalText,
                                                       std::function<void()> callback) {
    LocalizeAndAssignTextAsync(target, std::move(additionalText), std::move(callback)).Forget();
}

} // namespace Tarnvale::Localization
