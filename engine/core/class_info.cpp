/*
 * Looks up a component class's described fields and methods by name, and parses the number lists
 * and hex colours that field codecs share. Both adders run the matching lookup first, so a name
 * occurs once per table and a repeat is logged and dropped.
 */
#include "engine/core/class_info.h"

#include <cctype>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

const FieldInfo* ClassInfo::field(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view name) const {
    for (const MethodInfo& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

void ClassInfo::add_field(FieldInfo field) {
    if (this->field(field.name)) {
        log::error(name_, ": field \"", field.name, "\" described twice; the first one stays");
        return;
    }
    fields_.push_back(std::move(field));
}

void ClassInfo::add_method(MethodInfo method) {
    if (this->method(method.name)) {
        log::error(name_, ": method \"", method.name, "\" described twice; the first one stays");
        return;
    }
    methods_.push_back(std::move(method));
}

bool read_number_list(FieldReader& r, float* out, std::size_t min_count, std::size_t max_count, std::string_view what) {
    if (r.kind() != FieldReader::Kind::list || r.size() < min_count || r.size() > max_count)
        return r.fail(log::concat("expected ", what));
    std::size_t i = 0;
    // The size check above keeps i below max_count, so out needs room for that many. Slots past a
    // shorter list keep the caller's values: Color's preset alpha of 1 survives [r, g, b].
    return r.each([&](FieldReader& e) { return FieldCodec<float>::read(e, out[i++]); });
}

bool parse_hex_color(std::string_view text, Color32& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // "#FF8000" gives i = 1, 3, 5 and bytes 255, 128, 0, while bytes[3] keeps 255. out is assigned
    // only once every digit has parsed.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        bytes[(i - 1) / 2] = static_cast<std::uint8_t>(v);
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

}  // namespace engine
