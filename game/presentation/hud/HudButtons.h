#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/widgets/BaseButton.h"

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {
class TimeProgressPanel;
}

namespace Tarnvale::Gameplay::Hud {

/// The button of one expedition group: its icon and a notification mark.
class ExpeditionsButton : public Ui::BaseButton {
public:
    ExpeditionsButton() = default;
    ExpeditionsButton(const ExpeditionsButton& other) = default;

    void SetIcon(const std::string& sprite);
    /// Activates or deactivates the notification icon's object.
    void NotificationActive(bool active);

    void SetParts(Engine::Image* icon, Engine::GameObject* notificationIcon);
    static const Engine::FieldList<ExpeditionsButton>& Fields();

private:
    Engine::Image* _icon = nullptr;
    Engine::GameObject* _notificationIcon = nullptr;
};

/// The live-ops pack button; the live-ops service sets its picture.
class InAppButton : public Ui::BaseButton {
public:
    InAppButton() = default;
    InAppButton(const InAppButton& other) = default;

    Engine::Image* Image() const { return _image; }
    void SetImage(Engine::Image* image) { _image = image; }
    static const Engine::FieldList<InAppButton>& Fields();

private:
    Engine::Image* _image = nullptr;
};

/// The rewarded-ad offer button, with the time-progress panel of its offer cycle, the offered
/// consumable's icon and amount and an effect.
class AdOfferButton : public Ui::BaseButton {
public:
    AdOfferButton() = default;
    /// The authored fields only.
    AdOfferButton(const AdOfferButton& other)
        : Ui::BaseButton(other), _timeProgressPanel(other._timeProgressPanel), _icon(other._icon), _amountText(other._amountText),
          _vfxObject(other._vfxObject) {}

    /// Shows or hides the button, and switches its object's ButtonsPlayerInputBlock with it.
    void SetActive(bool active) override;
    void SetIcon(const std::string& sprite);
    /// The amount text's authored format ("{0}") filled with the amount in short form ("1.5k").
    void SetAmount(int amount);
    /// Shows or hides the effect.
    void VfxEnabled(bool active);

    /// The panel of the offer's timer; null when the button has none.
    Ui::TimeProgressPanel* TimeProgressPanel() const { return _timeProgressPanel; }
    void SetTimeProgressPanel(Ui::TimeProgressPanel* panel) { _timeProgressPanel = panel; }
    Engine::Image* Icon() const { return _icon; }
    Engine::Text* AmountText() const { return _amountText; }
    Engine::GameObject* VfxObject() const { return _vfxObject; }
    static const Engine::FieldList<AdOfferButton>& Fields();

private:
    Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _amountText = nullptr;
    Engine::GameObject* _vfxObject = nullptr;
    std::string _amountTextLabelFormat;
};

/// Opens the pause screen.
class PauseButton : public Ui::BaseButton {
public:
    static const Engine::FieldList<PauseButton>& Fields();
};

/// Opens the minimap.
class MinimapButton : public Ui::BaseButton {
public:
    static const Engine::FieldList<MinimapButton>& Fields();
};

/// Opens the craft status screen; hidden until a craft building works.
class CraftStatusButton : public Ui::BaseButton {
public:
    static const Engine::FieldList<CraftStatusButton>& Fields();

protected:
    void Awake() override;
};

/// Opens the quests; shown once the weapon reaches the quests' level. Its mark says a reward waits.
class QuestsButton : public Ui::BaseButton {
public:
    QuestsButton() = default;
    QuestsButton(const QuestsButton& other) = default;
    void NotificationActive(bool active);
    void SetNotificationIcon(Engine::GameObject* icon) { _notificationIcon = icon; }
    static const Engine::FieldList<QuestsButton>& Fields();

private:
    Engine::GameObject* _notificationIcon = nullptr;
};

/// Opens the shop; shown once the shop is available and the weapon reaches its level. Its mark
/// says a special item is free.
class ShopButton : public Ui::BaseButton {
public:
    ShopButton() = default;
    ShopButton(const ShopButton& other) = default;
    /// Shows or hides the mark, and with it the effect while effects are enabled.
    void NotificationActive(bool active);
    /// Enables or disables the effect and shows or hides it at once, whatever the mark.
    void VfxEnabled(bool active);
    void SetNotificationIcon(Engine::GameObject* icon) { _notificationIcon = icon; }
    void SetVfxObject(Engine::GameObject* vfx) { _vfxObject = vfx; }
    Engine::GameObject* VfxObject() const { return _vfxObject; }
    static const Engine::FieldList<ShopButton>& Fields();

private:
    Engine::GameObject* _vfxObject = nullptr;
    Engine::GameObject* _notificationIcon = nullptr;
    bool _vfxIsActive = true;
};

/// The HUD's no-ads button: a HUD button with no behaviour of its own.
class NoAdsButton : public Ui::BaseButton {
public:
    NoAdsButton() = default;
    NoAdsButton(const NoAdsButton& other) = default;
    static const Engine::FieldList<NoAdsButton>& Fields();
};

} // namespace Tarnvale::Gameplay::Hud
