/*
 * Turns a requested type into an instance in two steps: _slots maps a contract to slots, and each
 * slot holds an index into _providers plus the cast from the concrete type to that contract.
 * Resolving goes through Get to Create, which runs the provider's maker once and keeps the result;
 * the maker may resolve further types and so re-enter the container. _created records the order in
 * which instances were finished, and Dispose walks it backwards.
 */
#include "engine/di/DiContainer.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

// The types under construction on this thread, outermost first, across all containers. It only
// feeds error messages; cycles are detected by Provider::creating.
thread_local std::vector<std::type_index> t_building;

std::string NeededBy() {
    return t_building.empty() ? std::string() : " (needed by '" + TypeName(t_building.back()) + "')";
}

// If A needs B and B needs A, the stack holds A and B when A is asked for again, giving "A -> B ->
// A".
std::string Chain(std::type_index last) {
    std::string text;
    for (const auto& type : t_building)
        text += TypeName(type) + " -> ";
    return text + TypeName(last);
}

} // namespace

DiContainer::ResolveFrame::ResolveFrame(std::type_index type) { t_building.push_back(type); }
DiContainer::ResolveFrame::~ResolveFrame() { t_building.pop_back(); }

// With a parent that is not a DiContainer, look-ups still fall back to it, but it does not dispose
// this container.
DiContainer::DiContainer(IResolver* parent) : _parent(parent), _parentContainer(dynamic_cast<DiContainer*>(parent)) {
    if (_parentContainer)
        _parentContainer->_children.push_back(this);
}

DiContainer::~DiContainer() {
    Dispose();
    if (_parentContainer)
        std::erase(_parentContainer->_children, this);
    // A child destroyed later must not erase itself from a list that is gone.
    for (auto* child : _children)
        child->_parentContainer = nullptr;
}

GameObject* DiContainer::InstantiateGameObject(const GameObject& original, Transform* parent) {
    return GameObject::Instantiate(original, parent, this);
}

std::size_t DiContainer::AddProvider(std::type_index concrete, Maker make, bool shared) {
    _providers.push_back(Provider{concrete, std::move(make), nullptr, shared});
    // Callers keep the index, not a reference: the vector may reallocate, but entries are never
    // removed, so an index stays valid.
    return _providers.size() - 1;
}

std::size_t DiContainer::AddInstanceProvider(std::type_index concrete, std::shared_ptr<void> instance) {
    auto index = AddProvider(concrete, nullptr, false);
    _providers[index].instance = std::move(instance);
    // Create returns such an instance early and never records it, so without this entry Dispose
    // would pass it over.
    _created.push_back(index);
    return index;
}

DiContainer::SlotRef DiContainer::AddSlotUntyped(std::type_index contract, Slot slot) {
    // A replacement set earlier wins over the binding being made now.
    if (auto found = _overrides.find(contract); found != _overrides.end())
        slot = found->second;
    auto& list = _slots[contract];
    list.push_back(slot);
    return SlotRef{contract, list.size() - 1};
}

void DiContainer::Retarget(const std::vector<SlotRef>& slots, std::size_t provider) {
    for (const auto& ref : slots) {
        auto& slot = _slots[ref.contract][ref.index];
        // A replaced slot keeps its replacement even when WithArguments moves the original binding
        // to a new provider.
        if (!slot.replaced)
            slot.provider = provider;
    }
}

void DiContainer::SetOverride(std::type_index contract, Slot slot) {
    // Remembered for later bindings too. It adds no slot itself, so a contract that is replaced
    // but never bound stays unresolved. Existing slots are overwritten one by one: with two
    // bindings, ResolveAll returns the replacement twice.
    _overrides.insert_or_assign(contract, slot);
    if (auto found = _slots.find(contract); found != _slots.end())
        for (auto& existing : found->second)
            existing = slot;
}

bool DiContainer::HasBinding(std::type_index type, bool includeParents) const {
    if (auto found = _slots.find(type); found != _slots.end() && !found->second.empty())
        return true;
    if (!includeParents || !_parent)
        return false;
    if (auto* parent = dynamic_cast<DiContainer*>(_parent))
        return parent->HasBinding(type, true);
    // A plain IResolver can only be asked by resolving, which may create the instance.
    return _parent->TryResolveUntyped(type) != nullptr;
}

std::shared_ptr<void> DiContainer::ResolveUntyped(std::type_index type) {
    if (auto found = _slots.find(type); found != _slots.end() && !found->second.empty()) {
        // Only this container's bindings count as ambiguous: a single one here hides any number in
        // the parent.
        if (found->second.size() > 1)
            throw ResolveException("More than one binding for '" + TypeName(type) + "'" + NeededBy() +
                                   "; use ResolveAll.");
        return Get(found->second.front());
    }
    // The parent builds its services with itself as the container, so their dependencies never
    // come from this inner scope.
    if (_parent)
        return _parent->ResolveUntyped(type);
    throw ResolveException("No binding for '" + TypeName(type) + "'" + NeededBy() + ".");
}

std::shared_ptr<void> DiContainer::TryResolveUntyped(std::type_index type) {
    // Null means only that nothing is bound; an ambiguous binding or a failing maker still throws.
    if (auto found = _slots.find(type); found != _slots.end() && !found->second.empty())
        return ResolveUntyped(type);
    return _parent ? _parent->TryResolveUntyped(type) : nullptr;
}

std::vector<std::shared_ptr<void>> DiContainer::ResolveAllUntyped(std::type_index type) {
    std::vector<std::shared_ptr<void>> result;
    if (auto found = _slots.find(type); found != _slots.end()) {
        // By index: building one instance may not add bindings, but a copy of the slots keeps it safe.
        const auto slots = found->second;
        for (const auto& slot : slots)
            result.push_back(Get(slot));
    }
    if (auto* parent = dynamic_cast<DiContainer*>(_parent)) {
        auto above = parent->ResolveAllUntyped(type);
        result.insert(result.end(), above.begin(), above.end());
    } else if (_parent) {
        // The IResolver interface has no look-up for several instances, so such a parent adds one
        // at most.
        if (auto single = _parent->TryResolveUntyped(type))
            result.push_back(std::move(single));
    }
    return result;
}

std::shared_ptr<void> DiContainer::Get(const Slot& slot) {
    // Create must come first: a contract bound without a target has a null cast, and its maker
    // throws before that is reached. The cast is needed because a base class may sit at another
    // address than the concrete object.
    auto instance = Create(slot.provider);
    return slot.cast(instance);
}

std::shared_ptr<void> DiContainer::Create(std::size_t index) {
    // Tested before the stored instance, so once Dispose has begun even finished services are no
    // longer handed out.
    if (_disposed)
        throw ObjectDisposedException("DiContainer");
    if (_providers[index].instance)
        return _providers[index].instance;
    const std::type_index concrete = _providers[index].concrete;
    if (_providers[index].creating)
        throw ResolveException("Circular dependency: " + Chain(concrete) + ".");
    _providers[index].creating = true;
    std::shared_ptr<void> made;
    try {
        ResolveFrame frame(concrete);
        auto make = _providers[index].make; // the provider list may grow while it runs
        made = make(*this);
    } catch (...) {
        // Cleared so that a later resolve tries again instead of reporting a false cycle.
        _providers[index].creating = false;
        throw;
    }
    _providers[index].creating = false;
    _providers[index].instance = made;
    // Recorded after the maker returns, so dependencies come first: if A needs a new B, the list
    // reads B, A and Dispose stops A before B.
    _created.push_back(index);
    return made;
}

void DiContainer::Initialize() {
    if (_initialized)
        return;
    // Set before any work, so a service that calls back into Initialize returns at once.
    _initialized = true;
    // The size is read on each pass, so providers added by a running maker are visited too.
    for (std::size_t i = 0; i < _providers.size(); ++i)
        if (_providers[i].nonLazy)
            Create(i);
    auto found = _slots.find(typeid(IInitializable));
    if (found == _slots.end())
        return;
    const auto slots = found->second;
    // Several slots can share one provider; its instance is initialised once, at its first slot.
    std::unordered_set<std::size_t> done;
    for (const auto& slot : slots) {
        if (!done.insert(slot.provider).second)
            continue;
        // Get also makes instances not yet resolved, so a binding to IInitializable is created
        // here even without NonLazy.
        std::static_pointer_cast<IInitializable>(Get(slot))->Initialize();
    }
}

void DiContainer::Dispose() {
    if (_disposed)
        return;
    _disposed = true;
    // Inner scopes first: their services may still use this container's ones while they stop.
    const auto children = _children;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->Dispose();
    auto found = _slots.find(typeid(IDisposable));
    if (found == _slots.end())
        return;
    const auto slots = found->second;
    // Only finished instances are listed, each once, so an unused service is not created just to
    // be disposed, and one bound through several slots is disposed once.
    for (auto created = _created.rbegin(); created != _created.rend(); ++created) {
        auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.provider == *created; });
        if (slot == slots.end())
            continue;
        try {
            // Reads the stored instance directly, since Create throws by now.
            std::static_pointer_cast<IDisposable>(slot->cast(_providers[*created].instance))->Dispose();
        } catch (const std::exception& error) {
            Log::Error("DiContainer: Dispose of '{}' failed: {}", TypeName(_providers[*created].concrete), error.what());
        }
    }
}

} // namespace Engine
