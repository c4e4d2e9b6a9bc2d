/*
 * Lists the parts of a no-ads row for the reflection layer, so that they can be bound by name. The
 * header only forward-declares the widget types, and their headers are included here.
 */
#include "game/shop/NoAdsItem.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/presentation/items/UiConsumableItemInfo.h"

namespace Tarnvale::Shop {

// The keys are plain strings: renaming a member does not change its key, and changing a key breaks
// its match with existing data.
const Engine::FieldList<NoAdsItem>& NoAdsItem::Fields() {
    using S = NoAdsItem;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("NoAdsItem")
                                                   .Field("Button", &S::Button)
                                                   .Field("PriceText", &S::PriceText)
                                                   .Field("CrossedOutText", &S::CrossedOutText)
                                                   .Field("SoundId", &S::SoundId)
                                                   .Field("Consumables", &S::Consumables);
    return fields;
}

} // namespace Tarnvale::Shop
