#pragma once

#include <cstddef>

namespace Engine {

/// A field-list member for a value that lives behind a getter and a setter of its owner (a
/// setter that keeps other state in step: anchors that move the position, text that re-parses,
/// a value that clamps), so authored content goes through the same rules as code. Declare it as
/// `PropertyField<Owner, &Owner::Get, &Owner::Set> _xField{this};` and list it in Fields(); the
/// codec (UiCodecs.h) reads the value, then calls the setter. Holds only its place inside the
/// owner, so member-wise copies of the owner stay bound to the copy.
template <typename Owner, auto Getter, auto Setter>
class PropertyField {
public:
    explicit PropertyField(Owner* owner)
        : _offset(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(owner)) {}

    Owner& GetOwner() const {
        return *reinterpret_cast<Owner*>(const_cast<char*>(reinterpret_cast<const char*>(this)) - _offset);
    }
    decltype(auto) Get() const { return (GetOwner().*Getter)(); }
    template <typename V>
    void Set(const V& value) const {
        (GetOwner().*Setter)(value);
    }

private:
    std::ptrdiff_t _offset;
};

} // namespace Engine
