/*
 * Turns script text into a list of commands or one error. load_script reads a file and hands its
 * text to parse_script, which cuts it into lines, drops comments and outer blanks, and gives what
 * is left to parse_line. parse_line finds the first word in the syntaxes table, whose usage text
 * then decides how many arguments are wanted and how each is checked. The helpers pass views into
 * the caller's text, and a command copies the names it keeps. The first bad line ends the parse
 * and empties the command list.
 */
#include "engine/input/script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/input/key_code.h"
#include "engine/io/outside_file.h"

namespace engine {

namespace {

// '\n' is not listed because parse_script has already split on it. '\r' is, so a line ending in
// "\r\n" loses its '\r' in trim.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The line without its comment: a '#' at the start of a word starts one.
std::string_view strip_comment(std::string_view line) {
    // A '#' inside a word is kept: "shot a#1.png" stays whole, while "shot a #1.png" is cut to
    // "shot a ".
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || is_space(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_space(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !is_space(s[i])) ++i;
        // Trailing blanks leave start equal to i at the end of the text, so no empty word is
        // added.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::optional<double> parse_number(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "12px" is refused. from_chars also reads "inf" and "nan"
    // without an error, which is why isfinite is checked as well.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> parse_integer(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // "1.5" stops at the dot and fails the end check; a value too large for int fails through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<TouchPhase> parse_phase(std::string_view word) {
    if (word == "began") return TouchPhase::Began;
    if (word == "moved") return TouchPhase::Moved;
    if (word == "stationary") return TouchPhase::Stationary;
    if (word == "ended") return TouchPhase::Ended;
    if (word == "cancelled") return TouchPhase::Cancelled;
    return std::nullopt;
}

// One row per command. usage is more than message text: parse_line counts its words to get the
// number of arguments and picks the check for each by its name, so renaming "S" or "ID" there
// changes how the argument is parsed.
struct Syntax {
    const char* word;
    ScriptCommand::Kind kind;
    const char* usage;  // argument names, as in error messages
};

constexpr Syntax syntaxes[] = {
    {"wait", ScriptCommand::Kind::Wait, "S"},
    {"tap", ScriptCommand::Kind::Tap, "X Y"},
    {"down", ScriptCommand::Kind::Down, "X Y"},
    {"move", ScriptCommand::Kind::Move, "X Y"},
    {"up", ScriptCommand::Kind::Up, "X Y"},
    {"drag", ScriptCommand::Kind::Drag, "X0 Y0 X1 Y1 S"},
    {"touch", ScriptCommand::Kind::Touch, "ID PHASE X Y"},
    {"key", ScriptCommand::Kind::Key, "NAME"},
    {"press", ScriptCommand::Kind::Press, "PATH"},
    {"shot", ScriptCommand::Kind::Shot, "FILE"},
    {"quit", ScriptCommand::Kind::Quit, ""},
};

// Parses one non-empty line into cmd; returns the error text without the line prefix.
std::string parse_line(std::string_view text, ScriptCommand& cmd) {
    // words[0] is read below without a check, so text must hold at least one word; parse_script
    // skips empty lines before calling.
    std::vector<std::string_view> words = split_words(text);
    const Syntax* syntax = nullptr;
    for (const Syntax& s : syntaxes)
        if (words[0] == s.word) syntax = &s;
    if (!syntax) return "unknown command '" + std::string(words[0]) + "'";
    cmd.kind = syntax->kind;

    if (cmd.kind == ScriptCommand::Kind::Shot) {
        // Takes the rest of the line rather than one word, so names with spaces survive: "shot my
        // pic.png" loses its first 4 characters and gives "my pic.png". The inner trim puts the
        // command word at offset 0, which the cut relies on.
        std::string_view rest = trim(trim(text).substr(words[0].size()));
        if (rest.empty()) return "'shot' needs a file name (shot FILE)";
        cmd.file = std::string(rest);
        return {};
    }
    if (cmd.kind == ScriptCommand::Kind::Press) {
        std::string_view rest = trim(trim(text).substr(words[0].size()));
        if (rest.empty()) return "'press' needs an object path (press PATH)";
        cmd.path = std::string(rest);
        return {};
    }

    // An empty usage gives no names, so "quit now" is refused with 0 wanted and 1 given.
    std::vector<std::string_view> names = split_words(syntax->usage);
    const std::size_t given = words.size() - 1;
    if (given != names.size()) {
        std::ostringstream out;
        out << "'" << syntax->word << "' takes " << names.size()
            << (names.size() == 1 ? " argument" : " arguments");
        if (!names.empty()) out << " (" << syntax->word << " " << syntax->usage << ")";
        out << ", got " << given;
        return out.str();
    }

    // Arguments by name, checked in order so the first bad one is reported.
    std::vector<double> numbers;
    // numbers collects only the numeric arguments, so its indices differ from the word positions:
    // "touch 2 began 10 20" leaves {10, 20}.
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string_view name = names[i];
        std::string_view word = words[i + 1];
        if (name == "PHASE") {
            auto phase = parse_phase(word);
            if (!phase)
                return "unknown touch phase '" + std::string(word) +
                       "' (began, moved, stationary, ended, cancelled)";
            cmd.phase = *phase;
        } else if (name == "ID") {
            auto id = parse_integer(word);
            if (!id) return "bad finger id '" + std::string(word) + "' (a whole number)";
            cmd.finger_id = *id;
        } else if (name == "NAME") {
            std::string lower(word);
            // Lowered first because key_code_from_name matches "escape" and "back" in lowercase
            // only. The cast to unsigned char matters: tolower is undefined for negative char
            // values.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto code = key_code_from_name(lower);
            if (!code) return "unknown key '" + std::string(word) + "' (escape, back or a letter)";
            cmd.key = *code;
        } else {
            auto value = parse_number(word);
            if (!value) return "bad number '" + std::string(word) + "' for " + std::string(name);
            if (name == "S" && *value < 0.0)
                return "bad number '" + std::string(word) + "' for S: seconds cannot be negative";
            // A wait that outlasts any run never ends; a point must fit the float it becomes.
            if (name == "S" && *value > kMaxScriptSeconds)
                return "bad number '" + std::string(word) + "' for S: at most " +
                       std::to_string(static_cast<int>(kMaxScriptSeconds)) + " seconds";
            if (name != "S" && std::fabs(*value) > std::numeric_limits<float>::max())
                return "bad number '" + std::string(word) + "' for " + std::string(name) + ": out of range";
            numbers.push_back(*value);
        }
    }

    // Reads the pair at i and i + 1. The argument count checked above guarantees that the indices
    // used below exist: a drag holds X0 Y0 X1 Y1 S at 0 to 4, so its end point starts at 2 and its
    // seconds are at 4.
    auto point = [&](std::size_t i) {
        return Vec2{static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1])};
    };
    switch (cmd.kind) {
        case ScriptCommand::Kind::Wait: cmd.seconds = numbers[0]; break;
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::Down:
        case ScriptCommand::Kind::Move:
        case ScriptCommand::Kind::Up:
        case ScriptCommand::Kind::Touch: cmd.point = point(0); break;
        case ScriptCommand::Kind::Drag:
            cmd.point = point(0);
            cmd.end_point = point(2);
            cmd.seconds = numbers[4];
            break;
        // A key has stored its code in the loop and quit has no arguments; shot and press returned
        // earlier.
        default: break;
    }
    return {};
}

}  // namespace

ScriptParseResult parse_script(std::string_view text, std::string_view name) {
    ScriptParseResult result;
    result.script.name = std::string(name);
    int line_number = 0;
    std::size_t pos = 0;
    // The test is <= so that the text after the last newline gets its turn too. For "quit\n" the
    // first pass sets pos to 5, the second sees an empty line and sets pos to 6, which ends the
    // loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++line_number;

        std::string_view content = trim(strip_comment(line));
        if (content.empty()) continue;
        if (content.find('\0') != std::string_view::npos) {
            result.error = "script " + result.script.name + " line " + std::to_string(line_number) +
                           ": the line holds a NUL byte";
            result.script.commands.clear();
            return result;
        }
        ScriptCommand cmd;
        // parse_line fills in only the fields its command uses; the others keep their defaults.
        cmd.line = line_number;
        std::string error = parse_line(content, cmd);
        if (!error.empty()) {
            result.error =
                "script " + result.script.name + " line " + std::to_string(line_number) + ": " + error;
            result.script.commands.clear();
            return result;
        }
        result.script.commands.push_back(std::move(cmd));
    }
    return result;
}

ScriptParseResult load_script(const std::filesystem::path& path) {
    OutsideFile file = read_outside_file(path, OutsideFile::script_bytes);
    if (!file) {
        // The non-empty error is what makes ok() false, as the command list is empty here just as
        // for a blank script.
        ScriptParseResult result;
        result.script.name = path.string();
        result.error = "script " + file.reason;
        return result;
    }
    return parse_script(file.text, path.string());
}

}  // namespace engine
