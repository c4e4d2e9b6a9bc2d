/*
 * Describes the saved fields of the components behind promos, the rating prompt, push
 * notifications and live-ops sessions, along with two test components. Each Fields() builds its
 * list on the first call and hands the same one to later callers. SetIsBought is the one method
 * here that changes state: it stores the flag and raises a forced save request.
 */
#include "game/persistence/catalogue/ServicePersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

void InterstitialPersistentComponent::SetIsBought(bool value) {
    // Setting the value it already has does nothing, so repeated calls do not force repeated
    // saves: going from false to true asks for one, and a second true asks for none.
    if (_isBought == value)
        return;
    // Stored before the request, so a save made at once would already hold the new value.
    _isBought = value;
    ForceSave();
}

const FieldList<InterstitialPersistentComponent>& InterstitialPersistentComponent::Fields() {
    using C = InterstitialPersistentComponent;
    // _isBought is saved as "IsBought". Its member pointer bypasses SetIsBought, so setting the
    // value through this list does not force a save.
    static const FieldList<C> fields = FieldList<C>("InterstitialPersistentComponent")
                                           .Field("Sessions", &C::Sessions, FieldFlag::Public)
                                           .Field("FirstTimePromo", &C::FirstTimePromo, FieldFlag::Public)
                                           .Field("SkipPromoSessions", &C::SkipPromoSessions, FieldFlag::Public)
                                           .Field("_isBought", &C::_isBought, SaveAs{"IsBought"});
    return fields;
}

const FieldList<RateUsPersistentComponent>& RateUsPersistentComponent::Fields() {
    using C = RateUsPersistentComponent;
    static const FieldList<C> fields = FieldList<C>("RateUsPersistentComponent")
                                           .Field("HasShowed", &C::HasShowed, FieldFlag::Public)
                                           .Field("SkipRateUsSessions", &C::SkipRateUsSessions, FieldFlag::Public)
                                           .Field("FirstShown", &C::FirstShown, FieldFlag::Public);
    return fields;
}

const FieldList<PushNotificationsPersistentComponent>& PushNotificationsPersistentComponent::Fields() {
    using C = PushNotificationsPersistentComponent;
    static const FieldList<C> fields =
        FieldList<C>("PushNotificationsPersistentComponent").Field("NameHashToId", &C::NameHashToId, FieldFlag::Public);
    return fields;
}

const FieldList<LiveopsSessionsPersistentComponent>& LiveopsSessionsPersistentComponent::Fields() {
    using C = LiveopsSessionsPersistentComponent;
    // InterstitialPersistentComponent also has a field named "Sessions"; the two belong to
    // different lists and do not clash.
    static const FieldList<C> fields =
        FieldList<C>("LiveopsSessionsPersistentComponent").Field("Sessions", &C::Sessions, FieldFlag::Public);
    return fields;
}

const FieldList<FillingTestArPersistentComponent>& FillingTestArPersistentComponent::Fields() {
    using C = FillingTestArPersistentComponent;
    static const FieldList<C> fields = FieldList<C>("FillingTestArPersistentComponent")
                                           .Field("Test1", &C::Test1, FieldFlag::Public)
                                           .Field("Test2", &C::Test2, FieldFlag::Public)
                                           .Field("Test3", &C::Test3, FieldFlag::Public)
                                           .Field("Test4", &C::Test4, FieldFlag::Public);
    return fields;
}

const FieldList<FillingTestPersistentComponent>& FillingTestPersistentComponent::Fields() {
    using C = FillingTestPersistentComponent;
    // A separate list from the one above. The two type names differ only by "Ar", so check which
    // one a change is meant for.
    static const FieldList<C> fields =
        FieldList<C>("FillingTestPersistentComponent").Field("Test", &C::Test, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
