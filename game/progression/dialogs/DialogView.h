#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/progression/dialogs/DialogContainer.h"
#include "game/world/IDialogView.h"

namespace Engine {
class CopyMap;
}

namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class ScreenFactory;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::DialogRequests {

class DialogScreenPresenter;

/// The dialog block of an object that talks: it reads the dialog's record (its config record,
/// with title, lines and final words replaced by the localized JSON when the current locale has
/// one), binds the dialog's saved flags and opens the "dialog" screen through the HUD, so that
/// one dialog is open at a time. Main thread.
class DialogView final : public Engine::Component, public World::IDialogView {
public:
    static constexpr const char* kLocalizedTextError =
        "Dialog container not found in localized text, get eng only text from config";

    DialogView() = default;
    /// The authored fields only.
    DialogView(const DialogView& other);

    /// Binds the flags of the flow's id (when it has one) and reads the record. Throws
    /// ArgumentException "Can not resolve ID = <id>" for a config id without a record, and
    /// InvalidOperationException naming the record and line for a record without lines or with
    /// a line whose speaker has no icon.
    void Init(World::WorldObjectFlow& flow) override;
    /// Opens the dialog; `onComplete` runs once the player has closed it (not when another dialog
    /// replaces it). Without a record it warns and completes at once.
    void RunDialog(std::function<void()> onComplete) override;
    Persistence::DialogPersistentComponent* DialogPersistence() const override { return _dialogPersistentComponent.get(); }
    /// The saved flags as the dialog points read them; false without saved flags.
    bool IsFirstInteraction() const;
    bool IsCompleted() const;

    /// The dialog's record; none when no config id is given.
    const std::optional<DialogContainer>& Config() const { return _config; }
    /// True when a non-empty config id is given.
    bool Exist() const { return _exist; }
    const std::vector<std::string>& Icons() const { return _icons; }
    Localization::DynamicLocalizationBinding& Text() { return _text; }

    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetIcons(std::vector<std::string> icons) { _icons = std::move(icons); }
    void SetText(Localization::DynamicLocalizationBinding text) { _text = std::move(text); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<DialogView>& Fields();

private:
    std::string DialogName() const;

    World::ConfigIdProvider* _configId = nullptr;
    std::vector<std::string> _icons;
    Localization::DynamicLocalizationBinding _text;

    std::shared_ptr<Persistence::DialogPersistentComponent> _dialogPersistentComponent;
    std::optional<DialogContainer> _config;
    bool _exist = false;
    std::string _objectName;
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Gameplay::Ui::ScreenFactory> _factory;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> _playerInput;
    /// The last dialog opened here: the HUD drops its presenter when another dialog opens, and
    /// the replaced one must live on to close its screen.
    std::shared_ptr<DialogScreenPresenter> _presenter;
};

} // namespace Tarnvale::DialogRequests
