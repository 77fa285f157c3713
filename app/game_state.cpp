/*
 * Translates between screen names and GameState numbers through one table for the whole process,
 * guarded by a mutex. The table starts with the built-in names and grows only through
 * game_state_named, which the scene field reader calls; find_game_state and game_state_name just
 * look things up. Entries are not removed, so a number keeps its name for the whole run.
 */
#include "app/game_state.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

namespace chromble {

namespace {

struct NamedState {
    std::string name;
    GameState state;
};

// Names in the order they were first read; a deque keeps the names' addresses for the views
// handed out.
struct StateNames {
    std::mutex lock;
    std::deque<NamedState> names;
    std::int32_t next = 0;  // after the highest built-in number
    // Files read by a long-running process (the scene fuzzer) must not grow it without end.
    static constexpr std::size_t max_names = 256;

    StateNames() {
        for (const auto& n : built_in_game_states) {
            names.push_back({n.name, n.value});
            // If the highest built-in number were 9, next would end at 10, whatever order the list
            // is in.
            next = std::max(next, static_cast<std::int32_t>(n.value) + 1);
        }
    }
    const NamedState* find(std::string_view name) const {
        for (const NamedState& n : names)
            if (n.name == name) return &n;
        return nullptr;
    }
};

// Built on first use; C++ makes that initialisation happen once even when several threads arrive
// together.
StateNames& state_names() {
    static StateNames table;
    return table;
}

}  // namespace

std::optional<GameState> game_state_named(std::string_view name) {
    if (name.empty()) return std::nullopt;
    StateNames& t = state_names();
    std::lock_guard hold(t.lock);
    if (const NamedState* n = t.find(name)) return n->state;
    // Checked after the search, so names already known still resolve when the table is full. The
    // built-in names count towards the limit.
    if (t.names.size() >= StateNames::max_names) return std::nullopt;
    // The number depends on the order in which new names are read, so it holds for this run only.
    t.names.push_back({std::string(name), static_cast<GameState>(t.next++)});
    return t.names.back().state;
}

std::optional<GameState> find_game_state(std::string_view name) {
    StateNames& t = state_names();
    std::lock_guard hold(t.lock);
    if (const NamedState* n = t.find(name)) return n->state;
    return std::nullopt;
}

std::string_view game_state_name(GameState state) {
    {
        StateNames& t = state_names();
        std::lock_guard hold(t.lock);
        for (const NamedState& n : t.names)
            if (n.state == state) return n.name;
    }
    // The view returned for an unnamed state lasts until the same thread asks for another unnamed
    // one.
    static thread_local std::string unnamed;
    unnamed = "GameState(" + std::to_string(static_cast<std::int32_t>(state)) + ")";
    return unnamed;
}

}  // namespace chromble

namespace engine {

bool FieldCodec<chromble::GameState>::read(FieldReader& r, chromble::GameState& out) {
    // A number is taken as it is, without a look in the table, so it may stand for no named
    // screen.
    if (r.kind() == FieldReader::Kind::integer) {
        std::int32_t n = 0;
        if (!FieldCodec<std::int32_t>::read(r, n)) return false;
        out = static_cast<chromble::GameState>(n);
        return true;
    }
    if (r.kind() != FieldReader::Kind::text) return r.fail("expected the name of a screen, such as \"MainMenu\"");
    const std::string name = r.as_text();
    std::optional<chromble::GameState> state = chromble::game_state_named(name);
    if (!state)
        return r.fail(name.empty() ? "expected the name of a screen, not an empty text"
                                   : "too many screen names; the app has at most 256");
    out = *state;
    return true;
}

}  // namespace engine
