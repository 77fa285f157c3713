// Run scripts: any text parses to commands or to one error naming a line; what parses plays
// into the input queue without trouble for a bounded number of frames.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/input/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ScriptParseResult parsed = engine::parse_script(text, "fuzz.txt");
    if (!parsed.ok()) {
        if (!parsed.script.commands.empty() || parsed.error.rfind("script fuzz.txt line ", 0) != 0) std::abort();
        return 0;
    }
    for (const engine::ScriptCommand& c : parsed.script.commands)
        if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y) || !std::isfinite(c.end_point.x) ||
            !std::isfinite(c.end_point.y) || !(c.seconds >= 0.0 && c.seconds <= engine::kMaxScriptSeconds))
            std::abort();
    engine::ScriptPlayer player(std::move(parsed.script));
    // Presses land on a point for paths of an even length and fail for the others, so both
    // ways of a press run.
    player.set_press_locator([](std::string_view path) {
        if (path.size() % 2) return engine::PressPoint{std::nullopt, "no object"};
        return engine::PressPoint{engine::Vec2{static_cast<float>(path.size()), 10.0f}, {}};
    });
    engine::Input input;
    for (int frame = 0; frame < 2000 && !player.finished(); ++frame) {
        input.start_frame();
        engine::ScriptPlayer::Frame f = player.advance(input, 1.0 / 60.0, 200);
        if (f.quit || !f.error.empty()) break;
    }
    return 0;
}
