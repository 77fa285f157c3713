#pragma once
// LoadSceneOnStart: asks for another scene on its first frame. Scene 0 carries one so the app
// goes straight on to the app scene while the agreement gate is not there yet.
//
// Scene field: scene (the scene number, default 1).

#include <cstdint>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class LoadSceneOnStart : public engine::Component {
public:
    static constexpr const char* class_name = "LoadSceneOnStart";
    static void describe(engine::ClassBuilder<LoadSceneOnStart>& c) { c.field("scene", &LoadSceneOnStart::scene); }

    std::int32_t scene = 1;

protected:
    // The load is carried out at the end of that frame (a negative number is logged and ignored).
    void on_first_frame() override;
};

}  // namespace chromble
