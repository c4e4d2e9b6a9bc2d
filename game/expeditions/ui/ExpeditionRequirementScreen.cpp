/*
 * Shows what an expedition group still needs, as a stack of pooled lines that each carry an icon,
 * a text and a mark. The presenter's OnRun blocks player input and calls the screen's Run, which
 * asks the expeditions service for the group's requirement ids and has SetInfo place one line per
 * id. Whether a line counts as met is read from the level's saved objects at that moment, so an
 * open screen does not follow later changes. OnStop returns the lines to the pool and undoes what
 * OnRun took; each run relies on that, because Run appends to the line list without emptying it.
 */
#include "game/expeditions/ui/ExpeditionRequirementScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/rx/Observable.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

bool IsExpeditionRequirementMet(Persistence::PersistenceService& level, const Persistence::PersistenceId& id) {
    std::shared_ptr<Persistence::PersistentObject> object;
    if (!level.TryGet(id, object) || !object)
        return false;
    // The first component found settles the answer: an object whose building state is not Unlocked
    // is unmet even if it also holds an unlocked survivor.
    if (auto state = object->FirstOrDefault<Persistence::UnlockBuildingStatePersistentComponent>())
        return state->Value() == Persistence::UnlockBuildingStates::Unlocked;
    if (auto survivor = object->FirstOrDefault<Persistence::SurvivorPersistentComponent>())
        return survivor->IsUnlocked;
    // A saved object with neither component counts as not met.
    return false;
}

const Engine::FieldList<UiRequirementsUnlockExpeditions>& UiRequirementsUnlockExpeditions::Fields() {
    using L = UiRequirementsUnlockExpeditions;
    // Built on the first call and shared by all later ones, so the returned reference stays valid.
    static const Engine::FieldList<L> fields = Engine::FieldList<L>("UiRequirementsUnlockExpeditions")
                                                   .Field("_icon", &L::_iconImage)
                                                   .Field("_textLabel", &L::_textLabel)
                                                   .Field("_checkMarkEnabled", &L::_checkMarkEnabled)
                                                   .Field("_checkMarkDisabled", &L::_checkMarkDisabled);
    return fields;
}

// The copy constructor duplicates the raw pointers, so until this has run they still hold the
// source's values. Each one is replaced through the map, and a new pointer field needs its own
// line here as well as in Fields.
void UiRequirementsUnlockExpeditions::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::UiWorldItemInfo::OnCopied(map);
    _iconImage = map.MapAs(_iconImage);
    _textLabel = map.MapAs(_textLabel);
    _checkMarkEnabled = map.MapAs(_checkMarkEnabled);
    _checkMarkDisabled = map.MapAs(_checkMarkDisabled);
    // Has to follow the mapping, so that the base class is given this copy's image and not the
    // source's.
    SetIconImage(_iconImage);
}

// The two marks always get opposite states, and either may be absent from the template.
void UiRequirementsUnlockExpeditions::CheckMarkActive(bool active) {
    if (_checkMarkEnabled)
        _checkMarkEnabled->SetActive(active);
    if (_checkMarkDisabled)
        _checkMarkDisabled->SetActive(!active);
}

void UiRequirementsUnlockExpeditions::SetText(const std::string& text) {
    if (_textLabel)
        _textLabel->SetText(text);
}

void UiRequirementsUnlockExpeditions::SetText(const Localization::DynamicLocalizationBinding* binding,
                                              const std::string& fallback) {
    // The binding is kept in the line itself. A null one resets the member, so a pooled line does
    // not hold on to the binding of its previous use.
    _binding = binding ? *binding : Localization::DynamicLocalizationBinding{};
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_binding, _textLabel, fallback);
}

void UiRequirementsUnlockExpeditions::SetRequirementIcon(const std::string& sprite) {
    // An empty name leaves the image's present sprite in place; SetInfo passes one when the
    // service has no icon for the requirement.
    if (_iconImage && !sprite.empty())
        _iconImage->SetSpriteName(sprite);
}

const Engine::FieldList<ExpeditionRequirementScreen>& ExpeditionRequirementScreen::Fields() {
    using S = ExpeditionRequirementScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionRequirementScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_button", &S::_button)
                                                   .Field("_itemsRoot", &S::_itemsRoot)
                                                   .Field("_pool", &S::_pool)
                                                   .Field("Title", &S::_title)
                                                   .Field("RequirementsTitle", &S::_requirementsTitle)
                                                   .Field("ExplanationTitle", &S::_explanationTitle)
                                                   .Field("ButtonLabel", &S::_buttonLabel);
    return fields;
}

// Copies only the authored references and texts. The list of shown lines is left out, so a copy
// starts empty and never returns lines to the pool that its source took from it.
ExpeditionRequirementScreen::ExpeditionRequirementScreen(const ExpeditionRequirementScreen& other)
    : Gameplay::Ui::ScreenBase(other), _root(other._root), _backgroundButton(other._backgroundButton),
      _button(other._button), _itemsRoot(other._itemsRoot), _pool(other._pool), _title(other._title),
      _requirementsTitle(other._requirementsTitle), _explanationTitle(other._explanationTitle),
      _buttonLabel(other._buttonLabel) {}

void ExpeditionRequirementScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::ScreenBase::OnCopied(map);
    _root = map.MapAs(_root);
    _backgroundButton = map.MapAs(_backgroundButton);
    _button = map.MapAs(_button);
    _itemsRoot = map.MapAs(_itemsRoot);
    _pool = map.MapAs(_pool);
}

Engine::Observable<Engine::Unit> ExpeditionRequirementScreen::OnCloseButtonClickAsObservable() {
    // A click on the background counts as a close as well. The main button is not merged here; the
    // presenter turns its clicks into a close.
    return Gameplay::Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

Engine::Observable<Engine::Unit> ExpeditionRequirementScreen::OnButtonClickAsObserver() const {
    return Gameplay::Ui::ClickStreams::Of(_button);
}

// Appends one line per requirement to whatever is already listed, so Clear has to come between two
// runs.
void ExpeditionRequirementScreen::Run(ExpeditionsService& expeditionsService, Persistence::PersistenceService& level,
                                      const std::string& infoName) {
    _title.SetLocalizedText();
    _requirementsTitle.SetLocalizedText();
    _explanationTitle.SetLocalizedText();
    _buttonLabel.SetLocalizedText();
    for (const auto& id : expeditionsService.RequirementIds(infoName)) {
        // A null id is skipped before a line is taken. It leaves no gap, since positions count the
        // lines placed and not the ids read.
        if (!id)
            continue;
        SetInfo(expeditionsService.GetRequirementSprite(*id, infoName), expeditionsService.GetRequirementText(*id, infoName),
                IsExpeditionRequirementMet(level, *id));
    }
    // The list is rebuilt before the root around it, so the outer passes work with the list's new
    // size.
    if (_itemsRoot)
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(_itemsRoot))
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    if (_root) {
        // Twice: nested content-size fitters settle only on the second pass.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_root);
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_root);
    }
}

void ExpeditionRequirementScreen::SetInfo(const std::string* icon,
                                          std::pair<const Localization::DynamicLocalizationBinding*, const std::string*> text,
                                          bool isUnlocked) {
    // Without a pool no line can be made, and the screen shows its titles alone.
    if (!_pool)
        return;
    Engine::GameObject* object = _pool->Pop(true);
    auto* line = object ? object->GetComponent<UiRequirementsUnlockExpeditions>() : nullptr;
    // An object without the line component goes straight back to the pool, as Clear only returns
    // objects that reached the list.
    if (!line) {
        if (object)
            _pool->Push(object);
        return;
    }
    static const std::string kNone;
    line->SetRequirementIcon(icon ? *icon : kNone);
    // Either half of the pair may be null: the first is the binding, the second the fallback text,
    // which then becomes an empty string.
    line->SetText(text.first, text.second ? *text.second : kNone);
    line->CheckMarkActive(isUnlocked);
    if (_itemsRoot)
        object->GetTransform()->SetParent(_itemsRoot, false);
    // Lines stack from the list's top in the order of the group's requirements.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(object->GetTransform())) {
        // Anchors and pivot all sit at the top centre, so the offset below runs from the parent's
        // top edge to the line's own top edge.
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        // The number of lines already placed gives the row. With a line height of 60 and the
        // spacing of 12, the first line sits at 0, the second at -72 and the third at -144. Each
        // offset uses the line's own height, so even spacing needs lines of equal height.
        rect->SetAnchoredPosition({0.0f, -static_cast<float>(_items.size()) * (rect->SizeDelta().y + kLineSpacing)});
    }
    // Added last, because the offset above needs the count without this line.
    _items.push_back(line);
}

// Hands each line back to the pool and empties the list, so the next run's first line is placed at
// the top again.
void ExpeditionRequirementScreen::Clear() {
    if (_pool)
        for (UiRequirementsUnlockExpeditions* line : _items)
            _pool->Push(line->GetGameObject());
    _items.clear();
}

ExpeditionRequirementScreenPresenter::ExpeditionRequirementScreenPresenter(
    Gameplay::Ui::ScreenFactory& factory, std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> playerInput,
    std::shared_ptr<ExpeditionsService> expeditionsService, std::shared_ptr<Persistence::PersistenceService> level)
    : ScreenPresenterBase(factory), _playerInput(std::move(playerInput)), _expeditionsService(std::move(expeditionsService)),
      _level(std::move(level)) {}

void ExpeditionRequirementScreenPresenter::SetInfo(std::string infoName, const Persistence::PersistenceId* otherExpeditionId) {
    _infoName = std::move(infoName);
    _hasOtherId = otherExpeditionId != nullptr;
    _otherExpeditionId = otherExpeditionId ? *otherExpeditionId : Persistence::PersistenceId{};
}

// The service and the level are dereferenced without a check, so both must be set; only the input
// blocker may be null. SetInfo has to come first, as the group name is read here.
void ExpeditionRequirementScreenPresenter::OnRun(Engine::CancellationToken) {
    if (_playerInput)
        _blockInput = _playerInput->BlockInput();
    ExpeditionRequirementScreen* screen = Screen();
    screen->Run(*_expeditionsService, *_level, _infoName);
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The main button only closes the screen. The lambda holds a plain screen pointer, so the
    // subscription belongs to the bag that OnStop disposes.
    _disposable->Add(screen->OnButtonClickAsObserver().Subscribe([screen](const Engine::Unit&) { screen->CloseInteract(); }));
}

void ExpeditionRequirementScreenPresenter::OnStop() {
    if (ExpeditionRequirementScreen* screen = Screen())
        screen->Clear();
    // Moving the handle into a local leaves the member null, so a second stop finds nothing to
    // dispose. The subscription bag below works the same way.
    if (auto block = std::move(_blockInput))
        block->Dispose();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    // Only the other expedition's id is forgotten; the group name stays until the next SetInfo.
    _hasOtherId = false;
    _otherExpeditionId = Persistence::PersistenceId{};
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
