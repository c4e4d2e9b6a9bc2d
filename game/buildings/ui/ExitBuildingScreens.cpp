/*
 * Implements two world popups, one telling that fuel has run out and one offering to leave the
 * level. Each lists its authored fields for reflection, remaps its pointers after a copy and
 * localizes its own texts. They differ in when that happens: the first does it in Init, which its
 * presenter calls on a run, the second on each Show.
 */
#include "game/buildings/ui/ExitBuildingScreens.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<ExpeditionsBuildingScreen>& ExpeditionsBuildingScreen::Fields() {
    using S = ExpeditionsBuildingScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionsBuildingScreen")
                                                   .Base(Gameplay::Ui::PopupScreenBase::Fields())
                                                   .Field("_outOfFuelField", &S::_outOfFuelField);
    return fields;
}

void ExpeditionsBuildingScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::PopupScreenBase::OnCopied(map);
    // Only the text pointer inside the localized field needs remapping; the rest of the field
    // keeps its copied value.
    _outOfFuelField.Text = map.MapAs(_outOfFuelField.Text);
}

void ExpeditionsBuildingScreen::Init() { _outOfFuelField.SetLocalizedText(); }

const Engine::FieldList<LevelLeaveBuildingScreen>& LevelLeaveBuildingScreen::Fields() {
    using S = LevelLeaveBuildingScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("LevelLeaveBuildingScreen")
                                                   .Base(Gameplay::Ui::PopupScreenBase::Fields())
                                                   .Field("_titleField", &S::_titleField)
                                                   .Field("_buttonField", &S::_buttonField)
                                                   .Field("_levelLeaveButton", &S::_levelLeaveButton);
    return fields;
}

// The base is remapped first, then the two texts and the button, so that the copy does not go on
// using the original's objects.
void LevelLeaveBuildingScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::PopupScreenBase::OnCopied(map);
    _titleField.Text = map.MapAs(_titleField.Text);
    _buttonField.Text = map.MapAs(_buttonField.Text);
    _levelLeaveButton = map.MapAs(_levelLeaveButton);
}

void LevelLeaveBuildingScreen::Show(Gameplay::Ui::ScreenOpenType openType) {
    // The texts are set before the base shows the popup, so it does not open with the previous
    // ones.
    _titleField.SetLocalizedText();
    _buttonField.SetLocalizedText();
    Gameplay::Ui::PopupScreenBase::Show(openType);
}

Engine::Observable<Engine::Unit> LevelLeaveBuildingScreen::OnLevelLeaveButtonClickAsObservable() const {
    // Built anew from the current button on each call, so subscribe after OnCopied has remapped
    // it.
    return Gameplay::Ui::ClickStreams::Of(_levelLeaveButton);
}

} // namespace Tarnvale::Gameplay::Buildings
