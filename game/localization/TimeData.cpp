/*
 * Maps the authored names of the time label's texts to their private bindings, through one list
 * built on the first call and then reused.
 */
#include "game/localization/TimeData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Localization {

const Engine::FieldList<TimeData>& TimeData::Fields() {
    static const Engine::FieldList<TimeData> fields = Engine::FieldList<TimeData>(kAssetTypeName)
        .Field("DaySuffix", &TimeData::_daySuffix)
        .Field("HourSuffix", &TimeData::_hourSuffix)
        .Field("MinuteSuffix", &TimeData::_minuteSuffix)
        .Field("SecondSuffix", &TimeData::_secondSuffix)
        .Field("NowText", &TimeData::_nowText);
    return fields;
}

} // namespace Tarnvale::Localization
