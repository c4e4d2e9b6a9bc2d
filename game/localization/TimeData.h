#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// The time label's unit suffixes and its text for a time that has come ("type": "TimeData"). Authored; the code only reads it.
class TimeData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "TimeData";

    DynamicLocalizationBinding& DaySuffix() { return _daySuffix; }
    DynamicLocalizationBinding& HourSuffix() { return _hourSuffix; }
    DynamicLocalizationBinding& MinuteSuffix() { return _minuteSuffix; }
    DynamicLocalizationBinding& SecondSuffix() { return _secondSuffix; }
    DynamicLocalizationBinding& NowText() { return _nowText; }

    static const Engine::FieldList<TimeData>& Fields();

private:
    DynamicLocalizationBinding _daySuffix;
    DynamicLocalizationBinding _hourSuffix;
    DynamicLocalizationBinding _minuteSuffix;
    DynamicLocalizationBinding _secondSuffix;
    DynamicLocalizationBinding _nowText;
};

} // namespace Tarnvale::Localization
