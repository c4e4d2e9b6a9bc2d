#pragma once

#include <memory>
#include <span>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"

namespace Engine {
class MeshRenderer;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Buildings {

class TradeBuildingAnimations;
class TradeBuildingFlow;
class TraderPopupScreen;
class TraderPopupScreenPresenter;

/// What a trade building shows, driven each frame by its flow: the work animation and the
/// progress of the first running trade in its "trader_popup" over the building, or the idle
/// animation with the done look while a result waits (no popup when none does). Without the HUD
/// no popup shows; without animations only the popup does.
class TradeBuildingView : public Interaction::WorldObjectComponentVisual {
public:
    TradeBuildingView() = default;
    TradeBuildingView(const TradeBuildingView& other);
    ~TradeBuildingView() override;

    void PlayWork(const Persistence::TradePersistent& entry);
    void PlayDone(bool isDone);
    /// The shown popup, or null.
    Buildings::TraderPopupScreen* TraderPopupScreen() const;

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TradeBuildingView>& Fields();

    /// Authoring, for objects built by code.
    void SetAnimations(TradeBuildingAnimations* animations) { _animations = animations; }

protected:
    void OnInit() override;
    void OnClear() override;
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override;

private:
    void ShowPopup();

    TradeBuildingAnimations* _animations = nullptr;
    Engine::MeshRenderer* _skinRenderer = nullptr;
    TradeBuildingFlow* _flow = nullptr;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<TraderPopupScreenPresenter> _traderPopupScreenPresenter;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Buildings
