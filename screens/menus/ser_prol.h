#pragma once
// SerProl: the agreement gate of the first scene. Its accept button (Btn) loads the app scene,
// stores "Prol" = 1 and deactivates the gate so it cannot be pressed twice while the scene
// changes. The back key (Escape, the device's back button) on the gate quits, as on the first
// screen of any app.

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class SerProl : public engine::Component {
public:
    static constexpr const char* class_name = "SerProl";
    static void describe(engine::ClassBuilder<SerProl>& c) { c.method("Btn", &SerProl::Btn); }

    void Btn();

protected:
    void on_frame() override;
};

}  // namespace chromble
