#pragma once

// The field list of ReactiveValuePersistentComponent<T>. Include it only in the .cpp that
// registers the concrete classes: it brings in the JSON library.
#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"
#include "game/persistence/ReactiveValuePersistentComponent.h"

namespace Tarnvale::Persistence {

template <typename T>
const Engine::FieldList<ReactiveValuePersistentComponent<T>>& ReactiveValuePersistentComponent<T>::Fields() {
    static const Engine::FieldList<ReactiveValuePersistentComponent<T>> fields =
        Engine::FieldList<ReactiveValuePersistentComponent<T>>("ReactiveValuePersistentComponent")
            .Field("Value", &ReactiveValuePersistentComponent<T>::_value, Engine::SaveAs{"V"});
    return fields;
}

} // namespace Tarnvale::Persistence
