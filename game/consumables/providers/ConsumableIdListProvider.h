/*
 * A scene component that carries several consumable ids and hands them out read-only; it has no
 * behaviour of its own.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/consumables/ConsumablePersistenceId.h"

namespace Tarnvale::Consumables {

/// An authored list of consumable ids for a scene.
class ConsumableIdListProvider : public Engine::Component {
public:
    ConsumableIdListProvider() = default;
    // Copies the shared pointers, so the copy refers to the same id objects.
    ConsumableIdListProvider(const ConsumableIdListProvider&) = default;

    // Refers to the component's own vector, so it must not outlive the component.
    const std::vector<std::shared_ptr<ConsumablePersistenceId>>& Consumables() const { return _consumables; }

    static const Engine::FieldList<ConsumableIdListProvider>& Fields();

private:
    std::vector<std::shared_ptr<ConsumablePersistenceId>> _consumables;
};

} // namespace Tarnvale::Consumables
