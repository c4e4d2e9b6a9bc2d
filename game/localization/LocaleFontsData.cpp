/*
 * Maps the authored rows and GUID text to members, and turns that text into a typed persistence
 * id.
 */
#include "game/localization/LocaleFontsData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Localization {

const Engine::FieldList<LocaleFont>& LocaleFont::Fields() {
    static const Engine::FieldList<LocaleFont> fields =
        Engine::FieldList<LocaleFont>("LocaleFont").Field("Locale", &LocaleFont::Locale).Field("Font", &LocaleFont::Font);
    return fields;
}

const Engine::FieldList<LocaleFontsData>& LocaleFontsData::Fields() {
    static const Engine::FieldList<LocaleFontsData> fields = Engine::FieldList<LocaleFontsData>(kAssetTypeName)
                                                                 .Field("LocalizationId", &LocaleFontsData::_localizationId)
                                                                 .Field("LocaleFonts", &LocaleFontsData::_localeFonts);
    return fields;
}

// SetLocalizationIdText only stores the text; it is read as a GUID here, on each call, so a new
// text counts from the next call.
Persistence::PersistenceId LocaleFontsData::LocalizationId() const {
    return Persistence::PersistenceId::CreateWithGuidString(_localizationId, Persistence::PersistenceType::Default);
}

} // namespace Tarnvale::Localization
