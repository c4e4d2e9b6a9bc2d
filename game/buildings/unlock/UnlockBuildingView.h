#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/core/ids/ScriptableId.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"

namespace Engine {
class MeshRenderer;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
class GameplayScreenPresenter;
} // namespace Tarnvale::Gameplay::Hud
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::Utils::Random {
class IRandom;
}

namespace Tarnvale::Gameplay::Buildings {

using Persistence::UnlockBuildingStates;

class UnlockBuildingFlow;
class UnlockBuildingInteractable;
class SpeedUpScreenPresenter;
class UnlockBuildingScreen;
class UnlockBuildingScreenPresenter;

/// The base of every unlockable object's view: the popup opens while the player interacts with
/// the object's interactable and closes when the interaction ends, except in Claim, when it stays
/// (refreshed). Plays the unlock effect, sound and vibration on request of the unlock actions.
class UnlockBuildingViewBase : public Interaction::WorldObjectComponentVisual {
public:
    UnlockBuildingFlow* Flow() const { return _flow; }
    UnlockBuildingInteractable* Interactable() const { return _unlockBuildingInteractable; }

    virtual bool IsPopupShown() const = 0;
    virtual void CreatePopup(Engine::Transform* popupPoint) = 0;
    virtual void DestroyPopup() = 0;
    virtual void UpdatePopup(UnlockBuildingStates state) = 0;

    /// Refreshes a shown popup, or opens one over the interactable (or the view without one).
    void ShowPopup();
    /// Nothing without a popup; in Claim it refreshes and stays; otherwise it closes.
    void HidePopup();
    void PlayUnlockVfx();
    void PlayUnlockSound();
    void PlayUnlockVibration();

    static const Engine::FieldList<UnlockBuildingViewBase>& Fields();

protected:
    UnlockBuildingViewBase() = default;
    UnlockBuildingViewBase(const UnlockBuildingViewBase& other);

    void OnInit() override;
    void OnRun() override;
    void OnClear() override;
    void OnCopied(const Engine::CopyMap& map) override;
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override;

private:
    Engine::Transform* _unlockVfxAnchor = nullptr;
    Engine::MeshRenderer* _skinRenderer = nullptr;
    Vfx::VfxId _unlockVfxId;
    Audio::SoundId _unlockSoundId;
    UnlockBuildingInteractable* _unlockBuildingInteractable = nullptr;
    UnlockBuildingFlow* _flow = nullptr;
    Engine::CompositeDisposable _interaction;
};

/// The standard unlockable object's view: the price rows with their pay-in, the countdown and the
/// claim, in the "unlock_building" world popup; an off-screen indicator while in Claim.
class UnlockBuildingView : public UnlockBuildingViewBase {
public:
    /// Flights of one pay-in at most; the rest is taken in one step after the last one lands.
    static constexpr int kMaxFlights = 5;

    UnlockBuildingView() = default;
    UnlockBuildingView(const UnlockBuildingView& other);
    ~UnlockBuildingView() override;

    bool IsPopupShown() const override;
    void CreatePopup(Engine::Transform* popupPoint) override;
    void DestroyPopup() override;
    void UpdatePopup(UnlockBuildingStates state) override;

    /// The pay-in of price row `index`: up to five icons fly from the HUD counter to the row, each
    /// bringing one unit on arrival; the rest follows 0.05 s after the last lands. Every unit taken
    /// is at most what the player owns then. A one-row price moves the object on when paid.
    Engine::Task<> UseButtonWorkAsync(int index, Engine::CancellationToken ct);

    UnlockBuildingScreen* Screen() const;
    /// The speed-up screen opened last from the countdown's skip button (null before any).
    SpeedUpScreenPresenter* SpeedUp() const { return _speedUp.get(); }
    /// Opens the speed-up screen for the countdown, closing one opened before; it closes again
    /// when the countdown panel goes.
    void OpenSpeedUp();
    const std::string& ResultIconSprite() const { return _resultIconSprite; }
    Indicators::OffscreenIndicator* Indicator() const { return _indicator; }

    /// Authoring, for objects built by code.
    void SetOffscreenIndicatorId(std::string guid) { _offscreenIndicatorId = std::move(guid); }

    static const Engine::FieldList<UnlockBuildingView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    void OnStateChanged(UnlockBuildingStates state);
    void RemoveIndicator();
    void CancelSpeedUp();
    int TakeUnits(size_t row, int units);

    std::string _titleText;
    Localization::DynamicLocalizationBinding _tileLocalized;
    std::string _resultIconSprite;
    /// The GUID text of the indicator kind; empty: no indicator.
    std::string _offscreenIndicatorId;

    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<Toasts::ToastsService> _toasts;
    std::shared_ptr<Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<Hud::GameplayScreen> _hudScreen;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _indicators;
    std::shared_ptr<Utils::Random::IRandom> _random;
    std::shared_ptr<UnlockBuildingScreenPresenter> _presenter;
    Indicators::OffscreenIndicator* _indicator = nullptr;
    std::vector<int> _useButtonsIsWork;
    std::unique_ptr<Engine::CancellationTokenSource> _payIn;
    /// The level can run the speed-up screen (its services are bound).
    bool _canSpeedUp = false;
    std::shared_ptr<SpeedUpScreenPresenter> _speedUp;
    std::unique_ptr<Engine::CancellationTokenSource> _speedUpSource;
    std::shared_ptr<Engine::CompositeDisposable> _viewBag;
    std::shared_ptr<Engine::CompositeDisposable> _popupBag;
};

} // namespace Tarnvale::Gameplay::Buildings
