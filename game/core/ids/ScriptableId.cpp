/*
 * Keeps an id's text and its GUID in step: SetGuid writes both, while OnAfterDeserialize rebuilds
 * the GUID from text that must already be set.
 */
#include "game/core/ids/ScriptableId.h"

#include <typeinfo>

#include "game/core/utils/logging/TypeTaggedLoggingExtension.h"

namespace Tarnvale::Core {

void ScriptableId::SetGuid(const Guid& guid) {
    _guid = guid;
    _stringValue = guid.ToString();
    OnSetGuid();
}

void ScriptableId::OnBeforeSerialize() {
    if (_stringValue.empty())
        GenerateNewGuid();
}

void ScriptableId::OnAfterDeserialize() {
    auto parsed = Guid::TryParse(_stringValue);
    if (!parsed)
        Utils::TypeTaggedLoggingExtension::SelfLogWarning(*this, "ScriptableId deserialization failed.");
    // Unparsable text stays stored; unless it is empty, OnBeforeSerialize will not replace it.
    _guid = parsed ? *parsed : Guid();
}

bool ScriptableId::EqualsObject(const ScriptableId* other) const {
    if (other == nullptr)
        return false;
    if (this == other)
        return true;
    if (typeid(*this) != typeid(*other))
        return false;
    return Equals(*other);
}

} // namespace Tarnvale::Core
