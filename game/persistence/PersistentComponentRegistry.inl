#pragma once

// Register<T>: include this only in registration .cpp files (it brings in the JSON library).
#include <type_traits>
#include <vector>

#include "engine/reflect/FieldList.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/OptionalFieldCodec.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/SaveSnapshot.h"

namespace Tarnvale::Persistence {

namespace Detail {

// The saved fields of a list, worked out once per class: a capture visits only these.
template <typename Owner>
const std::vector<const typename Engine::FieldList<Owner>::Entry*>& SavedFields(const Engine::FieldList<Owner>& fields) {
    static const std::vector<const typename Engine::FieldList<Owner>::Entry*> saved = [&fields] {
        std::vector<const typename Engine::FieldList<Owner>::Entry*> out;
        for (const auto& field : fields.Entries())
            if (field.IsSaved())
                out.push_back(&field);
        return out;
    }();
    return saved;
}

// Scalars go through the typed visitor (floats keep their own shortest text); other values are
// streamed as tokens, without building their JSON.
template <typename Owner>
void CaptureFields(Owner& owner, const Engine::FieldList<Owner>& fields, SaveSnapshotBuilder& builder) {
    for (const auto* field : SavedFields(fields)) {
        builder.Key(field->SaveKey());
        if (field->kind == Engine::FieldKind::Other)
            field->Emit(owner, builder);
        else
            field->Visit(owner, builder);
    }
}

/// The class whose field list a component uses (itself, or the base that declares Fields()).
template <typename List>
struct ListOwner;
template <typename O>
struct ListOwner<Engine::FieldList<O>> {
    using Type = O;
};

} // namespace Detail

template <typename T>
void PersistentComponentRegistry::Register(const std::string& className) {
    static_assert(std::is_base_of_v<PersistentComponent, T>, "a saved component derives from PersistentComponent");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a saved component is concrete and has a constructor without arguments");
    using Owner = typename Detail::ListOwner<std::remove_cvref_t<decltype(T::Fields())>>::Type;
    static_assert(std::is_base_of_v<Owner, T>);

    auto entry = std::make_unique<Entry>();
    entry->className = className;
    entry->fullName = _namespace + "." + className;
    entry->type = typeid(T);
    entry->typeInfo = &typeid(T);
    if constexpr (std::is_base_of_v<IShouldSerialize, T>)
        entry->shouldSerialize = [](const PersistentComponent& component) {
            return static_cast<const T&>(component).ShouldSerialize();
        };
    entry->create = []() -> std::shared_ptr<PersistentComponent> { return std::make_shared<T>(); };
    entry->capture = [](PersistentComponent& component, SaveSnapshotBuilder& builder) {
        Detail::CaptureFields(static_cast<Owner&>(static_cast<T&>(component)), T::Fields(), builder);
    };
    entry->read = [](PersistentComponent& component, const nlohmann::ordered_json& json, Engine::ReadContext& ctx) {
        T::Fields().ReadSaved(static_cast<Owner&>(static_cast<T&>(component)), json, ctx);
    };
    Add(std::move(entry));
}

} // namespace Tarnvale::Persistence
