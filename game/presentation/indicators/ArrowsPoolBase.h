#pragma once

#include <memory>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Gameplay::Indicators {

class ArrowHandle;
class ArrowView;
class ArrowsService;
class IArrowHandle;

/// Shows pooled arrows on targets and hides them again. An arrow is in the pool, shown
/// (registered with the arrows service, with a live handle), hiding (handle released, hide clip
/// playing), then back in the pool. Each arrow object keeps one subscription bag across its reuses
/// for what its show starts. Dispose cancels running hides; arrows still shown stay in the scene.
class ArrowsPoolBase : public Engine::IDisposable {
public:
    ArrowsPoolBase(Pools::ISceneObjectPool& pool, Engine::Transform* defaultParentWhenShowed, ArrowsService& arrowsService);
    ~ArrowsPoolBase() override;

    /// An arrow under `parent` at the parent's world position.
    IArrowHandle* PopAndShowArrow(Engine::Transform* parent);
    /// An arrow under DefaultParentWhenShowed at a world position.
    IArrowHandle* PopAndShowArrow(const glm::vec3& position);
    /// An arrow under `parent` at a world position.
    IArrowHandle* PopAndShowArrowAdvanced(Engine::Transform* parent, const glm::vec3& position);

    /// Hides through the arrow's hide clip, then returns it to the pool. Throws
    /// InvalidCastException for a handle of another kind, InvalidOperationException for a handle
    /// already used for a hide. Disposing the pool meanwhile ends the
    /// wait with a cancellation and leaves the arrow where it is.
    Engine::Task<> HideAsync(IArrowHandle* handle);
    /// Hides at once and returns the arrow to the pool; the same cast error.
    void HideImmediately(IArrowHandle* handle);

    Engine::Transform* DefaultParentWhenShowed() const { return _defaultParentWhenShowed; }
    void Dispose() override;

protected:
    /// Called with the arrow's bag after it was placed and shown; empty in the base.
    virtual void OnPopAndShowArrow(Engine::Transform* arrow, Engine::CompositeDisposable& bag);

private:
    IArrowHandle* PopAndShow(Engine::Transform* parent, const glm::vec3& position);
    static ArrowHandle* Cast(IArrowHandle* handle);
    void ReturnToPool(ArrowView* arrow);

    std::unique_ptr<Engine::CancellationTokenSource> _disposeCts;
    std::unordered_map<ArrowView*, std::unique_ptr<Engine::CompositeDisposable>> _arrowPresentations;
    Pools::ISceneObjectPool& _pool;
    Engine::Transform* _defaultParentWhenShowed;
    ArrowsService& _arrowsService;
};

} // namespace Tarnvale::Gameplay::Indicators
