#pragma once
// The publisher's more-games button: registers as "SetMoreGame" on every enable, hides on the
// host's "-1", and a tap asks the host for "MoreGame" past the grown-up gate. loadgame loads
// the app scene (scene 1) for a button bound to it; it stores nothing.
//
// On a button: { "type": "Button" }, { "type": "MoreGameManager" }

#include "host/host_button.h"

namespace chromble {

class MoreGameManager : public HostButton {
public:
    static constexpr const char* class_name = "MoreGameManager";
    static void describe(engine::ClassBuilder<MoreGameManager>& c);

    void setMoreGame(const std::string& value) { HideOn(value); }
    void MoreGameBtnClicked();
    void loadgame();

protected:
    void on_enable() override;
};

}  // namespace chromble
