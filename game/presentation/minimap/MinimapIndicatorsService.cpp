/*
 * Lends pooled markers to map targets and tracks the ones in use. Add takes an object from the
 * pool of its id, initialises it with the map camera and records a handle. Remove and RemoveAll
 * undo that, and Dispose returns the live markers that are left while the pool still exists. The
 * installer checks the pool and binds a factory that builds the service with the container's
 * camera source.
 */
#include "game/presentation/minimap/MinimapIndicatorsService.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/presentation/minimap/IMinimapCameraSource.h"
#include "game/presentation/minimap/MinimapIndicator.h"

namespace Tarnvale::Gameplay::Minimap {

const Engine::FieldList<MinimapIndicatorsPool>& MinimapIndicatorsPool::Fields() {
    static const Engine::FieldList<MinimapIndicatorsPool> fields =
        Engine::FieldList<MinimapIndicatorsPool>("MinimapIndicatorsPool").Base(Pools::IdTemplatePools::Fields());
    return fields;
}

const Engine::FieldList<MinimapIndicatorsServiceArgs>& MinimapIndicatorsServiceArgs::Fields() {
    static const Engine::FieldList<MinimapIndicatorsServiceArgs> fields =
        Engine::FieldList<MinimapIndicatorsServiceArgs>("MinimapIndicatorsServiceArgs")
            .Field("_pool", &MinimapIndicatorsServiceArgs::_pool)
            .Field("_consumableId", &MinimapIndicatorsServiceArgs::_consumableId);
    return fields;
}

MinimapIndicatorsService::MinimapIndicatorsService(MinimapIndicatorsServiceArgs args,
                                                   std::shared_ptr<IMinimapCameraSource> cameras)
    : _args(std::move(args)), _cameras(std::move(cameras)) {
    if (!_args._pool)
        throw Engine::ArgumentNullException("args.Pool");
    if (!_cameras)
        throw Engine::ArgumentNullException("cameras");
    // Lets Dispose tell whether the pool still exists, since scene teardown may destroy it before
    // the service.
    _poolLife = _args._pool->GetHandle();
    _indicators.reserve(16);
}

MinimapIndicatorsService::~MinimapIndicatorsService() {
    Dispose();
}

MinimapIndicator* MinimapIndicatorsService::Add(const Core::ScriptableId& id, Engine::Transform* target) {
    Engine::GameObject* object = _args._pool->Get(id).Pop(false);
    auto* indicator = object->GetComponent<MinimapIndicator>();
    if (!indicator) {
        // Goes back before the throw, so a wrong template does not cost the pool an object.
        _args._pool->Get(id).Push(object);
        throw Engine::InvalidOperationException("Minimap marker template '" + object->Name() + "' has no MinimapIndicator.");
    }
    indicator->Init(id, target, _cameras->MinimapCamera());
    _indicators.push_back(indicator->GetHandleAs<MinimapIndicator>());
    return indicator;
}

void MinimapIndicatorsService::Remove(MinimapIndicator* indicator) {
    auto it = std::find_if(_indicators.begin(), _indicators.end(),
                           [indicator](const Engine::Handle<MinimapIndicator>& h) { return h.Get() == indicator; });
    // The null test matters: a handle to a destroyed marker also reads as null and would match a
    // null argument.
    if (!indicator || it == _indicators.end())
        return;
    // Copied because Clear resets the marker's id, which is still needed to find the right pool.
    const Core::ScriptableId id = indicator->Id();
    indicator->Clear();
    _indicators.erase(it);
    _args._pool->Get(id).Push(indicator->GetGameObject());
}

void MinimapIndicatorsService::RemoveAll() {
    // Each pass shortens the list, by Remove for a live marker or by pop_back for a destroyed one,
    // so the loop ends.
    while (!_indicators.empty()) {
        if (MinimapIndicator* last = _indicators.back().Get())
            Remove(last);
        else
            _indicators.pop_back();
    }
}

std::optional<Core::Guid> MinimapIndicatorsService::GetConsumableId() const {
    if (!_args._consumableId)
        return std::nullopt;
    return _args._consumableId->GetGuid();
}

void MinimapIndicatorsService::Dispose() {
    // With the pool gone, only the handles are dropped. The list is empty afterwards, so the
    // destructor's call after an explicit Dispose pushes nothing twice.
    if (_poolLife)
        for (const auto& handle : _indicators)
            if (MinimapIndicator* indicator = handle.Get())
                _args._pool->Get(indicator->Id()).Push(indicator->GetGameObject());
    _indicators.clear();
}

const Engine::FieldList<MinimapIndicatorsInstaller>& MinimapIndicatorsInstaller::Fields() {
    static const Engine::FieldList<MinimapIndicatorsInstaller> fields =
        Engine::FieldList<MinimapIndicatorsInstaller>("MinimapIndicatorsInstaller").Field("_args", &MinimapIndicatorsInstaller::_args);
    return fields;
}

void MinimapIndicatorsInstaller::InstallBindings(Engine::DiContainer& container) {
    // Fails while bindings are installed and names the scene object, instead of later in the
    // service's constructor.
    if (!_args._pool)
        throw Engine::InvalidOperationException("MinimapIndicatorsInstaller on '" + GetGameObject()->Path() +
                                                "' has no _args._pool (the level's MinimapIndicatorsPool).");
    // The factory captures this copy rather than the installer, so it does not depend on the
    // installer still existing when the service is resolved.
    MinimapIndicatorsServiceArgs args = _args;
    container.Bind<MinimapIndicatorsService, Engine::IDisposable>().FromMethod([args](Engine::DiContainer& c) {
        return std::make_shared<MinimapIndicatorsService>(args, c.Resolve<IMinimapCameraSource>());
    });
}

} // namespace Tarnvale::Gameplay::Minimap
