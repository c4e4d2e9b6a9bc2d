/*
 * Takes an arrow from the scene pool, places and shows it, registers it with the service and hands
 * out a recycled handle. A hide turns that handle back into its arrow, releases the handle at
 * once, and returns the arrow to the pool after the clip or immediately. The dispose source links
 * the running hides, so one cancel ends them all.
 */
#include "game/presentation/indicators/ArrowsPoolBase.h"

#include "engine/core/Exceptions.h"
#include "engine/core/InvalidCastException.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/core/pools/SceneObjectPoolExtension.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/ArrowView.h"
#include "game/presentation/indicators/ArrowsService.h"

namespace Tarnvale::Gameplay::Indicators {

ArrowsPoolBase::ArrowsPoolBase(Pools::ISceneObjectPool& pool, Engine::Transform* defaultParentWhenShowed,
                               ArrowsService& arrowsService)
    : _disposeCts(std::make_unique<Engine::CancellationTokenSource>()), _pool(pool),
      _defaultParentWhenShowed(defaultParentWhenShowed), _arrowsService(arrowsService) {}

ArrowsPoolBase::~ArrowsPoolBase() { Dispose(); }

IArrowHandle* ArrowsPoolBase::PopAndShowArrow(Engine::Transform* parent) {
    // A null parent places the arrow at the world origin.
    return PopAndShow(parent, parent ? parent->Position() : glm::vec3(0.0f));
}

IArrowHandle* ArrowsPoolBase::PopAndShowArrow(const glm::vec3& position) {
    return PopAndShow(_defaultParentWhenShowed, position);
}

IArrowHandle* ArrowsPoolBase::PopAndShowArrowAdvanced(Engine::Transform* parent, const glm::vec3& position) {
    return PopAndShow(parent, position);
}

IArrowHandle* ArrowsPoolBase::PopAndShow(Engine::Transform* parent, const glm::vec3& position) {
    ArrowView* arrow = Pools::SceneObjectPoolExtension::PopWithComponent<ArrowView>(_pool, true);
    Engine::Transform* transform = arrow->GetTransform();
    transform->SetLocalScale(glm::vec3(1.0f));
    transform->SetParent(parent, true);
    // Set after the parenting, so the given world position holds under whichever parent was
    // chosen.
    transform->SetPosition(position);
    arrow->Show();
    // The first show of an arrow object inserts an empty slot, filled just below; later shows find
    // the same bag, cleared by ReturnToPool.
    auto& bag = _arrowPresentations[arrow];
    if (!bag)
        bag = std::make_unique<Engine::CompositeDisposable>();
    OnPopAndShowArrow(transform, *bag);
    // Registered once placed and shown, so subscribers to the service get an arrow that is ready.
    _arrowsService.RegisterArrowView(arrow);
    return ArrowHandle::Retain(arrow);
}

ArrowHandle* ArrowsPoolBase::Cast(IArrowHandle* handle) {
    // A null handle also gives null here and throws the same cast error.
    auto* arrowHandle = dynamic_cast<ArrowHandle*>(handle);
    if (!arrowHandle)
        throw Engine::InvalidCastException("The handle is not an ArrowHandle.");
    // Release nulls the arrow, so a handle waiting in the stack is caught here.
    if (!arrowHandle->Arrow())
        throw Engine::InvalidOperationException("The arrow handle was used for a hide already.");
    return arrowHandle;
}

Engine::Task<> ArrowsPoolBase::HideAsync(IArrowHandle* handle) {
    ArrowHandle* arrowHandle = Cast(handle);
    ArrowView* arrow = arrowHandle->Arrow();
    // Released before the wait, so the handle is spent as soon as the hide begins; the arrow was
    // read first because Release clears it.
    ArrowHandle::Release(arrowHandle);
    if (_disposeCts->IsCancellationRequested())
        co_return;
    co_await arrow->HideAsync(_disposeCts->Token());
    // Reached only when the clip has ended: a cancelled wait throws past it and the arrow stays
    // out of the pool.
    ReturnToPool(arrow);
}

void ArrowsPoolBase::HideImmediately(IArrowHandle* handle) {
    ArrowHandle* arrowHandle = Cast(handle);
    ArrowView* arrow = arrowHandle->Arrow();
    ArrowHandle::Release(arrowHandle);
    arrow->HideImmediately();
    ReturnToPool(arrow);
}

void ArrowsPoolBase::ReturnToPool(ArrowView* arrow) {
    _arrowsService.UnregisterArrowView(arrow);
    auto it = _arrowPresentations.find(arrow);
    if (it != _arrowPresentations.end())
        it->second->Clear();
    _pool.Push(arrow->GetGameObject());
}

void ArrowsPoolBase::Dispose() {
    // Makes a second call harmless, such as the destructor's after an explicit Dispose.
    if (_disposeCts->IsDisposed())
        return;
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_disposeCts);
    for (auto& [arrow, bag] : _arrowPresentations)
        bag->Dispose();
}

void ArrowsPoolBase::OnPopAndShowArrow(Engine::Transform*, Engine::CompositeDisposable&) {}

} // namespace Tarnvale::Gameplay::Indicators
