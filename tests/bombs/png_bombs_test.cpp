// PNG bombs and damaged streams: each is refused, with one log line saying why, before more
// than the declared picture is inflated.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/png.h"
#include "tests/bombs/bomb_files.h"

namespace {

using engine::PngError;

TEST(PngBombs, EveryBombAndDamagedStreamIsRefusedForWhatItIs) {
    struct Case {
        const char* file;
        PngError error;
        const char* reason;
    } cases[] = {
        // Gigabytes of zeros behind a 16 x 16 picture: the chunk sizes alone give them away.
        {"surplus-1GiB.png", PngError::Corrupt, "extra compressed data (1061896 bytes for a 16x16 picture of 1040 bytes)"},
        {"surplus-4GiB.png", PngError::Corrupt, "extra compressed data (4247560 bytes for a 16x16 picture of 1040 bytes)"},
        {"surplus-interlaced-256MiB.png", PngError::Corrupt, "extra compressed data (265480 bytes for a 5x3 picture"},
        {"empty-blocks-16MiB.png", PngError::Corrupt, "extra compressed data (16777239 bytes for a 16x16 picture"},
        // Behind a large picture the surplus fits in the picture's size: inflating stops at
        // the last row.
        {"surplus-1GiB-large-picture.png", PngError::Corrupt, "damaged or extra compressed data"},
        {"empty-blocks-3MiB-large-picture.png", PngError::Corrupt, "extra compressed data after the last row"},
        // Damage that only shows once the rows are done is still damage.
        {"bad-adler-late.png", PngError::Corrupt, "damaged or extra compressed data"},
        {"bad-adler-16MiB-of-chunks.png", PngError::Corrupt, "more than 65536 chunks"},
        {"bad-final-block.png", PngError::Corrupt, "damaged or extra compressed data"},
        {"bad-final-block-16MiB-of-chunks.png", PngError::Corrupt, "more than 65536 chunks"},
        {"bad-final-block-1000-chunks.png", PngError::Corrupt, "damaged or extra compressed data"},
        {"no-final-block.png", PngError::Truncated, "Not enough compressed data"},
        {"chunk-before-header.png", PngError::Corrupt, "no IHDR chunk first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::log::Capture log;
        engine::PngReadResult r = engine::read_png(bombs::file(c.file));
        EXPECT_EQ(r.error, c.error) << r.reason;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_TRUE(r.image.rgba.empty());
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

TEST(PngBombs, TheCheckerRefusesWhatTheChunkSizesGiveAway) {
    for (const char* file : {"surplus-4GiB.png", "empty-blocks-16MiB.png", "chunk-before-header.png"}) {
        SCOPED_TRACE(file);
        engine::PngFileBytes bytes = engine::read_png_file(bombs::file(file));
        ASSERT_TRUE(bytes) << bytes.reason;
        engine::log::Capture log;
        EXPECT_FALSE(engine::check_png(bytes.bytes, file));
    }
}

}  // namespace
