/*
 * Shows one expedition row and manages its fixed stock of slots. Init gathers the active slots
 * under two roots and hides them, the Add methods reveal them one at a time, and the Clear methods
 * show them all and drop the lists so that Init can gather again. A slot's active state is the
 * only record of whether it is taken. State changes switch whole parts on and off, and two tweens
 * animate the outline and the locked hint.
 */
#include "game/expeditions/ui/ExpeditionsPanelView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OutlineImage.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

using Gameplay::Ui::ConsumablesAmountPanel;

// Built once, on the first call. The strings are the names the fields are listed under, and the
// last two differ from their member names, so renaming a member does not mean changing its string.
const Engine::FieldList<ExpeditionsPanelView>& ExpeditionsPanelView::Fields() {
    using V = ExpeditionsPanelView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("ExpeditionsPanelView")
                                                   .Field("_titleLabel", &V::_titleLabel)
                                                   .Field("_enterButton", &V::_enterButton)
                                                   .Field("_rewardedAdButton", &V::_rewardedAdButton)
                                                   .Field("_enterButtonDisabled", &V::_enterButtonDisabled)
                                                   .Field("_requiredConsumablePanelsRoot", &V::_requiredConsumablePanelsRoot)
                                                   .Field("_questItemPanelsRoot", &V::_questItemPanelsRoot)
                                                   .Field("_locked", &V::_locked)
                                                   .Field("_completed", &V::_completed)
                                                   .Field("_outline", &V::_outline)
                                                   .Field("_outlineWidth", &V::_outlineWidth)
                                                   .Field("_lockedLabel", &V::_lockedLabel)
                                                   .Field("EnterText", &V::_enterText)
                                                   .Field("LockedText", &V::_lockedText);
    return fields;
}

// The slot lists, collected flags, title binding and tweens are left at their defaults, so a copy
// gathers slots of its own. The part pointers still refer to the source's parts until OnCopied
// remaps them.
ExpeditionsPanelView::ExpeditionsPanelView(const ExpeditionsPanelView& other)
    : Engine::Component(other), _titleLabel(other._titleLabel), _enterButton(other._enterButton),
      _rewardedAdButton(other._rewardedAdButton), _enterButtonDisabled(other._enterButtonDisabled),
      _requiredConsumablePanelsRoot(other._requiredConsumablePanelsRoot), _questItemPanelsRoot(other._questItemPanelsRoot),
      _locked(other._locked), _completed(other._completed), _outline(other._outline), _lockedLabel(other._lockedLabel),
      _enterText(other._enterText), _lockedText(other._lockedText), _outlineWidth(other._outlineWidth) {}

// Swaps each pointer for its counterpart in the copied hierarchy. A new part pointer must be added
// here and in the copy constructor, or the copied row would lose it or drive the source's part.
void ExpeditionsPanelView::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _titleLabel = map.MapAs(_titleLabel);
    _enterButton = map.MapAs(_enterButton);
    _rewardedAdButton = map.MapAs(_rewardedAdButton);
    _enterButtonDisabled = map.MapAs(_enterButtonDisabled);
    _requiredConsumablePanelsRoot = map.MapAs(_requiredConsumablePanelsRoot);
    _questItemPanelsRoot = map.MapAs(_questItemPanelsRoot);
    _locked = map.MapAs(_locked);
    _completed = map.MapAs(_completed);
    _outline = map.MapAs(_outline);
    _lockedLabel = map.MapAs(_lockedLabel);
}

// Does not touch the collected flags, so set the parts before the first Init. Roots replaced after
// that are ignored until the matching Clear call.
void ExpeditionsPanelView::SetParts(const Parts& parts) {
    _titleLabel = parts.Title;
    _enterButton = parts.Enter;
    _rewardedAdButton = parts.RewardedAd;
    _enterButtonDisabled = parts.EnterDisabled;
    _requiredConsumablePanelsRoot = parts.RequiredRoot;
    _questItemPanelsRoot = parts.QuestRoot;
    _locked = parts.Locked;
    _completed = parts.Completed;
    _outline = parts.Outline;
    _lockedLabel = parts.LockedLabel;
}

// The tween callbacks capture this component, so both tweens are killed before it goes away.
void ExpeditionsPanelView::OnDestroy() {
    _highlight.Kill();
    _lockedMove.Kill();
    Engine::Component::OnDestroy();
}

// Children that are inactive or have no amount panel are skipped. With children A active, B
// inactive and C active, the result is A, C, both now hidden and ready to be taken.
std::vector<ConsumablesAmountPanel*> ExpeditionsPanelView::Collect(Engine::Transform* root) {
    std::vector<ConsumablesAmountPanel*> slots;
    if (!root)
        return slots;
    for (int i = 0; i < root->ChildCount(); ++i) {
        Engine::GameObject* child = root->GetChild(i)->GetGameObject();
        auto* slot = child->GetComponent<ConsumablesAmountPanel>();
        if (!slot || !child->ActiveSelf())
            continue;
        child->SetActive(false);
        slots.push_back(slot);
    }
    return slots;
}

// The flags guard against a second pass, which would find the slots already hidden and replace the
// list with an empty one. An empty list cannot serve as the test, since a root may have no slots.
void ExpeditionsPanelView::Init() {
    if (!_requiredCollected) {
        _requiredConsumablePanels = Collect(_requiredConsumablePanelsRoot);
        _requiredCollected = true;
    }
    if (!_questCollected) {
        _questItemPanels = Collect(_questItemPanelsRoot);
        _questCollected = true;
    }
}

// Searches from the back: for slots A, B, C the calls give C, B, A and then null, so the first row
// filled sits last in child order. Hiding a taken slot from elsewhere would make it free again.
ConsumablesAmountPanel* ExpeditionsPanelView::TakeLastHidden(std::vector<ConsumablesAmountPanel*>& slots) {
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        if (!(*it)->GetGameObject()->ActiveSelf()) {
            (*it)->GetGameObject()->SetActive(true);
            return *it;
        }
    }
    return nullptr;
}

// The slots must be active again before the list is dropped, because Collect skips inactive
// children and would lose them for the next run.
void ExpeditionsPanelView::ShowAll(std::vector<ConsumablesAmountPanel*>& slots) {
    for (ConsumablesAmountPanel* slot : slots)
        slot->GetGameObject()->SetActive(true);
    slots.clear();
}

ConsumablesAmountPanel* ExpeditionsPanelView::AddRequiredConsumablesPanel() { return TakeLastHidden(_requiredConsumablePanels); }
ConsumablesAmountPanel* ExpeditionsPanelView::AddQuestItemPanel() { return TakeLastHidden(_questItemPanels); }

void ExpeditionsPanelView::ClearRequredConsumablePanels() {
    ShowAll(_requiredConsumablePanels);
    // Lets the next Init gather this list again; the quest list has its own flag and is not
    // affected.
    _requiredCollected = false;
}

void ExpeditionsPanelView::ClearQuestItemPanels() {
    ShowAll(_questItemPanels);
    _questCollected = false;
}

// Counts taken and free slots alike. The call may run the first collection, which hides the slots
// of the row.
std::size_t ExpeditionsPanelView::RequiredSlotCount() {
    Init();
    return _requiredConsumablePanels.size();
}

std::size_t ExpeditionsPanelView::QuestSlotCount() {
    Init();
    return _questItemPanels.size();
}

// The binding is copied into a member, so the row does not depend on the caller's pointer
// afterwards; null becomes a default binding. The enter and locked texts are refreshed here too,
// even when there is no title label.
void ExpeditionsPanelView::SetTitle(Localization::DynamicLocalizationBinding* binding, const std::string& defaultText) {
    _titleBinding = binding ? *binding : Localization::DynamicLocalizationBinding{};
    if (_titleLabel)
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_titleBinding, _titleLabel, defaultText);
    _enterText.SetLocalizedText();
    _lockedText.SetLocalizedText();
}

void ExpeditionsPanelView::SetState(ExpeditionState state) {
    // Two helpers are needed because some parts are components, switched through their game
    // object, and others are game objects themselves. Both skip parts that are not set.
    auto show = [](auto* part, bool active) {
        if (part)
            part->GetGameObject()->SetActive(active);
    };
    auto showObject = [](Engine::GameObject* part, bool active) {
        if (part)
            part->SetActive(active);
    };
    bool locked = false, unlocked = false, completed = false;
    switch (state) {
    case ExpeditionState::Locked: locked = true; break;
    case ExpeditionState::Unlocked: unlocked = true; break;
    case ExpeditionState::Completed: completed = true; break;
    // Returns before any part is switched, so the row keeps its previous look.
    default: return;
    }
    show(_locked, locked);
    show(_enterButton, unlocked);
    show(_rewardedAdButton, completed);
    // Hidden in each of the three states. For a completed expedition only the replay button and
    // the completed mark are shown.
    showObject(_enterButtonDisabled, false);
    showObject(_completed, completed);
}

// The width is stored even when nothing can draw it, because the highlight tween reads its current
// value from this member. The cast also covers a missing outline.
void ExpeditionsPanelView::SetOutlineWidth(float width) {
    _outlineWidth = width;
    // A plain image (older content) shows the frame without a drawn width.
    if (auto* outline = dynamic_cast<Engine::OutlineImage*>(_outline))
        outline->SetOutlineWidth(width);
}

void ExpeditionsPanelView::Higlight() {
    if (!_outline)
        return;
    _highlight.Kill();
    _outline->GetGameObject()->SetActive(true);
    const float from = _outlineWidth;
    // The stored width can come from the default or from SetOutlineWidth without an outline
    // present, so it is pushed to the image before the pulse begins.
    SetOutlineWidth(from);
    // From a width of 4 the pulse runs 4, 8, 4, 8, 4 in steps of 0.5 s. The loop count must stay
    // even for the yoyo to end at the starting width; with an odd one it would end wide and snap
    // back on completion.
    _highlight = Engine::Tweens::To([this] { return _outlineWidth; }, [this](float w) { SetOutlineWidth(w); },
                                    from + kOutlineGrow, kOutlineHalfPeriod)
                     .SetLoops(kOutlineLoops, Engine::LoopType::Yoyo)
                     .SetLink(GetGameObject())
                     .OnComplete([this, from] {
                         SetOutlineWidth(from);
                         if (_outline)
                             _outline->GetGameObject()->SetActive(false);
                     });
}

// Callers should wait for the callback before calling again, because the label's current position
// is taken as its resting place.
void ExpeditionsPanelView::LockedHiglight(std::function<void()> onComplete) {
    if (!_lockedLabel) {
        // Called even though nothing was animated, so a caller that waits for the end of the hint
        // is not left blocked.
        if (onComplete)
            onComplete();
        return;
    }
    Engine::Transform* label = _lockedLabel->GetGameObject()->GetTransform();
    _lockedLabel->GetGameObject()->SetActive(true);
    const glm::vec3 start = label->LocalPosition();
    // Only the height moves: a label resting at y 20 rises to 120 in one second, and the OutBack
    // ease carries it slightly past that before it settles.
    _lockedMove = Engine::Tweens::To([label] { return label->LocalPosition().y; },
                                     [label](float y) {
                                         glm::vec3 p = label->LocalPosition();
                                         p.y = y;
                                         label->SetLocalPosition(p);
                                     },
                                     start.y + kLockedRise, kLockedDuration)
                      .SetEase(Engine::Ease::OutBack)
                      .SetLink(GetGameObject())
                      .OnComplete([this, label, start, done = std::move(onComplete)] {
                          // The label is back in place and hidden before the callback runs, so a
                          // hint started later reads the correct resting position.
                          label->SetLocalPosition(start);
                          _lockedLabel->GetGameObject()->SetActive(false);
                          if (done)
                              done();
                      });
}

Engine::Observable<Engine::Unit> ExpeditionsPanelView::OnEnterButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_enterButton);
}

// The locked part is both the overlay that SetState shows and the button that is pressed, so these
// clicks belong to the locked state.
Engine::Observable<Engine::Unit> ExpeditionsPanelView::OnLockEnterClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_locked);
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
