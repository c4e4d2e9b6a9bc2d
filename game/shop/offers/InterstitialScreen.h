#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Gameplay::Ui {
class ScreenFactory;
class TimeProgressPanel;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Shop::Offers {

/// The "interstitial" pre-roll: the reward an interstitial advert is about to give and the
/// seconds left before it starts.
class InterstitialScreen : public Gameplay::Ui::ScreenBase {
public:
    struct LocalizedSettings {
        Localization::DynamicLocalizedField _adStartedField;
        Localization::DynamicLocalizedField _getField;
        void Localized() {
            _adStartedField.SetLocalizedText();
            _getField.SetLocalizedText();
        }
        static const Engine::FieldList<LocalizedSettings>& Fields();
    };

    InterstitialScreen() = default;
    /// The authored fields only.
    InterstitialScreen(const InterstitialScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::Interstitial; }
    /// Localizes the two captions.
    void Init() { _localizedSettings.Localized(); }
    /// The reward's icon and its amount written into the label's authored format, which is kept
    /// across showings of the pooled view.
    void SetReward(const std::string& sprite, int amount);

    Engine::Image* ConsumablesIcon() const { return _consumablesIcon; }
    Engine::Text* ConsumablesAmountLabel() const { return _consumablesAmountLabel; }
    Gameplay::Ui::TimeProgressPanel* TimeProgressPanel() const { return _timeProgressPanel; }

    static const Engine::FieldList<InterstitialScreen>& Fields();

private:
    Engine::Image* _consumablesIcon = nullptr;
    Engine::Text* _consumablesAmountLabel = nullptr;
    Gameplay::Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    LocalizedSettings _localizedSettings;
    Gameplay::Ui::LabelFormat _amountFormat;
};

/// One pre-roll of the interstitial advert: shows the reward, counts the seconds down in game
/// time (the bar stands still while game time is paused) and closes itself at 0. The run's
/// cancellation, a stop or the presenter's end ends the countdown. The factory and the catalogue
/// outlive the presenter. Main thread.
class InterstitialScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<InterstitialScreen> {
public:
    InterstitialScreenPresenter(Gameplay::Ui::ScreenFactory& factory, std::pair<int, Consumables::RewardAmountConfig> param,
                                std::shared_ptr<const Consumables::ConsumablesData> consumablesData);
    ~InterstitialScreenPresenter() override;

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Engine::Task<> CountdownAsync(Engine::CancellationToken token);
    void EndCountdown();

    std::pair<int, Consumables::RewardAmountConfig> _param;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::unique_ptr<Engine::CancellationTokenSource> _countdown;
};

} // namespace Tarnvale::Shop::Offers
