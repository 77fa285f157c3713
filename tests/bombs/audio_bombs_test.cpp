// Sound bombs: valid files that promise more sound than a clip may hold. Each is refused from its header, with
// one log line, before anything is decoded or converted.

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "tests/bombs/bomb_files.h"

namespace {

TEST(AudioBombs, OverlongClipsAreRefusedFromTheirHeader) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"wav-64MiB-8bit-mono-1000Hz.wav", "too long (67109 s; at most 600 s)"},
        {"wav-8MiB-8bit-mono-1000Hz.wav", "too long (8389 s; at most 600 s)"},
        {"ogg-11-minutes.ogg", "too long (660 s; at most 600 s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::log::Capture log;
        EXPECT_FALSE(engine::AudioClip::load_file(bombs::file(c.file)));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].message, "AUDIO: " + bombs::file(c.file).string() + ": " + c.reason);
    }
}

}  // namespace
