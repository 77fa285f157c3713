/*
 * Checks that the preference store keeps typed values across a save and a reload, and that neither
 * a damaged file, another instance nor a killed process costs the user a saved state. The usual
 * pattern is to change one Preferences object, let it save or close, and open a second one on the
 * same file to see what reached the disk. Captured log entries show whether a problem was
 * reported, and folder listings show leftovers. Locks, a hook inside the save and a forked child
 * stand in for other instances, so the order of opening, locking and closing matters in those
 * tests.
 */
#include "engine/io/preferences.h"
#include "engine/io/file_write.h"

#include <gtest/gtest.h>

#include <iostream>

#include <cfloat>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/log.h"
#include "tests/engine/io/png_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sorted, because the order of a directory listing is not fixed. Hidden temporary files are
// included.
std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Comparing bits is stricter than ==: 0.0f == -0.0f holds, but their patterns 0x00000000 and
// 0x80000000 differ, so a lost sign would show. memcpy is the well-defined way to read the
// pattern.
std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(Preferences, EveryKindSurvivesASaveAndAReload) {
    testing::TempFolder tmp;
    const fs::path file = Preferences::file_in(tmp / "data");  // the folder is made on save
    // Covers both ends of the 32-bit range and an empty key, which is as good a key as another.
    const std::pair<std::string, std::int32_t> ints[] = {
        {"screenShotNumber", 7}, {"Prol", 1}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"zero", 0}, {"", -1}};
    // Values that a careless conversion to decimal text would change: fractions with no exact
    // binary form, negative zero, the smallest subnormal and the largest finite float.
    const std::pair<std::string, float> floats[] = {
        {"tenth", 0.1f}, {"neg zero", -0.0f}, {"tiny", FLT_TRUE_MIN}, {"huge", FLT_MAX}, {"third", 1.0f / 3}};
    // Text that needs care inside JSON: quotes, backslashes, control characters, characters
    // outside the basic plane and an embedded NUL, whose string is built with an explicit length
    // of 3.
    const std::pair<std::string, std::string> strings[] = {
        {"名前", "クロンブル"},
        {"emoji \xF0\x9F\x8E\xA8", "\xF0\x9F\x96\x8D"},
        {"quote\"back\\slash", "line\nbreak\ttab \"quoted\""},
        {"nul", std::string("a\0b", 3)},
        {"empty", ""},
        {"json-looking", "{\"values\": [1, 2]}"},
    };
    {
        // The block closes this store before the next one opens, so what is read below can only
        // come from the file.
        Preferences prefs(file);
        for (auto& [k, v] : ints) ASSERT_TRUE(prefs.set_int(k, v));
        for (auto& [k, v] : floats) ASSERT_TRUE(prefs.set_float(k, v));
        for (auto& [k, v] : strings) ASSERT_TRUE(prefs.set_string(k, v));
        EXPECT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.save());
        EXPECT_FALSE(prefs.dirty());
    }
    // Starts before the file is opened, so that a warning given while loading would be caught.
    log::Capture capture;
    Preferences prefs(file);
    EXPECT_TRUE(capture.entries().empty());
    // The fallbacks here and below differ from every stored value, so a lost key cannot look like
    // a kept one.
    for (auto& [k, v] : ints) EXPECT_EQ(prefs.get_int(k, 12345), v) << k;
    for (auto& [k, v] : floats) EXPECT_EQ(bits(prefs.get_float(k, 9.0f)), bits(v)) << k;
    for (auto& [k, v] : strings) EXPECT_EQ(prefs.get_string(k, "fallback"), v) << k;
    EXPECT_FALSE(prefs.dirty());
}

TEST(Preferences, UnsavedValuesAreSavedWhenTheStoreCloses) {
    testing::TempFolder tmp;
    const fs::path file = tmp / "preferences.json";
    {
        Preferences prefs(file);
        // No save() on purpose: closing the store at the end of the block has to write the value.
        prefs.set_int("screenShotNumber", 3);
    }
    EXPECT_EQ(Preferences(file).get_int("screenShotNumber"), 3);
}

TEST(Preferences, MissingKeysAndOtherKindsGiveTheFallback) {
    // A store without a file is enough here, as nothing needs to reach the disk.
    Preferences prefs;
    EXPECT_EQ(prefs.get_int("screenShotNumber"), 0);
    EXPECT_EQ(prefs.get_int("screenShotNumber", 5), 5);
    prefs.set_string("k", "text");
    EXPECT_TRUE(prefs.has_key("k"));
    // The key exists but holds text, and a getter of another kind does not convert: it returns its
    // fallback.
    EXPECT_EQ(prefs.get_int("k", 3), 3);
    EXPECT_EQ(prefs.get_float("k", 2.5f), 2.5f);
    prefs.set_int("k", 4);  // another kind replaces the value
    EXPECT_EQ(prefs.get_string("k", "none"), "none");
    EXPECT_EQ(prefs.get_int("k"), 4);
}

TEST(Preferences, DeletedKeysStayDeletedAfterAReload) {
    testing::TempFolder tmp;
    const fs::path file = tmp / "preferences.json";
    {
        Preferences prefs(file);
        prefs.set_int("a", 1);
        prefs.set_int("b", 2);
        // Puts "a" into the file first, so the second save has to take it out again rather than
        // merely not write it.
        prefs.save();
        prefs.delete_key("a");
        EXPECT_FALSE(prefs.has_key("a"));
        // A removal counts as an unsaved change just as a new value does.
        EXPECT_TRUE(prefs.dirty());
        prefs.save();
    }
    Preferences prefs(file);
    EXPECT_FALSE(prefs.has_key("a"));
    EXPECT_EQ(prefs.get_int("b"), 2);
    prefs.delete_all();
    prefs.save();
    // Reads the file through a new store while the old one is still open; delete_all must have
    // reached the disk.
    EXPECT_FALSE(Preferences(file).has_key("b"));
}

TEST(Preferences, UnstorableValuesAreRefusedAndChangeNothing) {
    Preferences prefs;
    // A known value under the same key shows whether a refused call wipes or replaces what was
    // there.
    prefs.set_string("k", "kept");
    struct Case {
        std::string name;
        std::function<bool(Preferences&)> set;
    } cases[] = {
        {"NaN", [](Preferences& p) { return p.set_float("k", NAN); }},
        {"infinity", [](Preferences& p) { return p.set_float("k", INFINITY); }},
        {"bad UTF-8 value", [](Preferences& p) { return p.set_string("k", "\xC3"); }},
        {"bad UTF-8 key", [](Preferences& p) { return p.set_int("\xFF", 1); }},
    };
    // All cases share one store, so damage done by one refusal would also show in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so exactly one warning is counted per refused value.
        log::Capture capture;
        EXPECT_FALSE(c.set(prefs));
        EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
        EXPECT_EQ(prefs.get_string("k"), "kept");
        EXPECT_FALSE(prefs.has_key("\xFF"));
    }
}

TEST(Preferences, Utf8Validation) {
    // Overlong forms spend more bytes than the character needs: C0 AF decodes to 0x2F, which is a
    // one-byte '/'. ED A0 80 would be U+D800, the first surrogate, and F4 90 80 80 would be
    // U+110000, one past the last code point.
    const std::pair<std::string, bool> cases[] = {
        {"plain", true}, {"\xC3\xA9", true}, {"\xE2\x82\xAC", true}, {"\xF0\x9F\x8E\xA8", true},
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC3", false},             // cut short
        {"\x80", false},             // lone continuation
        {"\xC0\xAF", false},         // overlong '/'
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xFF", false},
        {"ok\xE2\x82", false},
    };
    for (auto& [text, valid] : cases) EXPECT_EQ(is_valid_utf8(text), valid) << ::testing::PrintToString(text);
}

struct BrokenCase {
    std::string name;
    std::string content;
};

TEST(Preferences, ABrokenFileIsSetAsideAndTheStoreStartsEmpty) {
    // A complete, valid file. Some broken cases are cut from it or add to it, so they differ from
    // a loadable file in a single way.
    const std::string good =
        R"({"format": "chromble-preferences", "version": 1, "values": {"Prol": {"int": 1}}})";
    // An empty file counts as broken, unlike a missing one. 2147483648 is INT32_MAX + 1, and 1e300
    // is a valid double but far above the largest float. The case with bytes after a NUL catches a
    // reader that stops at the NUL and accepts the good text before it.
    const BrokenCase cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"last brace missing", good.substr(0, good.size() - 1)},
        {"binary zeros", std::string(64, '\0')},
        {"garbage", "\x89PNG\r\n\x1a\n garbage"},
        {"not an object", "[1, 2, 3]"},
        {"no format", R"({"version": 1, "values": {}})"},
        {"newer version", R"({"format": "chromble-preferences", "version": 2, "values": {}})"},
        {"int out of range", R"({"format": "chromble-preferences", "version": 1, "values": {"a": {"int": 2147483648}}})"},
        {"float as text", R"({"format": "chromble-preferences", "version": 1, "values": {"a": {"float": "1"}}})"},
        {"float out of range", R"({"format": "chromble-preferences", "version": 1, "values": {"a": {"float": 1e300}}})"},
        {"unknown kind", R"({"format": "chromble-preferences", "version": 1, "values": {"a": {"bool": true}}})"},
        {"two kinds", R"({"format": "chromble-preferences", "version": 1, "values": {"a": {"int": 1, "string": "x"}}})"},
        {"bytes after a NUL", good + std::string(1, '\0') + "garbage"},
        {"bad UTF-8 inside", "{\"format\": \"chromble-preferences\", \"version\": 1, \"values\": {\"\xFF\": {\"int\": 1}}}"},
    };
    // Proves first that `good` does load. Otherwise a mistake in it would make the cases cut from
    // it fail for the wrong reason and still pass.
    ASSERT_TRUE([&] {
        testing::TempFolder tmp;
        testing::write_bytes(tmp / "p.json", {good.begin(), good.end()});
        return Preferences(tmp / "p.json").get_int("Prol") == 1;
    }());
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder tmp;
        const fs::path file = tmp / "preferences.json";
        testing::write_bytes(file, {c.content.begin(), c.content.end()});
        log::Capture capture;
        Preferences prefs(file);
        EXPECT_FALSE(prefs.has_key("Prol"));
        // ASSERT rather than EXPECT, because the next line reads element 0.
        ASSERT_EQ(capture.messages(log::Level::Warning).size(), 1u);
        EXPECT_NE(capture.messages(log::Level::Warning)[0].find("set aside as"), std::string::npos);
        // The broken bytes are kept for inspection, under a new name.
        EXPECT_EQ(prefs.set_aside_file(), tmp / "preferences.json.broken");
        auto kept = testing::read_bytes(prefs.set_aside_file());
        EXPECT_EQ(std::string(kept.begin(), kept.end()), c.content);
        // The file was moved, not copied, so its old name is free for the next save.
        EXPECT_FALSE(fs::exists(file));
        // And the store works again.
        prefs.set_int("Prol", 1);
        ASSERT_TRUE(prefs.save());
        // Read by a second store, so the value is known to come from the new file and not from the
        // memory of `prefs`.
        EXPECT_EQ(Preferences(file).get_int("Prol"), 1);
    }
}

TEST(Preferences, ASecondBrokenFileDoesNotReplaceTheFirst) {
    testing::TempFolder tmp;
    const fs::path file = tmp / "preferences.json";
    testing::write_bytes(file, {'a'});
    // Opening is what moves the file aside, which frees the name for the second broken file
    // written next.
    Preferences first(file);
    testing::write_bytes(file, {'b'});
    Preferences second(file);
    // The first file gets the plain suffix and numbering starts at 2, so there is no "broken-1".
    EXPECT_EQ(second.set_aside_file(), tmp / "preferences.json.broken-2");
    EXPECT_EQ(testing::read_bytes(tmp / "preferences.json.broken"), std::vector<std::uint8_t>{'a'});
    EXPECT_EQ(testing::read_bytes(tmp / "preferences.json.broken-2"), std::vector<std::uint8_t>{'b'});
}

TEST(Preferences, WhenTheSetAsideNamesAreUsedUpABrokenFileGetsAFreshName) {
    testing::TempFolder tmp;
    const fs::path file = tmp / "preferences.json";
    // Takes the plain name and the numbers 2 to 100, which makes 100 files.
    for (int n = 1; n <= 100; ++n)
        testing::write_bytes(tmp / (n == 1 ? std::string("preferences.json.broken")
                                           : "preferences.json.broken-" + std::to_string(n)),
                             {'o', 'l', 'd'});
    testing::write_bytes(file, {'n', 'e', 'w'});
    log::Capture capture;
    Preferences prefs(file);
    const fs::path aside = prefs.set_aside_file();
    ASSERT_FALSE(aside.empty());
    // rfind with position 0 only matches at the start, so this tests the prefix and leaves the
    // rest of the new name open.
    EXPECT_EQ(aside.filename().string().rfind("preferences.json.broken-", 0), 0u);
    EXPECT_EQ(testing::read_bytes(aside), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    // The 100 old files and the one set aside; preferences.json itself has been moved away.
    EXPECT_EQ(folder_entries(tmp.path()).size(), 101u);
    for (const std::string& name : folder_entries(tmp.path())) {
        // Every older file must keep its content, so the new name did not reuse one of theirs.
        if (tmp / name != aside) {
            EXPECT_EQ(testing::read_bytes(tmp / name), (std::vector<std::uint8_t>{'o', 'l', 'd'})) << name;
        }
    }
    // The store must remain usable, and its save must not touch the file set aside.
    prefs.set_int("a", 1);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(testing::read_bytes(aside), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

TEST(Preferences, OpeningLeavesTheTemporaryFileOfASaveInProgressAlone) {
    testing::TempFolder tmp;
    const fs::path file = tmp / "preferences.json";
    const fs::path live = tmp / ".preferences.json.a1b2c3";
    // Has the same form of name as `live`; the lock is the only thing that tells the two apart.
    const fs::path stale = tmp / ".preferences.json.d4e5f6";
    testing::write_bytes(live, {'{'});
    testing::write_bytes(stale, {'{'});
    // Another instance is writing `live`: it holds the save's lock.
    int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The lock belongs to this descriptor's own open of the file, so a store in the same process
    // sees it as held by someone else.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    {
        // Opening a store runs the cleaner for its file: the unlocked leftover goes, the locked
        // one stays.
        Preferences second(file);
        EXPECT_TRUE(fs::exists(live));
        EXPECT_FALSE(fs::exists(stale));
        // Its own saves go on beside the other's temporary file.
        second.set_int("a", 1);
        EXPECT_TRUE(second.save());
        EXPECT_TRUE(fs::exists(live));
    }
    ::close(fd);  // the other save was killed
    // With the lock gone, this opening takes `live` as a leftover, while the saved value is still
    // read.
    Preferences third(file);
    EXPECT_EQ(third.get_int("a"), 1);
    EXPECT_EQ(folder_entries(tmp.path()), std::vector<std::string>{"preferences.json"});
}

// Another instance opens the same data folder in the moment between a save creating its
// temporary file and locking it: its start-up cleaner takes the file. The save goes on with a
// fresh one instead of failing.
fs::path raced_file;
// Counts how often the save created a temporary file, since the hook runs once for each.
int cleaner_runs = 0;
// Constructing `other` is enough to run the start-up cleaner; nothing is set in it. Later calls
// return at once, otherwise the replacement file would be taken too.
void another_instance_starts(const char*) {
    if (cleaner_runs++ > 0) return;
    Preferences other(raced_file);
}

TEST(Preferences, ASecondInstanceStartingInTheMiddleOfASaveNeverFailsIt) {
    testing::TempFolder tmp;
    raced_file = tmp / "preferences.json";
    cleaner_runs = 0;
    // Opened before the hook is set, so that the hook only acts on the save under test.
    Preferences prefs(raced_file);
    prefs.set_int("a", 7);
    set_temporary_created_hook(another_instance_starts);
    log::Capture capture;
    const bool saved = prefs.save();
    // Cleared before the checks, which open further stores and could otherwise trigger it.
    set_temporary_created_hook(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(cleaner_runs, 2);  // the first file was taken; the second was locked in time
    // Making a second temporary file is part of a normal save and is not reported to the user.
    EXPECT_TRUE(capture.messages(log::Level::Warning).empty());
    EXPECT_EQ(Preferences(raced_file).get_int("a"), 7);
    EXPECT_EQ(folder_entries(tmp.path()), std::vector<std::string>{"preferences.json"});
}

TEST(Preferences, ASaveThatCannotWriteKeepsTheOldFileAndSaysSo) {
    testing::TempFolder tmp;
    testing::write_bytes(tmp / "blocker", {'x'});  // a file where the data folder should be
    // The path runs through a regular file, so the folder cannot be created, whoever runs the
    // test. Taking away permissions would not stop root.
    Preferences prefs(tmp / "blocker" / "preferences.json");
    prefs.set_int("a", 1);
    log::Capture capture;
    EXPECT_FALSE(prefs.save());
    // The value stays marked as unsaved after the failure, so a later save still has it to write.
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(capture.messages(log::Level::Warning).size(), 1u);
    EXPECT_EQ(folder_entries(tmp.path()), std::vector<std::string>{"blocker"});
}

// The payload ties every value of one save together, so a mix of two saves would show.
std::string payload_for(int counter) {
    // The counter stands in every line, so a file made of two saves would hold two different
    // numbers. The text stops at the first whole line that reaches 262,144 bytes: for counter 10 a
    // line has 9 bytes, so 29,128 lines give 262,152. The size also keeps each save busy long
    // enough for a kill to land inside it.
    std::string unit = std::to_string(counter) + " é名\n";
    std::string out;
    while (out.size() < 256 * 1024) out += unit;
    return out;
}

TEST(Preferences, KilledInTheMiddleOfSavingLeavesTheOldOrTheNewFile) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the save's file writes are a sliver of its time, so random kills
    // rarely land inside them; the normal build runs this test, and other tests check the
    // save's memory use under the sanitizers.
    GTEST_SKIP() << "timing-based kill test runs in the normal build";
#endif
    testing::TempFolder tmp;
    const fs::path file = tmp / "preferences.json";
    // The fixed seed repeats the same delays on each run; where a kill lands still depends on the
    // machine.
    std::mt19937 random(12345);
    int last_counter = 0;
    int interrupted = 0;  // rounds killed between creating the new file and the rename
    // Runs at least 20 rounds, then stops once 3 kills have landed inside a save and some save has
    // completed. On a machine where that rarely happens, 200 rounds is the end.
    for (int round = 0; round < 200 && !(round >= 20 && interrupted >= 3 && last_counter > 0); ++round) {
        // A pipe from child to parent: the child writes one byte to saved[1] after each save, and
        // the parent reads from saved[0].
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves as fast as it can until it is killed (bounded, should the
            // parent die first), and says so after each completed save.
            ::close(saved[0]);
            log::Capture quiet;
            Preferences prefs(file);
            // Carries on from what the last round left on disk, so the counter grows over all
            // rounds and the parent can tell if it ever goes back.
            int counter = prefs.get_int("counter");
            for (int i = 0; i < 100000; ++i) {
                ++counter;
                // The three values all derive from one counter, which lets the parent check that
                // they come from the same save.
                prefs.set_int("counter", counter);
                prefs.set_string("payload", payload_for(counter));
                prefs.set_float("half", counter / 2.0f);
                prefs.save();
                const char done = 1;
                // _exit ends the child without running destructors or the test framework's exit
                // code, which belong to the parent.
                if (::write(saved[1], &done, 1) != 1) _exit(1);
            }
            _exit(0);
        }
        ::close(saved[1]);
        // Kill at a random moment after the first completed save of this round, so the kill
        // falls inside later saves however slow the build (sanitizers) makes them.
        char done = 0;
        // The parent has closed its own copy of the write end, so if the child dies early this
        // read returns 0 and the test fails instead of waiting forever.
        ASSERT_EQ(::read(saved[0], &done, 1), 1) << "the child never completed a save";
        // Waits 0 to 19,999 microseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        ::close(saved[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended by itself would mean that the kill interrupted nothing, and the round
        // would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        // Must be counted before a store is opened below, since opening removes the leftover. A
        // second entry beside preferences.json is the temporary file of the save that was cut off.
        if (folder_entries(tmp.path()).size() > 1) ++interrupted;

        log::Capture capture;
        Preferences prefs(file);
        // The message is only evaluated when the check fails, and then there is an entry 0 to
        // read.
        EXPECT_TRUE(capture.entries().empty()) << capture.entries()[0].message;
        EXPECT_TRUE(prefs.set_aside_file().empty());
        const int counter = prefs.get_int("counter");
        // A save that completed in an earlier round must never be lost, so the counter may not
        // fall.
        EXPECT_GE(counter, last_counter);
        if (counter > 0) {
            // The payload is rebuilt from the counter that was read. With 5 on disk, the text must
            // be exactly payload_for(5) and "half" must be 2.5.
            EXPECT_EQ(prefs.get_string("payload"), payload_for(counter));
            EXPECT_EQ(prefs.get_float("half"), counter / 2.0f);
        }
        last_counter = counter;
        // Opening removed whatever temporary file the killed save left.
        auto entries = folder_entries(tmp.path());
        if (counter > 0) {
            EXPECT_EQ(entries, std::vector<std::string>{"preferences.json"});
        }
    }
    EXPECT_GT(last_counter, 0) << "no save ever completed";
    // Guards the test itself: if every kill fell between two saves, the checks above would pass
    // without having tried an interrupted one.
    EXPECT_GT(interrupted, 0) << "no kill landed inside a save";
    std::cout << "kill rounds interrupted inside a save: " << interrupted << ", saves: " << last_counter << "\n";
}

}  // namespace
}  // namespace engine
