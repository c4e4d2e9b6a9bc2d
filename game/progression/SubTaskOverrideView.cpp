#include "game/progression/SubTaskOverrideView.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<SubTaskOverrideView>& SubTaskOverrideView::Fields() {
    using T = SubTaskOverrideView;
    static const Engine::FieldList<T> fields = Engine::FieldList<T>("SubTaskOverrideView")
                                                   .Field("ConsumableId", &T::ConsumableId, Engine::FieldFlag::Public)
                                                   .Field("Icon", &T::Icon, Engine::FieldFlag::Public)
                                                   .Field("Text", &T::Text, Engine::FieldFlag::Public)
                                                   .Field("LocalizedText", &T::LocalizedText, Engine::FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Gameplay::Tutorial
