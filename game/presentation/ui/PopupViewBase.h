#pragma once

#include <memory>
#include <type_traits>

#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/core/pools/SceneObjectPoolExtension.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/presentation/ui/PopupBase.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Ui {

/// A world object's small popup of type T: popped from a pool, hung under this object, turned to
/// the camera, and pushed back after its hide animation. Holds at most one popup; its owner
/// hides it before showing it again. The pools and the billboard factory outlive the view.
template <typename T>
class PopupViewBase : public Engine::Component {
    static_assert(std::is_base_of_v<PopupBase, T>, "T must derive from PopupBase");

public:
    /// Stores the level's pools and billboards (null: no billboard); later calls are ignored.
    virtual void Init(World::GameplayPoolsService* pools, const BillboardPresenterFactory* billboards) {
        if (IsInited())
            return;
        _pools = pools;
        _billboards = billboards;
    }
    bool IsInited() const { return _pools != nullptr; }
    /// The shown popup, or null.
    T* Popup() const { return _popup; }

    /// Shows a popup under this object; null before Init.
    T* Show() {
        if (!IsInited())
            return nullptr;
        T* popup = Pools::SceneObjectPoolExtension::PopWithComponent<T>(GetPool(), false);
        _popup = popup;
        _popupObject = popup->GetGameObject()->GetHandle();
        Engine::Transform* transform = popup->GetTransform();
        if (_billboards)
            _disposable = _billboards->CreateAndRun(transform, BillboardAxis::All);
        transform->SetParent(GetTransform(), false);
        transform->SetLocalPosition({0, 0, 0});
        transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
        transform->SetLocalScale({1, 1, 1});
        popup->GetGameObject()->SetActive(true);
        popup->SetShowing(true);
        return popup;
    }

    /// Hides the popup (after its hide animation unless `immediately`) and gives it back.
    Engine::Task<> HideAsync(bool immediately) {
        T* popup = _popup;
        if (!popup)
            co_return;
        popup->SetShowing(false);
        if (!immediately)
            co_await popup->WaitForHideAsync();
        if (Engine::GameObject* object = _popupObject.Get())
            GetPool().Push(object);
        if (auto billboard = std::move(_disposable))
            billboard->Dispose();
        popup->Dispose();
        if (_popup == popup)
            _popup = nullptr;
    }

protected:
    PopupViewBase() = default;
    PopupViewBase(const PopupViewBase& other) : Component(other) {}

    /// The pool the popups come from.
    virtual Pools::ISceneObjectPool& GetPool() = 0;
    World::GameplayPoolsService& Pools() const { return *_pools; }

private:
    World::GameplayPoolsService* _pools = nullptr;
    const BillboardPresenterFactory* _billboards = nullptr;
    T* _popup = nullptr;
    Engine::Handle<Engine::GameObject> _popupObject;
    Engine::DisposablePtr _disposable;
};

} // namespace Tarnvale::Gameplay::Ui
