#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/offers/OneTimeResourceArgs.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// Level object scope of every level: one OneTimeResourceService and one
/// OneTimeResourceWorldObjectService over the same authored args, each under itself and its
/// interfaces, disposed with the scope.
class OneTimeResourceInstaller : public Engine::ComponentInstaller {
public:
    OneTimeResourceInstaller() = default;
    OneTimeResourceInstaller(const OneTimeResourceInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
    /// Authoring, for levels made by code.
    void Set(OneTimeResourceArgs args) { _args = std::move(args); }

    static const Engine::FieldList<OneTimeResourceInstaller>& Fields();

private:
    OneTimeResourceArgs _args;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
