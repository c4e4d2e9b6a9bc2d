#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Persistence {

namespace Detail {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
} // namespace Detail

/// A saved component holding one value, saved as "V", with a reactive view for the screens.
/// T is bool, int, float, double, an int-based enumeration, or a std::optional of a text or list
/// (the nullable values: empty means null, and a null value is not saved at all).
/// Concrete classes derive with a fixed T and are registered by their own class name; the field
/// list is in ReactiveValuePersistentComponentFields.h.
template <typename T>
class ReactiveValuePersistentComponent : public PersistentComponent, public IShouldSerialize {
public:
    using ValueType = T;

    const T& Value() const { return _value; }
    /// Stores the value (a save request when it changed) and updates the reactive view if it exists.
    void SetValue(T value) {
        SetField(_value, std::move(value));
        if (_valueProperty)
            _valueProperty->SetValue(_value);
    }

    /// The value as a reactive property, made on first use with the current value.
    const Engine::IReadOnlyReactiveProperty<T>& ValueProperty() {
        if (!_valueProperty)
            _valueProperty = std::make_unique<Engine::ReactiveProperty<T>>(_value);
        return *_valueProperty;
    }

    /// Plain values are always saved; a nullable value only when it is set.
    bool ShouldSerialize() const override {
        if constexpr (Detail::IsOptional<T>::value)
            return _value.has_value();
        else
            return true;
    }

    static const Engine::FieldList<ReactiveValuePersistentComponent>& Fields();

protected:
    T _value{};

private:
    std::unique_ptr<Engine::ReactiveProperty<T>> _valueProperty;
};

} // namespace Tarnvale::Persistence
