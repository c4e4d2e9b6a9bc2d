#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/persistence/PersistenceIdAsset.h"

namespace Tarnvale::Persistence {

/// Names a saved object from a scene object: one authored `_id` (a PersistenceId asset's GUID).
class PersistenceIdProvider : public Engine::Component {
public:
    PersistenceIdProvider() = default;
    PersistenceIdProvider(const PersistenceIdProvider&) = default;

    /// The authored id asset; null when none is authored.
    const std::shared_ptr<PersistenceIdAsset>& Id() const { return _id; }
    void SetId(std::shared_ptr<PersistenceIdAsset> id) { _id = std::move(id); }

    static const Engine::FieldList<PersistenceIdProvider>& Fields();

private:
    std::shared_ptr<PersistenceIdAsset> _id;
};

} // namespace Tarnvale::Persistence
