// Scene and template files. Pass 1 makes the objects and components of the whole file (so that
// every id is known), pass 2 reads the component fields (references resolve by id). Any fault
// stops the read; the half-made template is dropped without a single hook having run.
#include "engine/core/scene_file.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/asset_resolver.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_codec.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Measures nesting without building anything, so that a file too deep for any sound scene is
// refused before the DOM parser sees it (a depth check in the DOM parser's callback costs a
// walk of the parent on every value, quadratic in a long list).
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int limit) : limit_(limit) {}
    bool too_deep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    // Syntax errors are reported by the full parse, with their place.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Returning false stops the SAX parse at once. With a limit of 80, the 80th open container
    // passes and the 81st sets too_deep, which tells this stop apart from a syntax error.
    bool enter() {
        if (++depth_ <= limit_) return true;
        too_deep = true;
        return false;
    }
    // Only containers still open count, so siblings do not add up: [[],[]] peaks at 2.
    bool leave() {
        --depth_;
        return true;
    }
    int limit_;
    int depth_ = 0;
};

// Escapes a key as JSON Pointer does, so that a slash inside it does not read as another level:
// "a/b" becomes "a~1b" and "~1" becomes "~01".
std::string escape_key(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string place_of(const std::string& parent, std::string_view key) { return parent + "/" + escape_key(key); }
std::string place_of(const std::string& parent, std::size_t index) { return parent + "/" + std::to_string(index); }

// State of one read, shared by reference between FileReader and every JsonFieldReader it makes.
// The file name, limits and storage are references too, so they must outlive it. The counts run
// over the whole file, not per object.
struct FileState {
    const std::string& file;
    AssetResolver* assets;
    const SceneFileLimits& limits;
    World& storage;
    std::unordered_map<std::string, Object*> object_ids;
    std::unordered_map<std::string, Component*> component_ids;
    std::size_t object_count = 0;
    std::size_t component_count = 0;
    std::optional<std::pair<std::string, std::string>> error;  // place, why

    // Always returns false, so callers can write "return fail(...)". The first fault wins: as the
    // calls unwind, an outer "bad value" cannot replace the precise reason recorded deeper down.
    bool fail(const std::string& place, std::string why) {
        if (!error) error.emplace(place.empty() ? "/" : place, std::move(why));
        return false;
    }
};

// A view of one JSON value together with its place in the file. It holds a reference into the
// parsed document, which must outlive it.
class JsonFieldReader final : public FieldReader {
public:
    JsonFieldReader(const json& value, std::string place, FileState& state)
        : value_(value), place_(std::move(place)), state_(state) {}

    // The way a number is written decides its kind: 1 is an integer, 1.0 a number.
    Kind kind() const override {
        switch (value_.type()) {
            case json::value_t::null: return Kind::null;
            case json::value_t::boolean: return Kind::boolean;
            case json::value_t::number_integer:
            case json::value_t::number_unsigned: return Kind::integer;
            case json::value_t::number_float: return Kind::number;
            case json::value_t::string: return Kind::text;
            case json::value_t::array: return Kind::list;
            default: return Kind::map;
        }
    }
    // Throws if the value is not a boolean. read_scene_file catches that but can only report it at
    // "/", so check kind() first to keep the exact place.
    bool as_bool() const override { return value_.get<bool>(); }
    std::int64_t as_integer() const override {
        // The parser stores non-negative integers as unsigned. Those above INT64_MAX are clamped,
        // so 18446744073709551615 reads as 9223372036854775807 instead of wrapping to -1.
        if (value_.is_number_unsigned()) {
            auto u = value_.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
        }
        return value_.get<std::int64_t>();
    }
    double as_number() const override { return value_.get<double>(); }
    std::string as_text() const override { return value_.get<std::string>(); }
    std::size_t size() const override { return value_.is_array() ? value_.size() : 0; }

    // False means either that the value is not a list or that the visitor stopped; neither records
    // an error here. An empty list gives true. Each element reader lives for one call, so the
    // visitor must not keep its address.
    bool each(const std::function<bool(FieldReader&)>& visit) override {
        if (!value_.is_array()) return false;
        for (std::size_t i = 0; i < value_.size(); ++i) {
            JsonFieldReader element(value_[i], place_of(place_, i), state_);
            if (!visit(element)) return false;
        }
        return true;
    }

    // Members come sorted by key, not in file order, because the JSON object is an ordered map. A
    // key written twice has already been reduced to its last value by the parser.
    bool each_member(const std::function<bool(std::string_view, FieldReader&)>& visit) override {
        if (!value_.is_object()) return false;
        for (auto it = value_.begin(); it != value_.end(); ++it) {
            JsonFieldReader member(it.value(), place_of(place_, it.key()), state_);
            if (!visit(it.key(), member)) return false;
        }
        return true;
    }

    bool fail(std::string_view why) override { return state_.fail(place_, std::string(why)); }

    // Sets just one of the two outputs and leaves the other as it was, so callers should clear
    // both first. The order of the lookups does not matter, since claim_id keeps an id from naming
    // both an object and a component.
    bool find_reference(std::string_view id, Object*& object, Component*& component) override {
        std::string key(id);
        if (auto it = state_.object_ids.find(key); it != state_.object_ids.end()) {
            object = it->second;
            return true;
        }
        if (auto it = state_.component_ids.find(key); it != state_.component_ids.end()) {
            component = it->second;
            return true;
        }
        return fail(log::concat("no object or component with id \"", id, "\" in this file"));
    }

    AssetResolver* assets() override { return state_.assets; }

private:
    const json& value_;
    std::string place_;
    FileState& state_;
};

// A component whose fields wait for pass 2. The entry points into the parsed document, so that
// document must stay alive and unchanged until read() returns.
struct PendingFields {
    Component* component;
    const json* entry;
    std::string place;
};

// Meant for one document per instance: pending_ is not emptied after a read, and the ids and
// counts in the shared state carry over as well.
class FileReader {
public:
    explicit FileReader(FileState& state) : s_(state) {}

    bool read(const json& doc) {
        if (!doc.is_object()) return s_.fail("/", "expected {\"objects\": [ ... ]}");
        const json* objects = nullptr;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == "objects") objects = &it.value();
            else return s_.fail(place_of("", it.key()), "unknown key; a file holds only \"objects\"");
        }
        if (!objects) return s_.fail("/", "expected {\"objects\": [ ... ]}");
        if (!objects->is_array()) return s_.fail("/objects", "expected a list of objects");
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (!read_object((*objects)[i], place_of("/objects", i), nullptr, 0)) return false;
        // Starts only after the last root is read, so a field under /objects/0 can refer to an id
        // declared under /objects/5.
        for (const PendingFields& p : pending_)
            if (!read_fields(p)) return false;
        return true;
    }

private:
    // Checks both maps, so objects and components share one set of ids. It does not record the id:
    // the caller must add it to the right map, or a later duplicate would pass.
    bool claim_id(const json& value, const std::string& place, std::string& id) {
        if (!value.is_string() || value.get<std::string>().empty()) return s_.fail(place, "expected a non-empty text");
        id = value.get<std::string>();
        if (s_.object_ids.count(id) || s_.component_ids.count(id))
            return s_.fail(place, log::concat("id \"", id, "\" is used twice in this file"));
        return true;
    }

    // Gives the fixed keys of objects and components the same codec interface as fields. If a
    // codec fails on an element, the element's deeper place is the one reported.
    template <typename V> bool read_value(const json& value, const std::string& place, V& out) {
        JsonFieldReader r(value, place, s_);
        if (FieldCodec<V>::read(r, out)) return true;
        return s_.fail(place, "bad value");  // only when the codec gave no reason
    }

    // Makes one object, then its components, then its children, recursively. Roots have depth 0,
    // so with max_depth 32 an object at depth 32 is accepted and one at 33 is refused. Both limits
    // are tested before the object is created.
    bool read_object(const json& v, const std::string& place, Object* parent, int depth) {
        if (!v.is_object()) return s_.fail(place, "expected an object {\"name\": ..., \"components\": [ ... ]}");
        if (depth > s_.limits.max_depth)
            return s_.fail(place, log::concat("children nested deeper than ", s_.limits.max_depth, " levels"));
        // Counting before comparing lets exactly max_objects through: with 10000, the 10001st
        // object fails.
        if (++s_.object_count > s_.limits.max_objects)
            return s_.fail(place, log::concat("more than ", s_.limits.max_objects, " objects in one file"));
        // "Object" stays as the name when the file gives none.
        Object& o = s_.storage.create_object("Object", parent);
        // The loop only notes these two lists. Keys arrive sorted, so handling them on the spot
        // would read the children before the components and before this object's own id.
        const json* components = nullptr;
        const json* children = nullptr;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const json& value = it.value();
            const std::string at = place_of(place, key);
            if (key == "name") {
                std::string name;
                if (!read_value(value, at, name)) return false;
                o.set_name(std::move(name));
            } else if (key == "id") {
                std::string id;
                if (!claim_id(value, at, id)) return false;
                s_.object_ids[id] = &o;
            } else if (key == "tag") {
                std::string tag;
                if (!read_value(value, at, tag)) return false;
                o.set_tag(std::move(tag));
            } else if (key == "layer") {
                std::int32_t layer = 0;
                if (!read_value(value, at, layer)) return false;
                if (layer < 0 || layer > 31) return s_.fail(at, "expected a layer from 0 to 31");
                o.set_layer(layer);
            } else if (key == "active") {
                bool active = true;
                if (!read_value(value, at, active)) return false;
                o.set_active(active);
            } else if (key == "position") {
                Vec3 p;
                if (!read_value(value, at, p)) return false;
                o.set_local_position(p);
            } else if (key == "scale") {
                Vec3 sc;
                if (!read_value(value, at, sc)) return false;
                o.set_local_scale(sc);
            } else if (key == "components") {
                components = &value;
            } else if (key == "children") {
                children = &value;
            } else {
                return s_.fail(at, "unknown key; an object has name, id, tag, layer, active, position, scale, "
                                   "components and children");
            }
        }
        // Leaving the key out is fine and so is an empty list, but an explicit null is not a list
        // and is refused.
        if (components) {
            const std::string at = place_of(place, "components");
            if (!components->is_array()) return s_.fail(at, "expected a list of components");
            // Tested on the list's size, so an object over the limit gets none of its components
            // made.
            if (components->size() > s_.limits.max_components_per_object)
                return s_.fail(at, log::concat("more than ", s_.limits.max_components_per_object,
                                               " components on one object"));
            for (std::size_t i = 0; i < components->size(); ++i)
                if (!read_component((*components)[i], place_of(at, i), o)) return false;
        }
        if (children) {
            const std::string at = place_of(place, "children");
            if (!children->is_array()) return s_.fail(at, "expected a list of objects");
            for (std::size_t i = 0; i < children->size(); ++i)
                if (!read_object((*children)[i], place_of(at, i), &o, depth + 1)) return false;
        }
        return true;
    }

    // Pass 1 for a component: finds its class, adds it to the object and handles id and enabled.
    // The other keys are not looked at until read_fields, because they may refer to ids not yet
    // seen.
    bool read_component(const json& v, const std::string& place, Object& o) {
        if (!v.is_object()) return s_.fail(place, "expected a component {\"type\": \"...\", fields...}");
        if (++s_.component_count > s_.limits.max_components)
            return s_.fail(place, log::concat("more than ", s_.limits.max_components, " components in one file"));
        auto type = v.find("type");
        if (type == v.end()) return s_.fail(place, "a component needs a \"type\"");
        if (!type->is_string()) return s_.fail(place_of(place, "type"), "expected the name of a component class");
        const ClassInfo* info = component_registry().find(type->get<std::string>());
        if (!info)
            return s_.fail(place_of(place, "type"), log::concat("unknown component \"", type->get<std::string>(), "\""));
        Component& c = o.add_component(*info);
        if (auto id = v.find("id"); id != v.end()) {
            std::string name;
            if (!claim_id(*id, place_of(place, "id"), name)) return false;
            s_.component_ids[name] = &c;
        }
        // Without this key the component keeps the enabled state it was made with.
        if (auto enabled = v.find("enabled"); enabled != v.end()) {
            bool on = true;
            if (!read_value(*enabled, place_of(place, "enabled"), on)) return false;
            c.set_enabled(on);
        }
        pending_.push_back({&c, &v, place});
        return true;
    }

    // Pass 2 for one component. Fields are set in sorted key order, so a field's reader must not
    // count on the order in the file. Fields the file leaves out are not touched.
    bool read_fields(const PendingFields& p) {
        const ClassInfo& info = p.component->class_info();
        for (auto it = p.entry->begin(); it != p.entry->end(); ++it) {
            const std::string& key = it.key();
            // Already handled by read_component. A component field with one of these names could
            // therefore never be set from a file.
            if (key == "type" || key == "id" || key == "enabled") continue;
            const std::string at = place_of(p.place, key);
            const FieldInfo* field = info.field(key);
            // An unknown key is an error rather than ignored, so a misspelt field name cannot
            // silently leave the default in place.
            if (!field) return s_.fail(at, log::concat("\"", info.name(), "\" has no field \"", key, "\""));
            JsonFieldReader r(it.value(), at, s_);
            if (!field->read(*p.component, r)) return s_.fail(at, "bad value");
        }
        return true;
    }

    FileState& s_;
    std::vector<PendingFields> pending_;
};

// Files being read on this thread, outermost first: a template that names itself, directly
// or through others, would otherwise be read forever.
std::vector<std::string>& files_in_progress() {
    // One list per thread, so two threads reading the same file at once do not look like a file
    // that refers to itself.
    thread_local std::vector<std::string> files;
    return files;
}

// Bounds chains of different files, which the check for repeated names cannot catch: with 16 reads
// in progress, a 17th is refused.
constexpr std::size_t max_template_nesting = 16;

void report(const std::string& file, const std::string& place, const std::string& why) {
    log::error("Scene file \"", file, "\" at ", place, ": ", why);
}

std::pair<std::size_t, std::size_t> line_and_column(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

// Runs the cheap refusals first, then the depth scan, the full parse and the two passes. If A
// names B and B names A, the list holds A and B when A is asked for again, and that inner read is
// refused. Names are compared as exact text, so a file must be passed under the same name each
// time.
std::shared_ptr<Template> read_scene_file(std::string_view text, const std::string& file, AssetResolver* assets,
                                          const SceneFileLimits& limits) {
    std::vector<std::string>& in_progress = files_in_progress();
    if (std::find(in_progress.begin(), in_progress.end(), file) != in_progress.end()) {
        report(file, "/", "the file refers back to itself through templates");
        return nullptr;
    }
    if (in_progress.size() >= max_template_nesting) {
        report(file, "/", log::concat("templates nested more than ", max_template_nesting, " files deep"));
        return nullptr;
    }
    if (text.size() > limits.max_bytes) {
        report(file, "/", log::concat("the file is larger than ", limits.max_bytes, " bytes"));
        return nullptr;
    }

    // The JSON parser takes a NUL between tokens for the end of the input, so anything after it
    // would go unread without an error.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        auto [line, column] = line_and_column(text, nul);
        report(file, log::concat("line ", line, ", column ", column), "a NUL byte; a scene file is text");
        return nullptr;
    }
    // A structure deeper than any sound file can be is refused before it is built.
    const int json_depth_limit = 2 * limits.max_depth + 16;
    // Each level of children costs two JSON levels, a list and an object. With max_depth 32 the
    // limit is 80: the deepest object opens at level 3 + 2 * 32 = 67, which leaves 13 levels for
    // its components and their values.
    DepthCheck depth(json_depth_limit);
    // The result is ignored, because false can also mean a syntax error. Comments must be allowed
    // here as in the full parse; otherwise the first one would end the scan and leave the rest of
    // the file unmeasured.
    json::sax_parse(text.begin(), text.end(), &depth, json::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/true);
    if (depth.too_deep) {
        report(file, "/", log::concat("values nested deeper than ", json_depth_limit, " levels"));
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1, hence the step back to an offset; the test keeps 0 from
        // wrapping round.
        auto [line, column] = line_and_column(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string why = e.what();
        // Drops the library's own prefix and position. The cut falls after the word "syntax" in
        // "syntax error while parsing", and the report below puts it back.
        if (std::size_t at = why.find("error while parsing"); at != std::string::npos) why = why.substr(at);
        else if (std::size_t colon = why.rfind(": "); colon != std::string::npos) why = why.substr(colon + 2);
        report(file, log::concat("line ", line, ", column ", column), "syntax " + why);
        return nullptr;
    } catch (const std::exception& e) {
        // Faults without a byte offset end here, such as a number too large for a double like
        // 1e999.
        report(file, "/", e.what());
        return nullptr;
    }

    // From here until the pop, reads started through the asset resolver on this thread can see
    // this name.
    in_progress.push_back(file);
    auto result = std::make_shared<Template>();
    FileState state{file, assets, limits, result->storage(), {}, {}, 0, 0, std::nullopt};
    bool ok = false;
    try {
        ok = FileReader(state).read(doc);
    } catch (const std::exception& e) {
        // Catching here lets the pop below run. A name left on the list would make every later
        // read of this file on the thread look like a self-reference. A fault recorded before the
        // exception keeps its place and reason.
        state.fail("/", e.what());
    }
    in_progress.pop_back();
    // The error is tested as well as the result, because a codec may record a fault and still
    // return true.
    if (!ok || state.error) {
        // The conditional yields a temporary pair, which the const reference keeps alive for the
        // report.
        const auto& [place, why] = state.error ? *state.error : std::pair<std::string, std::string>{"/", "bad file"};
        report(file, place, why);
        return nullptr;
    }
    result->set_asset_path(file);
    return result;
}

std::shared_ptr<Template> read_scene_file_at(const std::string& disk_path, const std::string& file,
                                             AssetResolver* assets, const SceneFileLimits& limits) {
    // Binary mode keeps the bytes as they are on disk, so the size limit and the reported columns
    // are not changed by newline translation.
    std::ifstream in(disk_path, std::ios::binary);
    if (!in) {
        log::error("Scene file \"", file, "\": cannot open ", disk_path);
        return nullptr;
    }
    std::string text;
    char buffer[65536];
    // The last, short read fails but still delivers bytes, so gcount decides: 70000 bytes arrive
    // as 65536 and then 4464, and the next read gives 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so an oversized file is given up at most one buffer past the
        // limit instead of being loaded whole.
        if (text.size() > limits.max_bytes) {
            report(file, "/", log::concat("the file is larger than ", limits.max_bytes, " bytes"));
            return nullptr;
        }
    }
    return read_scene_file(text, file, assets, limits);
}

}  // namespace engine
