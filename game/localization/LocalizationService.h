#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/localization/LocalizationSettings.h"
#include "game/localization/ILevelReloader.h"
#include "game/localization/ILocalizationService.h"
#include "game/localization/LocaleFontsData.h"
#include "game/persistence/IPersistenceService.h"

namespace Engine {
class Text;
}

namespace Tarnvale::Persistence {
class LocalizationPersistentComponent;
class SharedPersistenceService;
} // namespace Tarnvale::Persistence

namespace Tarnvale::Localization {

/// Owns the language choice: restores the stored locale index from the shared storage at start-up
/// (an index that no longer names an available locale falls back to the first), hands out the
/// font of the selected locale, and applies a change by storing it and reloading the current
/// level. The most recently constructed service is `Instance()`, for texts set without a binding.
class LocalizationService final : public ILocalizationService {
public:
    using Inject = Engine::Inject<Persistence::SharedPersistenceService, ILevelReloader, Engine::LocalizationSettings>;
    using Interfaces = Engine::Interfaces<ILocalizationService>;

    /// Stores its collaborators and copies the id and the font rows of `localeFontsData`.
    LocalizationService(std::shared_ptr<Persistence::IPersistenceService> sharedPersistence,
                        std::shared_ptr<ILevelReloader> levelReloader,
                        std::shared_ptr<Engine::LocalizationSettings> package,
                        std::shared_ptr<LocaleFontsData> localeFontsData);
    ~LocalizationService() override;
    LocalizationService(const LocalizationService&) = delete;
    LocalizationService& operator=(const LocalizationService&) = delete;

    /// The latest service made; null when none lives.
    static LocalizationService* Instance();

    void Run() override;
    const std::vector<std::string>& Options() const override { return _options; }
    Engine::Task<> LocaleSelected(int index) override;
    /// Throws InvalidOperationException before Run.
    int LocalizeIndex() const override;
    void Dispose() override {}

    /// The row of `locale` (matched by code), or the first row with a warning when it has none;
    /// the first row when no locale is given. Throws InvalidOperationException
    /// "LocaleFontsList is null or empty" when there are no rows.
    const LocaleFont& GetLocaleFont(const Engine::Locale* locale) const;
    const LocaleFont& CurrentLocaleFont() const;
    /// The row of the selected locale once its tables are ready.
    Engine::Task<LocaleFont> CurrentLocaleFontAsync();
    /// Gives `text` the selected locale's font unless it already uses it.
    void SetLocalizedFont(Engine::Text& text) const;
    /// The same after the selected locale is ready; nothing when the text died meanwhile.
    Engine::Task<> SetLocalizedFontAsync(Engine::Text* text);
    /// The index of the package's selected locale among the available ones (0 when not found).
    int GetLocaleIndex() const;

private:
    std::shared_ptr<Persistence::IPersistenceService> _sharedPersistence;
    std::shared_ptr<ILevelReloader> _levelReloader;
    std::shared_ptr<Engine::LocalizationSettings> _package;
    Persistence::PersistenceId _localizationId;
    std::vector<LocaleFont> _localeFonts;
    std::shared_ptr<Persistence::LocalizationPersistentComponent> _localizationPersistent;
    std::vector<std::string> _options;
};

} // namespace Tarnvale::Localization
