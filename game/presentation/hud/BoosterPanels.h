#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "game/presentation/widgets/BaseButton.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Tarnvale::Core {
class ScriptableId;
}

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
class RewardOptionPopupData;
} // namespace Tarnvale::Localization

namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}

namespace Tarnvale::Gameplay::Ui {
class TimeProgressPanel;
namespace Ads {
class RewardedAdButton;
}
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Hud {

class IHudBoosters;

/// A label whose design-time text is its format ("x{0}"): taken at the first write, kept after.
class FormatLabel {
public:
    void Write(Engine::Text* label, const std::string& value);

private:
    std::string _format;
    bool _taken = false;
};

/// Shown while the speed-up booster runs: its multiplier and a filling time bar.
class SpeedUpBoosterPanel : public Engine::Component {
public:
    SpeedUpBoosterPanel() = default;
    SpeedUpBoosterPanel(const SpeedUpBoosterPanel& other);

    void Init(IHudBoosters& boosters) { _boosters = &boosters; }
    /// The panel's loop: hidden until a boost runs, then its timer each frame. Ends with `token`.
    Engine::Task<> RunAsync(Engine::CancellationToken token);
    void SetIcon(const std::string& sprite);
    void SetAmount(float amount);
    void SetTime(float timeLeft, float duration);
    void SetActive(bool active);

    struct Parts {
        Engine::RectTransform* Layout = nullptr;
        std::string SpeedUpSprite;
        Engine::Image* Icon = nullptr;
        Engine::Text* AmountText = nullptr;
        Ui::TimeProgressPanel* TimeProgress = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<SpeedUpBoosterPanel>& Fields();

private:
    Engine::RectTransform* _layout = nullptr;
    std::string _speedUpSprite;
    Engine::Image* _icon = nullptr;
    Engine::Text* _amountText = nullptr;
    Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    IHudBoosters* _boosters = nullptr;
    FormatLabel _amountTextFormat;
};

/// The damage booster's first, free offer.
class WeaponBoosterFreeButton : public Ui::BaseButton {
public:
    WeaponBoosterFreeButton() = default;
    WeaponBoosterFreeButton(const WeaponBoosterFreeButton& other) = default;
    void SetIcon(const std::string& sprite);
    void SetLabel(Localization::DynamicLocalizationBinding& binding);
    void SetLabelParts(Engine::Image* icon, Engine::Text* label) {
        _icon = icon;
        _label = label;
    }
    static const Engine::FieldList<WeaponBoosterFreeButton>& Fields();

private:
    Engine::Image* _icon = nullptr;
    Engine::Text* _label = nullptr;
};

/// The damage booster's offer during its window: the free button the first time, the paid
/// (rewarded advert) button after; every amount label shows the multiplier.
class WeaponBoosterButton : public Engine::Component {
public:
    WeaponBoosterButton() = default;
    WeaponBoosterButton(const WeaponBoosterButton& other);

    Ui::Ads::RewardedAdButton* RvButton() const { return _rvButton; }
    WeaponBoosterFreeButton* FreeButton() const { return _freeButton; }
    void SetActive(bool active);
    /// Nothing without an amount label; the format is the first label's design-time text.
    void SetAmount(const std::string& amount);
    void VfxEnabled(bool enabled);

    struct Parts {
        Engine::RectTransform* Layout = nullptr;
        Ui::Ads::RewardedAdButton* RvButton = nullptr;
        WeaponBoosterFreeButton* FreeButton = nullptr;
        std::vector<Engine::Text*> AmountTexts;
        std::vector<Engine::GameObject*> VfxObjects;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<WeaponBoosterButton>& Fields();

private:
    Engine::RectTransform* _layout = nullptr;
    Ui::Ads::RewardedAdButton* _rvButton = nullptr;
    WeaponBoosterFreeButton* _freeButton = nullptr;
    std::vector<Engine::Text*> _amountTextArray;
    std::vector<Engine::GameObject*> _vfxObjects;
    std::string _amountTextFormat;
    bool _formatTaken = false;
};

/// Where the damage booster's widgets take the weapon's icon (the weapon status panel's).
using WeaponIconSource = std::function<const std::string&()>;

/// Shown while the damage boost runs: the weapon's icon, the multiplier and a filling time bar.
/// Its loop also drives the offer button.
class WeaponBoosterPanel : public Engine::Component {
public:
    static constexpr const char* kAdsLocation = "weapon_damage_booster";

    WeaponBoosterPanel() = default;
    WeaponBoosterPanel(const WeaponBoosterPanel& other);

    /// `rewardedAds` may be null (no paid offer: its button never has an advert ready).
    void Init(IHudBoosters& boosters, WeaponIconSource weaponIcon, WeaponBoosterButton& button,
              std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAds, Localization::RewardOptionPopupData* texts,
              const Core::ScriptableId& boosterId);
    /// The loop; its subscriptions go into `disposables`. Ends with `token`.
    Engine::Task<> RunAsync(Engine::CancellationToken token, Engine::CompositeDisposable& disposables);
    void SetIcon(const std::string& sprite);
    void SetAmount(const std::string& amount);
    void SetTime(float timeLeft, float duration);
    void SetActive(bool active);

    struct Parts {
        Engine::RectTransform* Layout = nullptr;
        Engine::Image* Icon = nullptr;
        Engine::Text* AmountText = nullptr;
        Ui::TimeProgressPanel* TimeProgress = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<WeaponBoosterPanel>& Fields();

private:
    void HideOffer();
    /// Writes the weapon icon on the offer in `freeMode`; only when it changed (read every frame).
    void RefreshOfferIcon(bool freeMode);

    Engine::RectTransform* _layout = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _amountText = nullptr;
    Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    IHudBoosters* _boosters = nullptr;
    WeaponIconSource _weaponIcon;
    WeaponBoosterButton* _weaponBoosterButton = nullptr;
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    Localization::RewardOptionPopupData* _rewardedAdsData = nullptr;
    std::unique_ptr<Core::ScriptableId> _boosterId;
    FormatLabel _amountTextFormat;
    std::string _shownOfferIcon;
};

/// The icon and emptying time bar of a temporary weapon, driven by the HUD's openers.
class OneTimeWeaponPanel : public Engine::Component {
public:
    OneTimeWeaponPanel() = default;
    OneTimeWeaponPanel(const OneTimeWeaponPanel& other) = default;
    void SetTimer(const std::string& icon, float timeLeft, float duration);
    void SetActive(bool active);
    void Dispose() {}

    void SetParts(Engine::Image* image, Ui::TimeProgressPanel* timeProgress) {
        _image = image;
        _timeProgressPanel = timeProgress;
    }
    static const Engine::FieldList<OneTimeWeaponPanel>& Fields();

private:
    Engine::Image* _image = nullptr;
    Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
};

} // namespace Tarnvale::Gameplay::Hud
