/*
 * Turns a status animator's states into visible parts: idle hides both children, work shows only
 * "Work", done shows only "Done". The three behaviours differ just in the flags they pass to one
 * helper.
 */
#include "game/presentation/status/StatusStateBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Ui {

namespace {

// Sets both children on each call, so a look never depends on the state left before it. A child
// that is not found is skipped.
void ShowStatusParts(Engine::Animator& animator, bool work, bool done) {
    Engine::Transform* panel = animator.GetTransform();
    if (Engine::Transform* part = panel->Find("Work"))
        part->GetGameObject()->SetActive(work);
    if (Engine::Transform* part = panel->Find("Done"))
        part->GetGameObject()->SetActive(done);
}

} // namespace

void StatusIdleLook::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    ShowStatusParts(animator, false, false);
}

void StatusWorkLook::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    ShowStatusParts(animator, true, false);
}

void StatusDoneLook::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    ShowStatusParts(animator, false, true);
}

} // namespace Tarnvale::Gameplay::Ui
