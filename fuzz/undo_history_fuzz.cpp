// The undo history: strokes (rectangles of a colour), undo, redo, clears, new limits and
// pictures of another size, in any order. Every undo and redo gives back exactly the picture
// the step left, the history never claims steps that did not happen, and it stays within its
// byte limit but for the one newest step.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "canvas/undo_history.h"

namespace {

using Picture = std::vector<std::uint8_t>;

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool more() const { return at < size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

void paint(Picture& p, int width, int height, Reader& in) {
    const int x0 = in.next() % width, y0 = in.next() % height;
    const int w = 1 + in.next() % width, h = 1 + in.next() % height;
    const std::uint8_t c = in.next();
    for (int y = y0; y < std::min(height, y0 + h); ++y)
        for (int x = x0; x < std::min(width, x0 + w); ++x)
            for (int k = 0; k < 4; ++k) p[(std::size_t(y) * width + x) * 4 + k] = std::uint8_t(c + k * 51);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    // A size that leaves partial tiles at the right and top edges.
    int width = 70, height = 45;
    Picture pixels(std::size_t(width) * height * 4, 255);
    chromble::canvas::UndoHistory history;
    std::size_t max_bytes = 64u << 10;
    history.SetLimits(8, max_bytes);
    std::vector<Picture> back, forward;  // what undo and redo must give, the next one last

    for (int op = 0; in.more() && op < 256; ++op) {
        switch (in.next() % 7) {
            case 0:
            case 1: {  // a stroke
                Picture before = pixels;
                paint(pixels, width, height, in);
                const bool recorded = history.Record(before, pixels, width, height);
                if (recorded != (before != pixels)) std::abort();
                if (recorded) {
                    back.push_back(std::move(before));
                    forward.clear();
                }
                break;
            }
            case 2:
            case 3: {  // undo or redo
                const bool undo = in.next() & 1;
                std::vector<Picture>& from = undo ? back : forward;
                std::vector<Picture>& to = undo ? forward : back;
                const std::size_t claimed = undo ? history.undo_count() : history.redo_count();
                if (claimed > from.size()) std::abort();
                const Picture now = pixels;
                const bool took = undo ? history.Undo(pixels) : history.Redo(pixels);
                if (took != (claimed > 0)) std::abort();
                if (!took) {
                    if (pixels != now) std::abort();
                    break;
                }
                if (pixels != from.back()) std::abort();
                from.pop_back();
                to.push_back(now);
                break;
            }
            case 4:
                history.Clear();
                back.clear();
                forward.clear();
                break;
            case 5: {
                static constexpr std::size_t byte_limits[] = {0, 4u << 10, 64u << 10, 1u << 20};
                const int steps = in.next() % 12;  // 0 counts as 1
                max_bytes = byte_limits[in.next() % 4];
                history.SetLimits(steps, max_bytes);
                break;
            }
            case 6: {  // another picture size: the old steps are forgotten
                const int w = 1 + in.next() % 100, h = 1 + in.next() % 100;
                if (w == width && h == height) break;  // the same size is the same picture
                width = w;
                height = h;
                Picture fresh(std::size_t(width) * height * 4, 255);
                pixels = fresh;
                paint(pixels, width, height, in);
                back.clear();
                forward.clear();
                if (history.Record(fresh, pixels, width, height)) back.push_back(std::move(fresh));
                if (history.undo_count() != back.size() || history.redo_count() != 0) std::abort();
                break;
            }
        }
        // Limits drop the oldest steps back and the furthest steps forward.
        if (history.undo_count() > back.size() || history.redo_count() > forward.size()) std::abort();
        back.erase(back.begin(), back.end() - long(history.undo_count()));
        forward.erase(forward.begin(), forward.end() - long(history.redo_count()));
        if (max_bytes > 0 && history.stored_bytes() > max_bytes && history.undo_count() + history.redo_count() > 1)
            std::abort();
    }
    return 0;
}
