#pragma once
// PrivacyPolicyPanel: the privacy text authored on the panel, closed with its OK button (the
// navigation pops it; a copy the agreement gate shows closes itself).

#include "app/base_panel.h"

namespace chromble {

class PrivacyPolicyPanel : public BasePanel {
public:
    static constexpr const char* class_name = "PrivacyPolicyPanel";
    static void describe(engine::ClassBuilder<PrivacyPolicyPanel>& c);

    void OnOkButtonClicked();
};

}  // namespace chromble
