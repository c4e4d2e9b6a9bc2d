/*
 * Turns an object's dialog record into an open dialog screen. Init resolves the services, binds
 * the saved flags, loads the config record, lays the localized text over it and checks the result.
 * RunDialog then hands copies of that record and the icons to a new presenter, which the HUD
 * opens. Init must therefore run before RunDialog, which otherwise finds no record and completes
 * at once.
 */
#include "game/progression/dialogs/DialogView.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/progression/dialogs/DialogScreenPresenter.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::DialogRequests {

// Resolved services, flags, the record and the presenter are left at their defaults, so a copy
// needs its own Init.
DialogView::DialogView(const DialogView& other)
    : Engine::Component(other), _configId(other._configId), _icons(other._icons), _text(other._text) {}

const Engine::FieldList<DialogView>& DialogView::Fields() {
    using V = DialogView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("DialogView")
                                                   .Field("_configId", &V::_configId)
                                                   .Field("Icons", &V::_icons)
                                                   .Field("Text", &V::_text);
    return fields;
}

void DialogView::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    // The copy constructor took over the original's pointer; the map exchanges it for the matching
    // provider among the copied objects.
    _configId = map.MapAs(_configId);
}

bool DialogView::IsFirstInteraction() const {
    return _dialogPersistentComponent && _dialogPersistentComponent->FirstInteraction;
}

bool DialogView::IsCompleted() const { return _dialogPersistentComponent && _dialogPersistentComponent->IsCompleted; }

std::string DialogView::DialogName() const {
    // Without a usable id, messages name the object instead; that name is empty until Init has set
    // it.
    if (_configId && !_configId->Id().empty())
        return _configId->Id();
    return _objectName;
}

void DialogView::Init(World::WorldObjectFlow& flow) {
    _objectName = flow.ObjectName();
    // These three may be missing: without the HUD or the factory RunDialog completes at once, and
    // without the blocker the input is simply not blocked.
    _gameplayScreenPresenter = flow.TryResolve<Gameplay::Hud::GameplayScreenPresenter>();
    _factory = flow.TryResolve<Gameplay::Ui::ScreenFactory>();
    _playerInput = flow.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    // Cleared first, so a second Init on a flow without an id does not keep the flags of the
    // earlier one.
    _dialogPersistentComponent = nullptr;
    if (const World::WorldObjectId* id = flow.TryGetId())
        _dialogPersistentComponent =
            Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DialogPersistentComponent>(
                *flow.Resolve<Persistence::LevelPersistenceService>(), *id);

    const std::string localized = _text.LocalizeText(std::string());
    _config.reset();
    _exist = false;
    if (_configId && !_configId->Id().empty()) {
        _exist = true;
        _config = Core::ConfigsServiceExtension::Get<DialogContainer>(*flow.Resolve<Core::IConfigsService>(),
                                                                      _configId->Id());
    }
    if (!localized.empty()) {
        bool copied = false;
        if (_config) {
            try {
                DialogContainer parsed;
                // Parsed into a separate container, so malformed JSON throws before the record is
                // touched and the config's own text stays in use.
                FromConfigJson(nlohmann::json::parse(localized), parsed);
                // The rewards stay the config's in every language.
                _config->Title = std::move(parsed.Title);
                _config->Primary = std::move(parsed.Primary);
                _config->FinalWords = std::move(parsed.FinalWords);
                copied = true;
            } catch (const std::exception&) {
            }
        }
        // Reached when the JSON could not be read, and also when there is localized text but no
        // record to put it on.
        if (!copied)
            Engine::Log::Error(kLocalizedTextError);
    }
    // Checked after the localized lines are in place, because they may differ from the config's in
    // number and speakers. With 2 icons, speakers 0 and 1 pass and speaker 2 throws. The avatars
    // belong to the screen, so the presenter checks those when it runs.
    if (_config) {
        if (_config->Primary.empty())
            throw Engine::InvalidOperationException("Dialog '" + DialogName() + "' has no lines.");
        for (std::size_t i = 0; i < _config->Primary.size(); ++i) {
            const int user = _config->Primary[i].UserId;
            if (user < 0 || static_cast<std::size_t>(user) >= _icons.size())
                throw Engine::InvalidOperationException("Dialog '" + DialogName() + "' line " + std::to_string(i) +
                                                        " names speaker " + std::to_string(user) + ", but '" +
                                                        _objectName + "' has " + std::to_string(_icons.size()) +
                                                        " icons.");
        }
    }
}

void DialogView::RunDialog(std::function<void()> onComplete) {
    // The callback is called before this returns, so a caller must be ready for its completion to
    // run inside RunDialog.
    if (!_config || !_gameplayScreenPresenter || !_factory) {
        Engine::Log::Warning("Dialog of '{}' has {}: it completes at once.", _objectName,
                             _config ? "no HUD to open it" : "no record");
        if (onComplete)
            onComplete();
        return;
    }
    // The presenter keeps the factory and the blocker it refers to for as long as the HUD holds it.
    auto* made = new DialogScreenPresenter(*_factory, _playerInput.get(), *_config, _icons, std::move(onComplete),
                                           DialogName());
    // The presenter itself holds only a reference and a bare pointer. The deleter's captures live
    // in the shared pointer's control block, so they are released only after the presenter has
    // been deleted.
    std::shared_ptr<DialogScreenPresenter> presenter(made, [factory = _factory, input = _playerInput](auto* p) { delete p; });
    // The previous presenter of this view goes only after the new run has closed its screen.
    std::shared_ptr<DialogScreenPresenter> previous = std::exchange(_presenter, presenter);
    _gameplayScreenPresenter->OpenKind(Gameplay::Hud::HudScreenKind::Dialog, std::move(presenter),
                                       Gameplay::Ui::ScreenOpenType::Auto);
}

} // namespace Tarnvale::DialogRequests
