#pragma once

#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Localization {

/// One row of the locale fonts: the locale's identifier code and the font its texts use.
struct LocaleFont {
    std::string Locale;
    std::string Font;
    static const Engine::FieldList<LocaleFont>& Fields();
};

/// The fonts per locale ("type": "LocaleFontsData") and the shared object that keeps the chosen
/// locale. The first row is the default font.
class LocaleFontsData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "LocaleFontsData";

    /// The shared persistent object's id, from the authored GUID text (save type Default).
    Persistence::PersistenceId LocalizationId() const;
    const std::vector<LocaleFont>& LocaleFonts() const { return _localeFonts; }

    void SetLocalizationIdText(std::string guid) { _localizationId = std::move(guid); }
    void SetLocaleFonts(std::vector<LocaleFont> rows) { _localeFonts = std::move(rows); }

    static const Engine::FieldList<LocaleFontsData>& Fields();

private:
    std::string _localizationId;
    std::vector<LocaleFont> _localeFonts;
};

} // namespace Tarnvale::Localization
