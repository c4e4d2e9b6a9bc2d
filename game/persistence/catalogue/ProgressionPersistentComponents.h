#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

// The saved components of dialogs and the guided progression.
namespace Tarnvale::Persistence {

/// An NPC dialog's state, on the dialog's world-object id.
class DialogPersistentComponent : public PersistentComponent {
public:
    bool FirstInteraction = false;
    bool IsCompleted = false;
    bool IsDeactive = false;

    static const Engine::FieldList<DialogPersistentComponent>& Fields();
};

/// The guided-progression runner's step and its progress. Every change raises a save request.
class TutorialPersistentComponent : public PersistentComponent {
public:
    int Step() const { return _step; }
    void SetStep(int value) { SetField(_step, value); }
    int Progress() const { return _progress; }
    void SetProgress(int value) { SetField(_progress, value); }

    static const Engine::FieldList<TutorialPersistentComponent>& Fields();

private:
    int _step = 0;
    int _progress = 0;
};

/// The mission the guided-progression analytics reports.
class TutorialAnalyticsPersistentComponent : public PersistentComponent {
public:
    std::string MissionId;

    static const Engine::FieldList<TutorialAnalyticsPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
