#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "game/persistence/IPersistenceService.h"

namespace Tarnvale::Persistence::PersistenceServiceExtension {

namespace Detail {
/// The class name of a type without its namespaces, for messages.
std::string ShortClassName(const std::type_info& type);
} // namespace Detail

/// The held object, or a new one: a new game and a loaded one take the same road.
inline std::shared_ptr<PersistentObject> GetOrCreate(IPersistenceService& service, const PersistenceId& id) {
    std::shared_ptr<PersistentObject> object;
    return service.TryGet(id, object) ? object : service.Create(id);
}

/// The held object. Throws ArgumentOutOfRangeException "Not found." (parameter "id") when there is none.
inline std::shared_ptr<PersistentObject> Get(IPersistenceService& service, const PersistenceId& id) {
    std::shared_ptr<PersistentObject> object;
    if (!service.TryGet(id, object))
        throw Engine::ArgumentOutOfRangeException("Not found. (Parameter 'id')");
    return object;
}

inline bool Has(IPersistenceService& service, const PersistenceId& id) {
    std::shared_ptr<PersistentObject> object;
    return service.TryGet(id, object);
}

/// The first T of the held object; false and null when the object or the component is missing.
template <typename T>
bool TryGetComponent(IPersistenceService& service, const PersistenceId& id, std::shared_ptr<T>& component) {
    component = nullptr;
    std::shared_ptr<PersistentObject> object;
    if (!service.TryGet(id, object))
        return false;
    return object->TryGetFirst<T>(component);
}

/// The first T of the held object. Throws InvalidOperationException "No {T} component found with id {guid}".
template <typename T>
std::shared_ptr<T> GetComponent(IPersistenceService& service, const PersistenceId& id) {
    std::shared_ptr<T> component;
    if (!TryGetComponent<T>(service, id, component))
        throw Engine::InvalidOperationException("No " + Detail::ShortClassName(typeid(T)) +
                                                " component found with id " + id.GetGuid().ToString());
    return component;
}

template <typename T>
bool HasComponent(IPersistenceService& service, const PersistenceId& id) {
    std::shared_ptr<T> component;
    return TryGetComponent<T>(service, id, component);
}

/// The usual entry of a feature: the object and its T, made when missing.
template <typename T>
std::shared_ptr<T> GetOrAddComponent(IPersistenceService& service, const PersistenceId& id) {
    return GetOrCreate(service, id)->GetOrAdd<T>();
}

/// A new T on the (possibly new) object. Throws InvalidOperationException when it already has one.
template <typename T>
std::shared_ptr<T> AddUniqueComponent(IPersistenceService& service, const PersistenceId& id) {
    auto object = GetOrCreate(service, id);
    if (object->Has<T>())
        throw Engine::InvalidOperationException("");
    return object->Add<T>();
}

/// The first T of the held object; throws when the object or the component is missing.
template <typename T>
std::shared_ptr<T> FirstComponent(IPersistenceService& service, const PersistenceId& id) {
    return Get(service, id)->First<T>();
}

} // namespace Tarnvale::Persistence::PersistenceServiceExtension
