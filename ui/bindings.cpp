/*
 * Runs a list of method bindings and reads or remaps such a list as a component field.
 */
#include "ui/bindings.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ui {

int Bindings::call_all() const {
    // A call may change the list (a handler rebinding its own button): call a copy.
    const std::vector<engine::MethodBinding> calls(begin(), end());
    int done = 0;
    for (const engine::MethodBinding& b : calls)
        if (b.call()) ++done;
    return done;
}

}  // namespace ui

namespace engine {

// A map becomes a list of one and null an empty list; other kinds go to the vector codec. Each
// path reads into a local first, so a failed read leaves out with its old bindings.
bool FieldCodec<ui::Bindings>::read(FieldReader& r, ui::Bindings& out) {
    if (r.kind() == FieldReader::Kind::map || r.kind() == FieldReader::Kind::null) {
        ui::Bindings one;
        if (r.kind() == FieldReader::Kind::map) {
            one.emplace_back();
            if (!FieldCodec<MethodBinding>::read(r, one.back())) return false;
        }
        out = std::move(one);
        return true;
    }
    std::vector<MethodBinding> list;
    if (!FieldCodec<std::vector<MethodBinding>>::read(r, list)) return false;
    out.assign(list.begin(), list.end());
    return true;
}

void FieldCodec<ui::Bindings>::remap(ui::Bindings& b, const RemapTable& table) {
    for (MethodBinding& m : b) FieldCodec<MethodBinding>::remap(m, table);
}

}  // namespace engine
