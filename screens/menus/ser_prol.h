#pragma once
// SerProl: the agreement gate of the first scene. Its accept button (Btn) loads the app scene,
// stores "Prol" = 1 and deactivates the gate so it cannot be pressed twice while the scene
// changes. Its read button (ShowPrivacyBtnClicked) shows the privacy panel's own text over the
// gate, so a grown-up can read the terms before accepting; the panel's OK closes it. The back
// key (Escape, the device's back button) closes that text when it is open, else quits, as on
// the first screen of any app.
//
// Scene fields: privacyPanel (the privacy panel's template).

#include "engine/core/asset.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace chromble {

class SerProl : public engine::Component {
public:
    static constexpr const char* class_name = "SerProl";
    static void describe(engine::ClassBuilder<SerProl>& c) {
        c.field("privacyPanel", &SerProl::privacyPanel)
            .method("Btn", &SerProl::Btn)
            .method("ShowPrivacyBtnClicked", &SerProl::ShowPrivacyBtnClicked);
    }

    engine::AssetPtr<engine::Template> privacyPanel;

    void Btn();
    void ShowPrivacyBtnClicked();
    // The privacy text shown over the gate, or null.
    engine::Object* ShownPrivacy() const { return shown_.get(); }

protected:
    void on_frame() override;

private:
    engine::Ref<engine::Object> shown_;
};

}  // namespace chromble
