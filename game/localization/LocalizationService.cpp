/*
 * Keeps the stored locale index, the package's selected locale and the fonts of the texts in step.
 * Run has to come before LocalizeIndex and LocaleSelected, since it fetches or creates the saved
 * component both depend on. A later change goes to the package, then to that component, and ends
 * in a level reload. Font look-ups follow the package's selection instead of the stored index and
 * use the rows copied at construction, so they do not need Run.
 */
#include "game/localization/LocalizationService.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationPersistentComponent.h"
#include "game/persistence/PersistenceServiceExtension.h"

namespace Tarnvale::Localization {

namespace {
LocalizationService* g_instance = nullptr;
}

LocalizationService::LocalizationService(std::shared_ptr<Persistence::IPersistenceService> sharedPersistence,
                                         std::shared_ptr<ILevelReloader> levelReloader,
                                         std::shared_ptr<Engine::LocalizationSettings> package,
                                         std::shared_ptr<LocaleFontsData> localeFontsData)
    : _sharedPersistence(std::move(sharedPersistence)), _levelReloader(std::move(levelReloader)),
      _package(std::move(package)) {
    if (!_sharedPersistence || !_levelReloader || !_package || !localeFontsData)
        throw Engine::ArgumentNullException("LocalizationService needs its collaborators and LocaleFontsData.");
    _localizationId = localeFontsData->LocalizationId();
    _localeFonts = localeFontsData->LocaleFonts();
    g_instance = this;
}

LocalizationService::~LocalizationService() {
    // Only the current holder clears the pointer: when a second service is made before the first
    // is destroyed, the first one's destructor leaves the second in place.
    if (g_instance == this)
        g_instance = nullptr;
}

LocalizationService* LocalizationService::Instance() {
    return g_instance;
}

void LocalizationService::Run() {
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*_sharedPersistence, _localizationId);
    const auto& locales = _package->AvailableLocales();
    // Cleared first so that a repeated Run does not append duplicates. The names keep the order of
    // the available locales, so a position in this list is the index LocaleSelected takes.
    _options.clear();
    for (const auto& locale : locales)
        _options.push_back(locale.ObjectName());
    // With no saved component yet, the package's own selection becomes the stored choice: if the
    // third of four locales is selected, 2 is stored.
    if (!object->TryGetFirst(_localizationPersistent)) {
        _localizationPersistent = object->Add<Persistence::LocalizationPersistentComponent>();
        _localizationPersistent->LocalizationId = GetLocaleIndex();
    }
    int index = _localizationPersistent->LocalizationId;
    // With three locales, 0 to 2 pass, while a stored 3 or -1 becomes 0 both for this run and in
    // the component.
    if (index < 0 || index >= static_cast<int>(locales.size())) {
        // A locale removed by an update must not break every later start.
        Engine::Log::Warning("[Localization] Stored locale index {} is outside the {} available locales; using the first.",
                             index, locales.size());
        index = 0;
        _localizationPersistent->LocalizationId = index;
    }
    _package->SetSelectedLocale(locales[static_cast<std::size_t>(index)]);
}

int LocalizationService::LocalizeIndex() const {
    if (!_localizationPersistent)
        throw Engine::InvalidOperationException("LocalizationService.Run has not been called.");
    return _localizationPersistent->LocalizationId;
}

Engine::Task<> LocalizationService::LocaleSelected(int index) {
    const auto& locales = _package->AvailableLocales();
    if (index < 0 || index >= static_cast<int>(locales.size()))
        throw Engine::ArgumentOutOfRangeException("Locale index " + std::to_string(index) + " is out of range.");
    if (!_localizationPersistent)
        throw Engine::InvalidOperationException("LocalizationService.Run has not been called.");
    _package->SetSelectedLocale(locales[static_cast<std::size_t>(index)]);
    // Stored before the reload, because the save made on leaving the level has to contain the new
    // index.
    _localizationPersistent->LocalizationId = index;
    co_await _levelReloader->ReloadCurrentLevelAsync();
}

int LocalizationService::GetLocaleIndex() const {
    const auto& locales = _package->AvailableLocales();
    Engine::Log::Warning("AvailableLocalesCount : {}", locales.size());
    const Engine::Locale* selected = _package->SelectedLocale();
    int result = 0;
    // The scan runs to the end without stopping at a match. With no selection or no equal locale,
    // the initial 0 stands.
    for (std::size_t i = 0; i < locales.size(); ++i)
        if (selected && locales[i] == *selected)
            result = static_cast<int>(i);
    Engine::Log::Warning("SelectedIndex : {}", result);
    return result;
}

const LocaleFont& LocalizationService::GetLocaleFont(const Engine::Locale* locale) const {
    // Checked first because both fallbacks below take front(), which is undefined on an empty
    // vector.
    if (_localeFonts.empty())
        throw Engine::InvalidOperationException("LocaleFontsList is null or empty");
    if (!locale)
        return _localeFonts.front();
    for (const auto& row : _localeFonts)
        if (row.Locale == locale->Code())
            return row;
    Engine::Log::Warning("No font found for locale {}. Using default font.", locale->Code());
    return _localeFonts.front();
}

const LocaleFont& LocalizationService::CurrentLocaleFont() const {
    return GetLocaleFont(_package->SelectedLocale());
}

Engine::Task<LocaleFont> LocalizationService::CurrentLocaleFontAsync() {
    if (!_package->SelectedLocale())
        co_return GetLocaleFont(nullptr);
    // Held as a local so that the pointer handed to the look-up stays valid until the row has been
    // copied into the result.
    const Engine::Locale locale = co_await _package->SelectedLocaleAsync();
    co_return GetLocaleFont(&locale);
}

void LocalizationService::SetLocalizedFont(Engine::Text& text) const {
    const std::string& font = CurrentLocaleFont().Font;
    if (text.FontName() != font)
        text.SetFontName(font);
}

Engine::Task<> LocalizationService::SetLocalizedFontAsync(Engine::Text* text) {
    if (!text)
        co_return;
    // Taken before the await: the text may be destroyed while this coroutine is suspended, and the
    // raw pointer would then dangle. The handle is asked again afterwards.
    const auto handle = text->GetHandleAs<Engine::Text>();
    const LocaleFont row = co_await CurrentLocaleFontAsync();
    if (Engine::Text* alive = handle.Get(); alive && alive->FontName() != row.Font)
        alive->SetFontName(row.Font);
}

} // namespace Tarnvale::Localization
