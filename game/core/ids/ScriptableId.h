#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "game/core/ids/Guid.h"

namespace Tarnvale::Core {

/// The identity of an id asset (save objects, world objects, sounds, effects, ...): a GUID stored
/// as its text and compared by value. A copyable value; subclasses (persistence, sound, effect
/// ids) complete themselves in OnSetGuid.
class ScriptableId {
public:
    ScriptableId() = default;
    virtual ~ScriptableId() = default;
    ScriptableId(const ScriptableId&) = default;
    ScriptableId& operator=(const ScriptableId&) = default;

    /// An id holding `guid` (OnSetGuid is not called: it is virtual, and this is the base).
    explicit ScriptableId(const Guid& guid) : _stringValue(guid.ToString()), _guid(guid) {}

    /// Gives the id a new random GUID.
    void GenerateNewGuid() { SetGuid(Guid::NewGuid()); }
    /// Stores the GUID and its text, then calls OnSetGuid.
    void SetGuid(const Guid& guid);

    /// Before the asset is stored: an id without text gets a new GUID, so it keeps one for good.
    virtual void OnBeforeSerialize();
    /// After the asset is loaded: parses the stored text. A text that is no GUID leaves the all-zero
    /// GUID (all such broken ids are equal); OnSetGuid is not called here.
    virtual void OnAfterDeserialize();

    /// The stored text as authored (what a load reads and a store writes).
    const std::string& StringValue() const { return _stringValue; }
    void SetStringValue(std::string text) { _stringValue = std::move(text); }

    const Guid& GetGuid() const { return _guid; }

    /// Equal GUIDs; the kinds of id are not compared (a sound id may equal an effect id).
    bool Equals(const ScriptableId& other) const { return this == &other || _guid == other._guid; }
    /// Like Equals, but ids of different runtime types are never equal.
    bool EqualsObject(const ScriptableId* other) const;
    /// The GUID's hash.
    std::int32_t GetHashCode() const { return _guid.HashCode(); }
    /// The stored text.
    const std::string& ToString() const { return _stringValue; }

    friend bool operator==(const ScriptableId& a, const ScriptableId& b) { return a.Equals(b); }

protected:
    /// Called by SetGuid after the GUID is stored; empty in the base.
    virtual void OnSetGuid() {}

private:
    std::string _stringValue;
    Guid _guid;
};

} // namespace Tarnvale::Core

template <>
struct std::hash<Tarnvale::Core::ScriptableId> {
    std::size_t operator()(const Tarnvale::Core::ScriptableId& id) const noexcept {
        return std::hash<Tarnvale::Core::Guid>()(id.GetGuid());
    }
};
