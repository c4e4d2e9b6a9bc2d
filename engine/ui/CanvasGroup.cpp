/*
 * Combines the canvas groups on an object and its ancestors into one alpha or one yes/no answer.
 * The three static queries share ForEachGroup and differ only in the visitor they pass. Nothing is
 * cached, so a changed group shows in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

// Walks the enabled groups that reach `object`, stopping after one that ignores its parents;
// `visit` returns false to stop early.
template <typename Visit>
void ForEachGroup(const GameObject* object, Visit&& visit) {
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(o->ComponentAt(i));
            if (group == nullptr || !group->IsActiveAndEnabled() || group->IsDestroyed())
                continue;
            // The visitor runs first, so a group that ignores its parents still counts itself.
            // Alphas 0.5 and then 0.8 with the ignore flag give 0.4, whatever lies above.
            if (!visit(*group) || group->IgnoreParentGroups())
                return;
        }
    }
}

} // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Overwriting is enough, because the first refusal ends the walk with false.
        allowed = g.Interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.BlocksRaycasts();
        return allowed;
    });
    return allowed;
}

} // namespace Engine
