/*
 * Logs popup requests and answers each with a presenter that does nothing. Callers get a real
 * object, so they can go on to set an image or stop the popup as usual. Nothing passed in is kept,
 * neither the transform nor the open type.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/interaction/visuals/IResourcePopups.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the HUD's resource popups: records each show and shows nothing, so the popup's
/// presenter holds no screen.
class ResourcePopups : public StandinService, public Gameplay::Interaction::IResourcePopups {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<Gameplay::Interaction::IResourcePopups>;
    explicit ResourcePopups(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "ResourcePopups") {}

    std::shared_ptr<Gameplay::Interaction::IResourcePopupScreenPresenter> ShowResourcePopup(
        Engine::Transform&, Gameplay::Ui::ScreenOpenType, float) override {
        Record("ShowResourcePopup");
        // Each call makes a new presenter and never returns null, so callers need no null check;
        // HasScreen is what tells them that no popup is up.
        return std::make_shared<Presenter>();
    }

private:
    class Presenter : public Gameplay::Interaction::IResourcePopupScreenPresenter {
    public:
        bool HasScreen() const override { return false; }
        // Does nothing with or without an earlier Stop, so the call order is free.
        void SetImage(const std::string&) override {}
        void Stop() override {}
    };
};

} // namespace Tarnvale::Standins
