#include "canvas/region_fill.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>

#include "canvas/fill_row_scan.h"

namespace chromble::canvas {

using fill::load_pixel;

std::string_view to_string(FillResult result) {
    switch (result) {
        case FillResult::Filled: return "Filled";
        case FillResult::LonePixel: return "LonePixel";
        case FillResult::SeedRejected: return "SeedRejected";
        case FillResult::SeedOutOfRange: return "SeedOutOfRange";
        case FillResult::BadBuffers: return "BadBuffers";
    }
    return "?";
}

std::string_view to_string(RegionOperation operation) {
    switch (operation) {
        case RegionOperation::FloodFill: return "FloodFill";
        case RegionOperation::FloodFillWithTreshold: return "FloodFillWithTreshold";
        case RegionOperation::FloodFillMaskOnly: return "FloodFillMaskOnly";
        case RegionOperation::FloodFillMaskOnlyWithThreshold: return "FloodFillMaskOnlyWithThreshold";
        case RegionOperation::FloodFillMaskAndPixels: return "FloodFillMaskAndPixels";
        case RegionOperation::FloodFillMaskAndPixelsWithThreshold: return "FloodFillMaskAndPixelsWithThreshold";
        case RegionOperation::LockAreaFill: return "LockAreaFill";
        case RegionOperation::LockAreaFillMaskOnly: return "LockAreaFillMaskOnly";
        case RegionOperation::LockMaskFillWithThreshold: return "LockMaskFillWithThreshold";
        case RegionOperation::LockAreaFillWithThresholdMaskOnly: return "LockAreaFillWithThresholdMaskOnly";
    }
    return "?";
}

std::string_view to_string(FillPath path) {
    switch (path) {
        case FillPath::avx2: return "avx2";
        case FillPath::sse2: return "sse2";
        case FillPath::portable: return "portable";
    }
    return "?";
}

bool CanRunFillPath(FillPath path) {
    switch (path) {
        case FillPath::portable: return true;
        case FillPath::sse2:
#if CHROMBLE_FILL_SSE2
            return true;
#else
            return false;
#endif
        case FillPath::avx2:
#if CHROMBLE_FILL_AVX2
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

FillPath BestFillPath() {
    static const FillPath best = CanRunFillPath(FillPath::avx2)   ? FillPath::avx2
                                 : CanRunFillPath(FillPath::sse2) ? FillPath::sse2
                                                                  : FillPath::portable;
    return best;
}

namespace {

using Segment = RegionFill::Segment;

std::uint32_t pack(engine::Color32 c) { return fill::pack_pixel(c.r, c.g, c.b, c.a); }

const std::uint32_t kMarked = fill::pack_pixel(1, 0, 0, 0);

bool is_opaque_black(const std::uint8_t* rgba) {
    return rgba[3] != 0 && rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0;
}

bool same_colour(const std::uint8_t* rgba, engine::Color32 c) {
    return rgba[0] == c.r && rgba[1] == c.g && rgba[2] == c.b && rgba[3] == c.a;
}

bool usable(ConstPixelView view) { return view.data != nullptr && view.width > 0 && view.height > 0; }

bool overlap(const std::uint8_t* a, std::size_t a_size, const std::uint8_t* b, std::size_t b_size) {
    if (a == nullptr || b == nullptr || a_size == 0 || b_size == 0) return false;
    const std::less<const std::uint8_t*> before;
    return before(a, b + b_size) && before(b, a + a_size);
}

bool overlaps_lock(ConstPixelView view, const std::vector<std::uint8_t>& lockMask) {
    return overlap(view.data, view.byte_size(), lockMask.data(), lockMask.size());
}

// Zeroes every row of the lock mask that skip(row) does not exempt, in as few stretches as possible.
template <typename Skip>
void zero_rows(std::vector<std::uint8_t>& lockMask, int width, int height, Skip&& skip) {
    const std::size_t row_bytes = 4 * static_cast<std::size_t>(width);
    int row = 0;
    while (row < height) {
        if (skip(row)) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < height && !skip(end)) ++end;
        std::memset(lockMask.data() + row_bytes * static_cast<std::size_t>(row), 0,
                    row_bytes * static_cast<std::size_t>(end - row));
        row = end;
    }
}

// Makes the lock mask an all-zero buffer of the canvas's size. With `lazy`, only its size is
// settled and the entered rows are reset: the search writes each row's zeros along with its
// marks when it first enters the row, and finish_lock_mask zeroes the rows it never reached
// that may hold old marks, so every byte that needs it is written once.
// Returns whether the mask's old marks are known row by row.
bool start_lock_mask(std::vector<std::uint8_t>& lockMask, fill::LockRows& rows, int width, int height, bool lazy) {
    const std::size_t bytes = 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bool knows = rows.knows(lockMask, width, height) && lockMask.size() == bytes;
    if (lockMask.size() != bytes) {
        lockMask.assign(bytes, 0);  // only on first use or a canvas of another size
        rows.set_marked(lockMask, width, height, 0, 0);
        knows = rows.knows(lockMask, width, height);
    }
    if (lazy) {
        rows.entered.assign(static_cast<std::size_t>(height), 0);
        return knows;
    }
    if (knows) {
        const std::size_t row_bytes = 4 * static_cast<std::size_t>(width);
        const int begin = std::clamp(rows.marked_begin, 0, height);
        const int end = std::clamp(rows.marked_end, begin, height);
        std::memset(lockMask.data() + row_bytes * static_cast<std::size_t>(begin), 0,
                    row_bytes * static_cast<std::size_t>(end - begin));
    } else {
        std::memset(lockMask.data(), 0, bytes);
    }
    rows.set_marked(lockMask, width, height, 0, 0);
    return knows;
}

void finish_lock_mask(std::vector<std::uint8_t>& lockMask, fill::LockRows& rows, bool knows, int width, int height) {
    zero_rows(lockMask, width, height, [&](int row) {
        return rows.entered[static_cast<std::size_t>(row)] != 0 || !rows.needs_zeros(knows, row);
    });
    // Only rows the search wrote can hold its marks, and they are one stretch.
    int begin = 0;
    while (begin < height && !rows.entered[static_cast<std::size_t>(begin)]) ++begin;
    int end = height;
    while (end > begin && !rows.entered[static_cast<std::size_t>(end - 1)]) --end;
    rows.set_marked(lockMask, width, height, begin, end);
}

// The search every operation shares, once the seed has passed its rule. Reads the region from
// `source` (and, for a guided match, from `guide` too); paints it into `target` (kPaint) and marks it in the lock mask (kMark). Without
// kMark the painted colour itself keeps pixels from being taken twice, so `paint` must not
// match the seed.
//
// A span search: each step takes a stretch of a row whose neighbours on one side are done,
// finds the whole runs of region pixels that touch it, takes them, and queues the row beyond
// plus any part of the row behind that reaches past the stretch. Every pixel is read about once.
template <class Match, FillPath kPath, bool kPaint, bool kMark>
FillResult search_on(std::vector<Segment>& segments, fill::LockRows& lockRows, const Match& match,
                  const std::uint8_t* source, const std::uint8_t* guide, std::uint8_t* target, std::uint32_t paint,
                  std::vector<std::uint8_t>* lockMask, int width, int height, int x, int y, engine::PixelRect& taken) {
    const auto at = [width](int col, int row) {
        return 4 * (static_cast<std::size_t>(width) * static_cast<std::size_t>(row) + static_cast<std::size_t>(col));
    };

    // A seed with no matching neighbour is left alone; every other seed belongs to a region of
    // two pixels or more (the seed always matches itself), which is taken whole.
    const auto matches = [&](int col, int row) { return fill::matches_at(match, source, guide, at(col, row)); };
    const bool has_neighbour = (y > 0 && matches(x, y - 1)) || (x + 1 < width && matches(x + 1, y)) ||
                               (x > 0 && matches(x - 1, y)) || (y + 1 < height && matches(x, y + 1));
    if (!has_neighbour) {
        if constexpr (kMark) start_lock_mask(*lockMask, lockRows, width, height, false);
        return FillResult::LonePixel;
    }

    std::uint8_t* lock = nullptr;
    bool knows_lock = false;
    std::vector<std::uint8_t>& rowsEntered = lockRows.entered;
    if constexpr (kMark) {
        knows_lock = start_lock_mask(*lockMask, lockRows, width, height, true);
        lock = lockMask->data();
    }

    // A row that no step has entered yet holds no marks, so its first step need not read them;
    // that step also writes the row's zeros, between and around the runs it takes.
    fill::RowWalker<Match, kPath, kMark, kPaint, kMark> walker(match, source, lock, target, paint, kMarked, width,
                                                               height, guide);
    fill::RowWalker<Match, kPath, false, kPaint, kMark> fresh_walker(match, source, lock, target, paint, kMarked,
                                                                     width, height, guide);
    // A fresh row taken whole, from its first column to its last, is not written as it is found:
    // such rows lie next to each other in memory, and a stretch of them (`whole`) is written at
    // once by fill_long, lock marks and, when the fill reads another buffer than it paints, the
    // paint too. A search meanwhile skips those rows: nothing in them is left to take. So the
    // first run of a fresh row that starts at its first column is taken without its marks (and,
    // when the fill paints another buffer than it reads, without its paint: `scan` only reads),
    // and they are written once it is known not to reach the last column. Same bytes; what it
    // saves is the reading of those lines from memory before they are written (bench:
    // fill/*/blank/ours-cold).
    //
    // Not for a fill that reads and paints one buffer and marks (the threshold fill): it moves
    // only two streams, and with warm caches its marks cost less written along with the paint
    // than by a string store afterwards (bench: about 39 against 42 µs hot, for 104 against 88 cold).
    const bool defer_paint = kPaint && target != source;
    const bool defer_whole = kMark && (!kPaint || defer_paint || fill::is_guided<Match>);
    fill::RowWalker<Match, kPath, false, false, false> scan(match, source, nullptr, nullptr, 0, 0, width, height,
                                                            guide);
    fill::RowWalker<Match, kPath, false, kPaint, false> paint_walker(match, source, nullptr, target, paint, 0, width,
                                                                     height, guide);
    int whole_begin = 0, whole_end = 0;  // rows [whole_begin, whole_end): taken whole, not yet written
    constexpr std::size_t kWholeStretch = 64 * 1024;
    const auto write_whole = [&] {
        if (whole_end <= whole_begin) return;
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(whole_end - whole_begin);
        fill::fill_long(lock + at(0, whole_begin), count, kMarked);
        if (defer_paint) fill::fill_long(target + at(0, whole_begin), count, paint);
        whole_begin = whole_end = 0;
    };
    const auto take_whole = [&](int row) {
        if (whole_end > whole_begin && row == whole_begin - 1) {
            whole_begin = row;
        } else if (whole_end > whole_begin && row == whole_end) {
            whole_end = row + 1;
        } else {
            write_whole();
            whole_begin = row;
            whole_end = row + 1;
        }
        // Written a stretch at a time as the walk goes, the lines leave for memory while it
        // still reads (bench: cold, 64 KB stretches against whole ones, lock area 101 -> 85 µs).
        if (4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(whole_end - whole_begin) >= kWholeStretch)
            write_whole();
    };
    // Takes the run through columns [left, col] of a fresh row; returns its end.
    const auto take_fresh = [&](int row, int left, int col) {
        if constexpr (kMark) {
            if (left == 0 && defer_whole) {
                if (!defer_paint) paint_walker.take(left, col);
                const int end = defer_paint ? scan.take_rightward(col, width) : paint_walker.take_rightward(col, width);
                if (end == width) {
                    take_whole(row);
                } else if (defer_paint) {
                    fresh_walker.take(left, end);
                } else {
                    fill::fill_run(lock + at(left, row), end - left, kMarked);
                }
                return end;
            }
        }
        fresh_walker.take(left, col);
        return fresh_walker.take_rightward(col, width);
    };
    const auto enter_row = [&](int row) {
        if constexpr (kMark) {
            std::uint8_t& entered = rowsEntered[static_cast<std::size_t>(row)];
            if (!entered) {
                entered = 1;
                return true;
            }
        }
        return false;
    };
    const auto zero_lock = [&](int row, int from, int to) {
        if (to > from) std::memset(lock + at(from, row), 0, 4 * static_cast<std::size_t>(to - from));
    };
    const auto queue = [&](int left, int right, int row, int direction) {
        if (row >= 0 && row < height) segments.push_back({left, right, row, direction});
    };
    // The stretch beyond the last run a step took is walked next, straight from here rather
    // than through the work list: a large area is row after row of one run each, which then
    // costs no push, pop or reload of the list per row. Any order of the steps gives the same
    // region, so the results do not change (the equality tests compare every operation).
    Segment next{};
    bool has_next = false;
    const auto queue_ahead = [&](int left, int right, int row, int direction) {
        if (row < 0 || row >= height) return;
        if (has_next) segments.push_back(next);
        next = {left, right, row, direction};
        has_next = true;
    };
    // The box around every run taken, for the caller's upload: a few compares a run.
    int box_left = x, box_right = x + 1, box_bottom = y, box_top = y + 1;
    const auto take_box = [&](int left, int end, int row) {
        box_left = std::min(box_left, left);
        box_right = std::max(box_right, end);
        box_bottom = std::min(box_bottom, row);
        box_top = std::max(box_top, row + 1);
    };
    const auto step = [&](auto& w, const Segment& s, auto fresh) {
        w.select_row(s.row, s.row + s.direction);
        if (decltype(fresh)::value && defer_whole) {
            if (defer_paint) {
                scan.select_row(s.row, s.row + s.direction);
            } else {
                paint_walker.select_row(s.row, s.row + s.direction);
            }
        }
        int settled = 0;  // in a fresh row: lock columns before this one are written
        int col = s.left;
        while (col <= s.right) {
            // Most stretches start inside; the one-pixel test then spares a vector scan of the
            // row's first, not yet cached, pixels (about a tenth of a whole-canvas fill).
            if (!w.inside(col)) col = w.start_of_inside(col + 1, s.right + 1);
            if (col > s.right) break;
            int left = col;
            if (col == s.left) {
                left = w.start_of_run_through(col);
                if (left < s.left) queue(left, s.left - 1, s.row - s.direction, -s.direction);
            }
            int end;
            if constexpr (decltype(fresh)::value) {
                zero_lock(s.row, settled, left);
                end = take_fresh(s.row, left, col);
            } else {
                w.take(left, col);
                end = w.take_rightward(col, width);
            }
            take_box(left, end, s.row);
            settled = end;
            if (end - 1 > s.right) queue(s.right + 1, end - 1, s.row - s.direction, -s.direction);
            queue_ahead(left, end - 1, s.row + s.direction, s.direction);
            col = end + 1;  // column `end` is known not to be inside
        }
        if constexpr (decltype(fresh)::value) zero_lock(s.row, settled, width);
    };

    // The seed's row first: its run, then the rows above and below it.
    segments.clear();
    {
        enter_row(y);
        fresh_walker.select_row(y, y - 1);  // the row below is queued last, so walked first
        const int left = fresh_walker.start_of_run_through(x);
        fresh_walker.take(left, x);
        const int end = fresh_walker.take_rightward(x, width);
        take_box(left, end, y);
        if constexpr (kMark) {
            zero_lock(y, 0, left);
            zero_lock(y, end, width);
        }
        queue(left, end - 1, y + 1, 1);
        queue_ahead(left, end - 1, y - 1, -1);
    }

    for (;;) {
        Segment s;
        if (has_next) {
            s = next;
            has_next = false;
        } else if (!segments.empty()) {
            s = segments.back();
            segments.pop_back();
        } else {
            break;
        }
        if (s.row >= whole_begin && s.row < whole_end) continue;
        if (enter_row(s.row)) {
            step(fresh_walker, s, std::true_type{});
        } else {
            step(walker, s, std::false_type{});
        }
    }

    write_whole();
    if constexpr (kMark) finish_lock_mask(*lockMask, lockRows, knows_lock, width, height);
    taken = {box_left, box_bottom, box_right, box_top};
    return FillResult::Filled;
}

#if CHROMBLE_FILL_AVX2
// The AVX2 search is one function compiled for AVX2, with the walk inlined whole (flatten). The
// AVX2 kernels called a row at a time from code compiled without AVX2 made the fills slower
// than the SSE2 path (bench: fill/*/blank against fill/*/blank/ours-sse2).
template <class Match, bool kPaint, bool kMark>
[[gnu::target("avx2"), gnu::flatten]] FillResult search_avx2(std::vector<Segment>& segments, fill::LockRows& lockRows,
                                                           const Match& match, const std::uint8_t* source,
                                                           const std::uint8_t* guide, std::uint8_t* target,
                                                           std::uint32_t paint, std::vector<std::uint8_t>* lockMask,
                                                           int width, int height, int x, int y,
                                                           engine::PixelRect& taken) {
    return search_on<Match, FillPath::avx2, kPaint, kMark>(segments, lockRows, match, source, guide, target, paint,
                                                            lockMask, width, height, x, y, taken);
}
#endif

// The search on the given row path (see FillPath).
template <class Match, bool kPaint, bool kMark>
FillResult search(FillPath path, std::vector<Segment>& segments, fill::LockRows& lockRows, const Match& match,
                  const std::uint8_t* source, const std::uint8_t* guide, std::uint8_t* target, std::uint32_t paint,
                  std::vector<std::uint8_t>* lockMask, int width, int height, int x, int y,
                  engine::PixelRect& taken) {
    switch (path) {
#if CHROMBLE_FILL_AVX2
        case FillPath::avx2:
            return search_avx2<Match, kPaint, kMark>(segments, lockRows, match, source, guide, target, paint,
                                                     lockMask, width, height, x, y, taken);
#endif
#if CHROMBLE_FILL_SSE2
        case FillPath::sse2:
            return search_on<Match, FillPath::sse2, kPaint, kMark>(segments, lockRows, match, source, guide, target,
                                                                    paint, lockMask, width, height, x, y, taken);
#endif
        default:
            return search_on<Match, FillPath::portable, kPaint, kMark>(segments, lockRows, match, source, guide,
                                                                        target, paint, lockMask, width, height, x, y,
                                                                        taken);
    }
}

}  // namespace

FillResult RegionFill::Run(RegionOperation operation, const FillBuffers& buffers, int x, int y,
                           const FillSettings& settings) {
    changed_ = {};
    if (operation == RegionOperation::FloodFill) return FloodFill(buffers.pixels, x, y, settings);
    if (buffers.lockMask == nullptr) return FillResult::BadBuffers;
    std::vector<std::uint8_t>& lock = *buffers.lockMask;
    switch (operation) {
        case RegionOperation::FloodFill: break;
        case RegionOperation::FloodFillWithTreshold: return FloodFillWithTreshold(buffers.pixels, lock, x, y, settings);
        case RegionOperation::FloodFillMaskOnly:
            return FloodFillMaskOnly(buffers.pixels, buffers.mask, lock, x, y, settings);
        case RegionOperation::FloodFillMaskOnlyWithThreshold:
            return FloodFillMaskOnlyWithThreshold(buffers.pixels, buffers.mask, lock, x, y, settings);
        case RegionOperation::FloodFillMaskAndPixels:
            return FloodFillMaskAndPixels(buffers.pixels, buffers.mask, lock, x, y, settings);
        case RegionOperation::FloodFillMaskAndPixelsWithThreshold:
            return FloodFillMaskAndPixelsWithThreshold(buffers.pixels, buffers.mask, lock, x, y, settings);
        case RegionOperation::LockAreaFill: return LockAreaFill(buffers.pixels, lock, x, y, settings);
        case RegionOperation::LockAreaFillMaskOnly: return LockAreaFillMaskOnly(buffers.mask, lock, x, y, settings);
        case RegionOperation::LockMaskFillWithThreshold:
            return LockMaskFillWithThreshold(buffers.pixels, lock, x, y, settings);
        case RegionOperation::LockAreaFillWithThresholdMaskOnly:
            return LockAreaFillWithThresholdMaskOnly(buffers.mask, lock, x, y, settings);
    }
    return FillResult::BadBuffers;
}

FillResult RegionFill::CreateAreaLockMask(bool useThreshold, bool useMaskLayerOnly, const FillBuffers& buffers,
                                          int x, int y, const FillSettings& settings) {
    return Run(ChooseAreaLock(useThreshold, useMaskLayerOnly), buffers, x, y, settings);
}

FillResult RegionFill::FloodFill(PixelView pixels, int x, int y, const FillSettings& settings) {
    changed_ = {};
    if (!pixels.contains(x, y)) return FillResult::SeedOutOfRange;
    if (!usable(pixels)) return FillResult::BadBuffers;
    const std::uint8_t* seed = pixels.data + pixels.index(x, y);
    if (is_opaque_black(seed) && !settings.canDrawOnBlack) return FillResult::SeedRejected;
    if (same_colour(seed, settings.paintColor)) return FillResult::SeedRejected;
    const fill::ExactMatch match(load_pixel(seed));
    return search<fill::ExactMatch, true, false>(path_, segments_, lockRows_, match, pixels.data, nullptr, pixels.data,
                                                 pack(settings.paintColor), nullptr, pixels.width, pixels.height,
                                                 x, y, changed_);
}

FillResult RegionFill::FloodFillWithTreshold(PixelView pixels, std::vector<std::uint8_t>& lockMask, int x, int y,
                                             const FillSettings& settings) {
    changed_ = {};
    if (!pixels.contains(x, y)) return FillResult::SeedOutOfRange;
    if (!usable(pixels) || overlaps_lock(pixels, lockMask)) return FillResult::BadBuffers;
    const std::uint8_t* seed = pixels.data + pixels.index(x, y);
    if (is_opaque_black(seed) && !settings.canDrawOnBlack) return FillResult::SeedRejected;
    if (same_colour(seed, settings.paintColor)) return FillResult::SeedRejected;
    const fill::NearMatch match(load_pixel(seed), settings.paintThreshold);
    return search<fill::NearMatch, true, true>(path_, segments_, lockRows_, match, pixels.data, nullptr, pixels.data,
                                               pack(settings.paintColor), &lockMask, pixels.width, pixels.height, x,
                                               y, changed_);
}

namespace {

// The mask variants read `mask` and paint `pixels`: the two must be distinct and of one size.
bool mask_pair_ok(PixelView pixels, ConstPixelView mask, const std::vector<std::uint8_t>& lockMask) {
    return usable(pixels) && usable(mask) && mask.width == pixels.width && mask.height == pixels.height &&
           !overlap(pixels.data, pixels.byte_size(), mask.data, mask.byte_size()) && !overlaps_lock(pixels, lockMask) &&
           !overlaps_lock(mask, lockMask);
}

// Paints the marked pixels of `box` that lack the paint colour; returns the box around the ones
// it changed (empty: the area had the colour already).
engine::PixelRect paint_marked(PixelView pixels, const std::vector<std::uint8_t>& lockMask, engine::PixelRect box,
                               std::uint32_t paint) {
    engine::PixelRect changed;
    for (int row = box.y0; row < box.y1; ++row) {
        int first = box.x1, last = box.x0 - 1;
        std::uint8_t* p = pixels.data + pixels.index(0, row);
        const std::uint8_t* lock = lockMask.data() + pixels.index(0, row);
        for (int col = box.x0; col < box.x1; ++col) {
            if (lock[4 * col] == 0 || fill::load_pixel(p + 4 * col) == paint) continue;
            std::memcpy(p + 4 * col, &paint, 4);
            first = std::min(first, col);
            last = col;
        }
        if (last >= first) changed = changed.united({first, row, last + 1, row + 1});
    }
    return changed;
}

// The mask-only fills paint whatever the pixels hold, so a second tap on a filled area would
// repaint it unchanged. When the seed has the colour already, the area is marked first and
// only its pixels that differ are painted: the same bytes, and a change that is only theirs.
template <class Match>
FillResult fill_by_mask(FillPath path, std::vector<Segment>& segments, fill::LockRows& lockRows, const Match& match,
                        PixelView pixels, ConstPixelView mask, std::vector<std::uint8_t>& lockMask, int x, int y,
                        std::uint32_t paint, engine::PixelRect& changed) {
    if (fill::load_pixel(pixels.data + pixels.index(x, y)) != paint)
        return search<Match, true, true>(path, segments, lockRows, match, mask.data, nullptr, pixels.data, paint,
                                         &lockMask, pixels.width, pixels.height, x, y, changed);
    engine::PixelRect area;
    const FillResult result = search<Match, false, true>(path, segments, lockRows, match, mask.data, nullptr, nullptr,
                                                         0, &lockMask, pixels.width, pixels.height, x, y, area);
    if (result == FillResult::Filled) changed = paint_marked(pixels, lockMask, area, paint);
    return result;
}

}  // namespace

FillResult RegionFill::FloodFillMaskOnly(PixelView pixels, ConstPixelView mask, std::vector<std::uint8_t>& lockMask,
                                         int x, int y, const FillSettings& settings) {
    changed_ = {};
    if (!pixels.contains(x, y)) return FillResult::SeedOutOfRange;
    if (!mask_pair_ok(pixels, mask, lockMask)) return FillResult::BadBuffers;
    const std::uint8_t* seed = mask.data + mask.index(x, y);
    if (seed[3] == 0 && !settings.canDrawOnBlack) return FillResult::SeedRejected;
    const fill::ExactMatch match(load_pixel(seed));
    return fill_by_mask(path_, segments_, lockRows_, match, pixels, mask, lockMask, x, y, pack(settings.paintColor),
                        changed_);
}

FillResult RegionFill::FloodFillMaskOnlyWithThreshold(PixelView pixels, ConstPixelView mask,
                                                      std::vector<std::uint8_t>& lockMask, int x, int y,
                                                      const FillSettings& settings) {
    changed_ = {};
    if (!pixels.contains(x, y)) return FillResult::SeedOutOfRange;
    if (!mask_pair_ok(pixels, mask, lockMask)) return FillResult::BadBuffers;
    const std::uint8_t* seed = mask.data + mask.index(x, y);
    if (seed[3] != 0 && !settings.canDrawOnBlack) return FillResult::SeedRejected;
    if (same_colour(seed, settings.paintColor)) return FillResult::SeedRejected;
    const fill::NearMatch match(load_pixel(seed), settings.paintThreshold);
    return fill_by_mask(path_, segments_, lockRows_, match, pixels, mask, lockMask, x, y, pack(settings.paintColor),
                        changed_);
}

FillResult RegionFill::FloodFillWithinBounds(PixelView pixels, ConstPixelView bounds,
                                             std::vector<std::uint8_t>& lockMask, int x, int y,
                                             const FillSettings& settings) {
    changed_ = {};
    if (!pixels.contains(x, y)) return FillResult::SeedOutOfRange;
    if (!mask_pair_ok(pixels, bounds, lockMask)) return FillResult::BadBuffers;
    if (is_opaque_black(pixels.data + pixels.index(x, y)) && !settings.canDrawOnBlack) return FillResult::SeedRejected;
    // The bounds are read as a mask-only fill reads the mask.
    const fill::ExactMatch match(load_pixel(bounds.data + bounds.index(x, y)));
    return fill_by_mask(path_, segments_, lockRows_, match, pixels, bounds, lockMask, x, y, pack(settings.paintColor),
                        changed_);
}

namespace {

// The fills bounded by both layers share everything but the test on the painted colour.
template <class Inner>
FillResult mask_and_pixels(FillPath path, std::vector<Segment>& segments, fill::LockRows& lockRows, PixelView pixels,
                           ConstPixelView mask, std::vector<std::uint8_t>& lockMask, int x, int y,
                           const FillSettings& settings, engine::PixelRect& changed, const auto& make_inner) {
    if (!pixels.contains(x, y)) return FillResult::SeedOutOfRange;
    if (!mask_pair_ok(pixels, mask, lockMask)) return FillResult::BadBuffers;
    const std::uint8_t* seed = pixels.data + pixels.index(x, y);
    if (is_opaque_black(seed) && !settings.canDrawOnBlack) return FillResult::SeedRejected;
    if (same_colour(seed, settings.paintColor)) return FillResult::SeedRejected;
    const fill::GuidedMatch<Inner> match(make_inner(load_pixel(seed)), load_pixel(mask.data + mask.index(x, y)));
    return search<fill::GuidedMatch<Inner>, true, true>(path, segments, lockRows, match, pixels.data, mask.data,
                                                        pixels.data, pack(settings.paintColor), &lockMask,
                                                        pixels.width, pixels.height, x, y, changed);
}

}  // namespace

FillResult RegionFill::FloodFillMaskAndPixels(PixelView pixels, ConstPixelView mask,
                                              std::vector<std::uint8_t>& lockMask, int x, int y,
                                              const FillSettings& settings) {
    changed_ = {};
    return mask_and_pixels<fill::ExactMatch>(path_, segments_, lockRows_, pixels, mask, lockMask, x, y, settings,
                                             changed_, [](std::uint32_t seed) { return fill::ExactMatch(seed); });
}

FillResult RegionFill::FloodFillMaskAndPixelsWithThreshold(PixelView pixels, ConstPixelView mask,
                                                           std::vector<std::uint8_t>& lockMask, int x, int y,
                                                           const FillSettings& settings) {
    changed_ = {};
    const std::uint8_t threshold = settings.paintThreshold;
    return mask_and_pixels<fill::NearMatch>(path_, segments_, lockRows_, pixels, mask, lockMask, x, y, settings,
                                            changed_, [threshold](std::uint32_t seed) { return fill::NearMatch(seed, threshold); });
}

namespace {

// The lock-area operations share everything but the match test.
template <class Match>
FillResult lock_area(FillPath path, std::vector<Segment>& segments, fill::LockRows& lockRows, ConstPixelView source,
                     std::vector<std::uint8_t>& lockMask, int x, int y, const FillSettings& settings,
                     const auto& make_match) {
    if (!source.contains(x, y)) return FillResult::SeedOutOfRange;
    if (!usable(source) || overlaps_lock(source, lockMask)) return FillResult::BadBuffers;
    const std::uint8_t* seed = source.data + source.index(x, y);
    if (is_opaque_black(seed) && !settings.canDrawOnBlack) return FillResult::SeedRejected;
    const Match match = make_match(load_pixel(seed));
    engine::PixelRect marked;  // no pixel changes
    return search<Match, false, true>(path, segments, lockRows, match, source.data, nullptr, nullptr, 0, &lockMask,
                                      source.width, source.height, x, y, marked);
}

}  // namespace

FillResult RegionFill::LockAreaFill(ConstPixelView pixels, std::vector<std::uint8_t>& lockMask, int x, int y,
                                    const FillSettings& settings) {
    changed_ = {};
    const std::uint32_t paint = pack(settings.paintColor);
    return lock_area<fill::ExactSeedOrPaintMatch>(path_, segments_, lockRows_, pixels, lockMask, x, y, settings,
                                                  [paint](std::uint32_t seed) {
                                                      return fill::ExactSeedOrPaintMatch(seed, paint);
                                                  });
}

FillResult RegionFill::LockAreaFillMaskOnly(ConstPixelView mask, std::vector<std::uint8_t>& lockMask, int x, int y,
                                            const FillSettings& settings) {
    changed_ = {};
    return lock_area<fill::ExactMatch>(path_, segments_, lockRows_, mask, lockMask, x, y, settings,
                                       [](std::uint32_t seed) { return fill::ExactMatch(seed); });
}

FillResult RegionFill::LockMaskFillWithThreshold(ConstPixelView pixels, std::vector<std::uint8_t>& lockMask, int x,
                                                 int y, const FillSettings& settings) {
    changed_ = {};
    const std::uint32_t paint = pack(settings.paintColor);
    const std::uint8_t threshold = settings.paintThreshold;
    return lock_area<fill::NearSeedOrPaintMatch>(path_, segments_, lockRows_, pixels, lockMask, x, y, settings,
                                                 [paint, threshold](std::uint32_t seed) {
                                                     return fill::NearSeedOrPaintMatch(seed, paint, threshold);
                                                 });
}

FillResult RegionFill::LockAreaFillWithThresholdMaskOnly(ConstPixelView mask, std::vector<std::uint8_t>& lockMask,
                                                         int x, int y, const FillSettings& settings) {
    changed_ = {};
    const std::uint8_t threshold = settings.paintThreshold;
    return lock_area<fill::NearMatch>(path_, segments_, lockRows_, mask, lockMask, x, y, settings,
                                      [threshold](std::uint32_t seed) { return fill::NearMatch(seed, threshold); });
}

}  // namespace chromble::canvas
