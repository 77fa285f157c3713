/*
 * Turns the collected samples into the text table printed on standard output. A fixed, ordered
 * list of rows names the benchmark behind each figure, what to divide it by and which target it
 * has to meet. Printing looks each name up in the samples, takes medians, forms the ratios and
 * verdicts, and only then measures the columns, since padding depends on the widest cell.
 * Benchmark names are the sole link between a row and its samples, so a name that differs from the
 * registered one makes its row disappear without a message.
 */
#include "bench/results_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <tuple>

#include "bench/bench_names.h"
#include "bench/bench_pictures.h"
#include "canvas/region_fill.h"

namespace chromble::bench {

namespace {

using canvas::RegionOperation;

// The row's median divided by the median of another benchmark. When that other benchmark has no
// samples, the ratio is left out of the table.
struct Ratio {
    std::string denominator;  // benchmark name
    std::string label;        // e.g. "memset"
    double at_most = 0.0;     // a target: ratio <= at_most; 0 = no target
};

// One line of the table, filled by position in rows(), so a new field belongs at the end with a
// default value.
struct Row {
    std::string label;
    // The key into the samples map.
    std::string name;
    std::vector<Ratio> ratios;
    // Holds bytes instead of nanoseconds when `bytes` is set.
    double at_most_ns = 0.0;  // a target on the median itself; 0 = none
    // Only shown, never evaluated. The verdict comes from at_most and at_most_ns, so a changed
    // target has to be changed in both places.
    std::string target_text;
    bool bytes = false;       // the samples are bytes, not nanoseconds
};

// Keeps about three digits: 123.4 gives "123", 12.34 gives "12.3", 0.1234 gives "0.123". The
// branch is chosen before rounding, so 9.999 prints as "10.00". Below 0.01 the four decimals leave
// fewer digits: 0.00123 gives "0.0012".
std::string significant(double v) {
    char buf[32];
    if (!std::isfinite(v)) return "n/a";
    if (v >= 100) std::snprintf(buf, sizeof buf, "%.0f", v);
    else if (v >= 10) std::snprintf(buf, sizeof buf, "%.1f", v);
    else if (v >= 1) std::snprintf(buf, sizeof buf, "%.2f", v);
    else if (v >= 0.1) std::snprintf(buf, sizeof buf, "%.3f", v);
    else std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Takes nanoseconds and picks the unit before rounding: 1500 gives "1.50 µs", while 999.6 still
// counts as nanoseconds and gives "1000 ns".
std::string duration(double ns) {
    if (!std::isfinite(ns)) return "n/a";
    if (ns < 1e3) return significant(ns) + " ns";
    if (ns < 1e6) return significant(ns / 1e3) + " µs";
    if (ns < 1e9) return significant(ns / 1e6) + " ms";
    return significant(ns / 1e9) + " s";
}

// Decimal megabytes of 1,000,000 bytes, the unit in which the memory targets are written.
std::string megabytes(double bytes) {
    if (!std::isfinite(bytes)) return "n/a";
    return significant(bytes / 1e6) + " MB";
}

std::string thousands(std::size_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three. "1811920" gets one at i = 1 (six left) and at i = 4 (three left), giving
        // "1,811,920". The test on i keeps "580" from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Display width of a UTF-8 string: code points, which is what a terminal shows here.
std::size_t width(std::string_view s) {
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "µs" takes three
    // bytes but counts as 2, which keeps columns with µ, × and ≤ aligned.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The comparison comes before the subtraction because both widths are unsigned: for a string wider
// than w the difference would wrap to a huge count.
std::string pad(const std::string& s, std::size_t w) { return s + std::string(w > width(s) ? w - width(s) : 0, ' '); }

// Any name not tested here gets the one-pixel label, so a new scene needs a branch of its own.
std::string scene_label(const FillScene& s) {
    if (s.name == "blank") return "whole blank canvas (" + thousands(s.area) + " px)";
    if (s.name == "mid") return "mid-sized area (" + thousands(s.area) + " px)";
    if (s.name == "largest") return "largest area (" + thousands(s.area) + " px)";
    return "one-pixel area";
}

// The order of the pushes is the order of the printed lines. Labels that start with spaces are
// details of a row above them, so they have to stay below it.
std::vector<Row> rows() {
    std::vector<Row> out;
    out.push_back({"memset of the canvas buffer (1,811,920 B)", kMemsetName, {}, 0, ""});
    // A ratio written without a third value has at_most 0: it is shown but not judged.
    out.push_back({"memcpy of the canvas buffer", kMemcpyName, {{kMemsetName, "memset"}}, 0, ""});
    out.push_back({"memset of the canvas buffer, cold caches (evicted before each)", kMemsetColdName,
                   {{kMemsetName, "memset"}}, 0, ""});

    const RegionOperation operations[] = {RegionOperation::FloodFill, RegionOperation::FloodFillWithTreshold,
                                          RegionOperation::FloodFillMaskOnly,
                                          RegionOperation::FloodFillMaskOnlyWithThreshold,
                                          RegionOperation::FloodFillMaskAndPixels, RegionOperation::LockAreaFill};
    for (RegionOperation op : operations) {
        const std::string op_name(canvas::to_string(op));
        for (const FillScene& s : bench_pictures().scenes) {
            Row ours{op_name + " · " + scene_label(s), fill_name(op_name, s.name, "ours"), {}, 0, ""};
            const bool whole = s.name == "blank";
            // The lock area search marks pixels instead of painting them, and it gets no memset or
            // one-pixel target in this loop.
            const bool fill = op != RegionOperation::LockAreaFill;
            std::vector<std::string> targets;
            if (whole) {
                // Stays 0 for LockAreaFill, whose ratio to memset is then printed without a target
                // or an entry in the target text.
                double memset_target = 0.0;
                if (op == RegionOperation::FloodFill) memset_target = 3.0;
                else if (op == RegionOperation::FloodFillWithTreshold) memset_target = 3.2;
                else if (fill) memset_target = 4.0;  // the fills that search the mask layer
                ours.ratios.push_back({kMemsetName, "memset", memset_target});
                if (memset_target > 0) targets.push_back("≤ " + significant(memset_target) + "× memset");
            }
            // At most a fifth of OpenCV's time, asked only of the plain fill over the blank
            // canvas.
            const double opencv_target = whole && op == RegionOperation::FloodFill ? 0.2 : 0.0;
            ours.ratios.push_back({fill_name(op_name, s.name, "opencv"), "OpenCV", opencv_target});
            if (opencv_target > 0) targets.push_back("≤ " + significant(opencv_target) + "× OpenCV");
            ours.ratios.push_back({fill_name(op_name, s.name, "naive"), "naive"});
            if (s.name == "one_pixel" && fill) {
                ours.at_most_ns = 1000.0;
                targets.push_back("≤ 1 µs");
            }
            // Joins the targets with commas. The plain fill on the blank canvas gets "≤ 3.00×
            // memset, ≤ 0.200× OpenCV", and all of them have to hold for a "yes".
            for (std::size_t i = 0; i < targets.size(); ++i) ours.target_text += (i ? ", " : "") + targets[i];
            out.push_back(ours);
            if (whole) {
                // The same fill on the row paths a processor without AVX2, or an ARM build, takes.
                out.push_back({"    ours on the SSE2 row scans", fill_name(op_name, s.name, "ours-sse2"),
                               {{kMemsetName, "memset"}}, 0, ""});
                out.push_back({"    ours on the portable row scans (ARM builds)",
                               fill_name(op_name, s.name, "ours-portable"), {{kMemsetName, "memset"}}, 0, ""});
                // Cold: as in the app between two taps, nothing of the canvas in the caches.
                double cold_target = 0.0;
                if (op == RegionOperation::FloodFill) cold_target = 2.5;
                else if (op == RegionOperation::FloodFillWithTreshold) cold_target = 3.0;
                else if (fill) cold_target = 3.5;
                // Divides by the memset that also starts with evicted caches, so both sides of the
                // ratio pay for the same cold memory.
                Row cold{"    ours with cold caches", fill_name(op_name, s.name, "ours-cold"),
                         {{kMemsetColdName, "cold memset", cold_target}}, 0, ""};
                if (cold_target > 0) cold.target_text = "≤ " + significant(cold_target) + "× cold memset";
                out.push_back(cold);
            }
            // The peers get rows without ratios, so their absolute times can be read below ours. A
            // peer that was not run for this operation simply has no line.
            out.push_back({"    OpenCV cv::floodFill", fill_name(op_name, s.name, "opencv"), {}, 0, ""});
            out.push_back({"    naive two-queue walk", fill_name(op_name, s.name, "naive"), {}, 0, ""});
        }
    }

    // The fill the workspace runs, within the outline and the lines (the outline as its bounds).
    for (const FillScene& s : bench_pictures().scenes) {
        const bool whole = s.name == "blank";
        // Compared with FloodFillMaskAndPixels on the same scene, so the ratio shows what keeping
        // within the lines costs on top of that fill.
        Row row{std::string(kWithinLinesName) + " · " + scene_label(s), fill_name(kWithinLinesName, s.name, "ours"),
                {{fill_name("FloodFillMaskAndPixels", s.name, "ours"), "FloodFillMaskAndPixels"}}, 0, ""};
        if (whole) {
            row.ratios.push_back({kMemsetName, "memset", 4.0});
            row.target_text = "≤ 4× memset";
        }
        if (s.name == "one_pixel") {
            row.at_most_ns = 1000.0;
            row.target_text = "≤ 1 µs";
        }
        out.push_back(row);
        if (whole) {
            out.push_back({"    ours on the SSE2 row scans", fill_name(kWithinLinesName, s.name, "ours-sse2"),
                           {{kMemsetName, "memset"}}, 0, ""});
            out.push_back({"    ours on the portable row scans (ARM builds)",
                           fill_name(kWithinLinesName, s.name, "ours-portable"), {{kMemsetName, "memset"}}, 0, ""});
        }
    }
    // The denominator is the stamp itself, so the ratio reads as the share that marking adds to
    // each stamp.
    out.push_back({"line marks of a round-brush stamp r=32 along a stroke", kLineMarkName, {{circle_stroke_name(32), "the stamp along a stroke"}}, 0,
                   ""});
    out.push_back({"the next fill's bounds after a stroke (r=12, 700 px)", kLineBoundsName, {{kMemcpyName, "memcpy"}},
                   0, ""});

    for (int r : kCircleRadii) {
        for (bool additive : {true, false}) {
            Row row{"circle brush r=" + std::to_string(r) + (additive ? " additive" : " overwrite"),
                    circle_name(r, additive),
                    {},
                    0,
                    ""};
            // Of all the radii and modes in this loop, only the additive brush at r = 32 is
            // judged. The others print their ratio without a verdict.
            const bool target = r == 32 && additive;
            // "15 times faster" is stored as a ratio of at most 1/15, about 0.067. With 150 ns
            // against 3000 ns the ratio is 0.05, shown as "0.0500×", and the target is met.
            row.ratios.push_back({mypaint_name(r), "libmypaint", target ? 1.0 / 15.0 : 0.0});
            if (target) row.target_text = "≥ 15× faster than libmypaint";
            out.push_back(row);
        }
        out.push_back({"    libmypaint dab r=" + std::to_string(r) + " (hardness 1, opacity 0.5)", mypaint_name(r),
                       {}, 0, ""});
    }
    // Has two targets, and both must hold. 600 ns is within the 800 ns, but against a dab of
    // 15,000 ns the ratio is 0.04, over 1/30, so the verdict is "NO (1.20× the target)".
    out.push_back({"circle brush r=32 additive along a stroke (moving centre)",
                   circle_stroke_name(32),
                   {{mypaint_name(32), "libmypaint", 1.0 / 30.0}},
                   800.0,
                   "≤ 0.8 µs, ≥ 30× faster than libmypaint"});
    out.push_back({"circle brush r=32 additive along a stroke under a lock area", circle_stroke_name(32) + "/lock",
                   {{mypaint_name(32), "libmypaint"}}, 0, ""});
    out.push_back({"circle brush r=32 overwrite along a stroke", kCircleOverwriteStrokeName, {}, 0, ""});
    out.push_back({"circle brush r=32 overwrite along a stroke, smooth edge", kCircleSmoothStrokeName,
                   {{kCircleOverwriteStrokeName, "the hard edge"}}, 0, ""});
    out.push_back({"shape brush 64 px (additive)", kShapeName, {{mypaint_name(32), "libmypaint r=32"}}, 0, ""});
    out.push_back({"tap on an outline: nearest clear pixel, lines all around (worst case)", kFillSeedName, {}, 50000.0,
                   "≤ 50 µs"});
    out.push_back({"tap on an outline: nearest clear pixel, one a few pixels off", std::string(kFillSeedName) + "/near",
                   {}, 50000.0, "≤ 50 µs"});
    out.push_back({"pattern disc r=32 (additive)", kPatternName, {{mypaint_name(32), "libmypaint r=32"}}, 2000.0,
                   "≤ 2 µs"});
    out.push_back({"pattern disc r=32 (additive) under a lock area", std::string(kPatternName) + "/lock",
                   {{mypaint_name(32), "libmypaint r=32"}}, 2000.0, "≤ 2 µs"});
    out.push_back({"pattern disc r=32 (additive) along a stroke (moving centre)", kPatternStrokeName,
                   {{mypaint_name(32), "libmypaint r=32"}}, 0, ""});
    out.push_back({"frame: 2000-px stroke r=32 (line walker) + upload of its rectangle", kFrameName,
                   {{kMemsetName, "memset"}}, 200000.0, "≤ 0.2 ms"});
    out.push_back({"    the upload alone (load_raw_texture_rect + apply)", kUploadName, {{kMemsetName, "memset"}}, 0,
                   ""});
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{2560, 1600}}) {
        for (bool two : {true, false}) {
            // Of the four combinations of size and cores, only 1280 wide on two cores has a
            // target: 1.5e6 ns, which is 1.5 ms.
            const bool target = w == 1280 && two;
            out.push_back({"painting frame of the colouring screen " + std::to_string(w) + " × " + std::to_string(h) +
                               (two ? ", two cores" : ", all cores") + " (input, paint, upload, render, present)",
                           loop_paint_name(w, h, two), {}, target ? 1.5e6 : 0.0, target ? "≤ 1.5 ms" : ""});
        }
    }
    // The false picks the all-cores headless run as the denominator, not the two-core run that
    // carries the 1.5 ms target.
    out.push_back({"    the same painting frame in a window (Xvfb) 1280 × 800, CPU per frame",
                   loop_name("paint-window", 1280, 800),
                   {{loop_paint_name(1280, 800, false), "headless", 2.0}},
                   0,
                   "≤ 2× headless"});
    // Appends two detail rows for a window benchmark, found under its name plus "/others" and
    // "/pacing". They land wherever the list ends at that moment, so call it right after pushing
    // the row they explain.
    const auto window_parts = [&out](const std::string& name) {
        out.push_back({"        of it, threads other than the frame's", name + "/others", {{name, "the frame"}}, 0, ""});
        out.push_back({"        beside it, waking from the 16 ms pacing sleep alone (this machine)", name + "/pacing",
                       {{name, "the frame"}}, 0, ""});
    };
    window_parts(loop_name("paint-window", 1280, 800));
    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{3840, 2160}}) {
        const std::string size = std::to_string(w) + " × " + std::to_string(h);
        out.push_back({"fill-drag frame that changes nothing " + size + " (finger held in fill mode, moving)",
                       loop_name("filldrag", w, h), {}, 50000.0, "≤ 0.05 ms"});
        out.push_back({"    the same in a window (Xvfb), CPU per frame", loop_name("filldrag-window", w, h), {}, 50000.0,
                       "≤ 0.05 ms"});
        window_parts(loop_name("filldrag-window", w, h));
        const std::string tap = loop_name("filltap", w, h);
        // The "/budget" sample has no row of its own and serves only as a denominator. A limit of
        // 1.0 means the tap frame may take as long as that budget but no longer. The ratio to the
        // fill alone is for information.
        out.push_back({"fill tap frame " + size + " (press that fills an area: fill, upload, render)", tap,
                       {{tap + "/budget", "(2 × fill + redraw)", 1.0}, {tap + "/fill_alone", "the fill alone"}},
                       0,
                       "≤ 2 × fill + redraw of its rectangle"});
        out.push_back({"    the fill alone (same area and seed)", tap + "/fill_alone", {}, 0, ""});
        out.push_back({"    a frame redrawing only the filled rectangle", tap + "/redraw_alone", {}, 0, ""});
    }
    out.push_back({"    fill tap frame in a window (Xvfb) 1280 × 800, CPU per frame", loop_name("filltap-window", 1280, 800),
                   {{loop_name("filltap", 1280, 800), "headless"}}, 0, ""});
    // The copy of the same bytes is the yardstick: turning the colours in place may take at most a
    // fifth longer.
    out.push_back({"window present: a 1280 × 800 frame drawn in the BGRA window surface, red and blue turned in place",
                   kPresentSwapName, {{kPresentCopyName, "memcpy", 1.2}}, 0, "≤ 1.2× memcpy"});
    out.push_back({"    a frame of its own copied into a BGRA surface, red and blue swapped", kPresentCopySwapName,
                   {{kPresentCopyName, "memcpy"}}, 0, ""});
    out.push_back({"    memcpy of the same bytes", kPresentCopyName, {}, 0, ""});
    out.push_back({"undo on the canvas: the newest step (a fill), with copy and upload", kUndoNewestName,
                   {{kMemcpyName, "memcpy"}}, 5e6, "≤ 5 ms"});
    out.push_back({"undo on the canvas: the step that changed the most", kUndoLargestName, {{kMemcpyName, "memcpy"}},
                   5e6, "≤ 5 ms"});
    out.push_back({"    recording a stroke's step (r=12, 700 px)", kUndoRecordName, {{kMemcpyName, "memcpy"}}, 0, ""});
    // Compared with the row above, where the whole picture is compared, so the ratio shows what
    // knowing the changed area saves.
    out.push_back({"    the same, told the area changed since the last copy", kUndoRecordWithinName,
                   {{kUndoRecordName, "whole compare"}}, 0, ""});
    out.push_back({"    recording a fill tap's step (the largest area) with the line marks, whole picture compared",
                   kUndoRecordFillName, {{kMemcpyName, "memcpy"}}, 0, ""});
    out.push_back({"    the same, told the area the fill changed", kUndoRecordFillWithinName,
                   {{kUndoRecordFillName, "whole compare"}}, 0, ""});
    out.push_back({"canvas set-up: scene 2 (canvas over the outline) loaded + first frame", kCanvasSetupName, {}, 0,
                   ""});
    out.push_back({"idle frame of that scene, headless (nothing touched)", kSteadyFrameName, {}, 50000.0,
                   "≤ 0.05 ms"});
    out.push_back({"    a frame of it that redraws everything (World::mark_changed)", kFullRedrawName, {}, 0, ""});
    // These names are written out here instead of taken from a shared constant, so renaming the
    // benchmark means changing the text here as well.
    out.push_back({"render: 1280 × 800 frame of the canvas page quad (paint under its mask), sampling maps",
                   "render/canvas_quad/maps", {{"render/canvas_quad/per_pixel", "per pixel"}}, 0, ""});
    out.push_back({"    the same sampled per pixel", "render/canvas_quad/per_pixel", {}, 0, ""});
    out.push_back({"render: 1280 × 800 frame of a full-screen bilinear picture quad, sampling maps",
                   "render/picture_quad/maps", {{"render/picture_quad/per_pixel", "per pixel"}}, 0, ""});
    out.push_back({"    the same sampled per pixel", "render/picture_quad/per_pixel", {}, 0, ""});
    // The sample is CPU time in nanoseconds per second of running, so 1e7 ns is 10 ms in 1000 ms,
    // or 1%.
    out.push_back({"idle window under Xvfb on the gate: CPU time per second (1% of a core = 10 ms)", kIdleWindowName,
                   {}, 1e7, "≤ 1% of a core"});
    out.push_back({"    the same on the main menu", kIdleMenuName, {}, 1e7, "≤ 1% of a core"});
    out.push_back({"    the same on the colouring screen", kIdleWorkspaceName, {}, 1e7, "≤ 1% of a core"});
    for (const auto& [w, h, mb] : {std::tuple{1280, 800, 40.0}, std::tuple{3840, 2160, 60.0}}) {
        // Here the limit is in bytes: 40 becomes 4e7. The same number makes the target text, which
        // reads "≤ 40.0 MB".
        Row row{"memory: peak RSS in a window " + std::to_string(w) + " × " + std::to_string(h) +
                    " after a scripted painting run",
                window_memory_name(w, h), {}, mb * 1e6, "≤ " + significant(mb) + " MB"};
        // Without this flag a value of 40,000,000 would be printed as "40.0 ms".
        row.bytes = true;
        out.push_back(row);
    }
    out.push_back({"app: start headless to its first drawn frame", kLaunchName, {}, 0, ""});
    out.push_back({"app: start in a window (Xvfb) to its first frame shown (reported after the present)",
                   kWindowStartName, {}, 1e8, "≤ 0.1 s"});
    out.push_back({"    the same run until the process has ended (--frames 1)", kWindowStartExitName, {}, 0, ""});
    out.push_back({"    the same start, cold: the page cache dropped before each run", kWindowColdStartName, {}, 8e7,
                   "≤ 80 ms"});
    out.push_back({"    the cold run until the process has ended", kWindowColdStartExitName, {}, 0, ""});
    out.push_back({"ui: a 1280x800 frame of 100 widgets + 3 labels, laid out again and drawn",
                   "ui/frame/100_widgets_3_labels", {{kMemsetName, "memset"}}, 0, ""});
    out.push_back({"ui: one label's text changed and set again", "ui/label_change", {}, 0, ""});
    // A tap of this kind is a single frame, so its target is an absolute time: 50e6 ns is 50 ms.
    out.push_back({"tap on a category -> picture grid drawn (one frame)", kGridOpenName, {}, 50e6, "≤ 50 ms"});
    out.push_back({"    tap on play -> mode choice drawn, a light panel", kPanelOpenName, {}, 0, ""});
    out.push_back({"tap on My pictures -> the screen over 500 kept pictures drawn (one frame)", kMyPicturesOpenName, {},
                   100e6, "≤ 100 ms"});
    out.push_back({"keep a 580 x 781 picture: the frame's part (copy and hand-over)", kKeepHandOverName, {}, 0, ""});
    out.push_back({"    the worker's part (encode, safe write, thumbnail)", kKeepWorkerName, {}, 0, ""});
    out.push_back({"reopen a kept 580 x 781 picture from the disk (read, check, unpack)", kKeepReopenName, {}, 0, ""});
    return out;
}

}  // namespace

// Sorts a copy, so the sample keeps its order. An even count takes the mean of the middle two: 1,
// 2, 4, 9 gives 3. No values give NaN, which the formatting helpers turn into "n/a".
double median_ns(const Sample& sample) {
    if (sample.ns.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v = sample.ns;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void print_table(const std::map<std::string, Sample>& samples, const RunFacts& facts) {
    // A name without samples gives NaN instead of an error, and the ratio loop below recognises
    // that as "cannot be computed".
    const auto median_of = [&](const std::string& name) {
        const auto it = samples.find(name);
        return it == samples.end() ? std::numeric_limits<double>::quiet_NaN() : median_ns(it->second);
    };
    // The heading shows the largest count found, so a benchmark with fewer samples than the rest
    // does not lower it.
    std::size_t repetitions = 0;
    for (const auto& [name, s] : samples) repetitions = std::max(repetitions, s.ns.size());

    std::vector<std::vector<std::string>> table;
    table.push_back({"figure", "median (min – max)", "ratio", "target", "met?"});
    for (const Row& row : rows()) {
        const auto found = samples.find(row.name);
        if (found == samples.end()) continue;  // filtered out, or not built on this tree
        // A benchmark that reported an error keeps its line and its target, with the message in
        // the ratio column and no verdict. This comes before any use of the values.
        if (!found->second.error.empty()) {
            table.push_back({row.label, "skipped", found->second.error, row.target_text, ""});
            continue;
        }
        const double m = median_ns(found->second);
        std::string ratios;
        bool has_target = row.at_most_ns > 0;
        // A row without an absolute target starts as met, and the ratios below can only turn that
        // to false.
        bool met = !(row.at_most_ns > 0) || m <= row.at_most_ns;
        // How far the worst figure is over its limit, as a multiple. 60 µs against 50 µs gives
        // 1.2, and ratio targets can raise it further.
        double worst_over = row.at_most_ns > 0 ? m / row.at_most_ns : 0.0;
        bool unknown = false;  // a target's denominator was not run (filtered out)
        for (const Ratio& r : row.ratios) {
            const double q = m / median_of(r.denominator);
            // Catches a denominator that was not run (NaN) and one whose median is zero
            // (infinity). Only a ratio with a target makes the verdict uncertain. One for
            // information is just dropped.
            if (!std::isfinite(q)) {
                unknown = unknown || r.at_most > 0;
                continue;
            }
            ratios += (ratios.empty() ? "" : ", ") + significant(q) + "× " + r.label;
            if (r.at_most > 0) {
                has_target = true;
                if (q > r.at_most) met = false;
                worst_over = std::max(worst_over, q / r.at_most);
            }
        }
        std::string verdict;
        // A missed target outranks one that could not be checked, and that outranks "yes", so a
        // partial run never claims full success. Rows without targets leave the cell empty.
        if (!met) verdict = "NO (" + significant(worst_over) + "× the target)";
        else if (unknown) verdict = "n/a";
        else if (has_target) verdict = "yes";
        // The spread of the repetitions beside the median: a reader sees how steady the run was.
        const auto [lo, hi] = std::minmax_element(found->second.ns.begin(), found->second.ns.end());
        const auto show = [&](double v) { return row.bytes ? megabytes(v) : duration(v); };
        std::string median = show(m);
        // With one sample the lowest and highest equal the median, so the range is left out.
        if (found->second.ns.size() > 1) median += " (" + show(*lo) + " – " + show(*hi) + ")";
        table.push_back({row.label, median, ratios, row.target_text, verdict});
    }
    // A negative value means that the figure was not measured, and the row is then left out. The
    // same holds for memory_kb below.
    if (facts.undo_bytes >= 0) {
        constexpr double kMiB = 1024.0 * 1024.0;
        // The canvas copy counts towards the limit along with the steps. The verdict compares
        // bytes with 8e6, while the cells show MiB, where that limit would read 7.63.
        const double with_copy = static_cast<double>(facts.undo_bytes) + static_cast<double>(kCanvasBytes);
        char mb[64];
        std::snprintf(mb, sizeof mb, "%.2f MiB", static_cast<double>(facts.undo_bytes) / kMiB);
        char total[64];
        std::snprintf(total, sizeof total, "%.2f MiB with the undo copy", with_copy / kMiB);
        table.push_back({"memory: 30 undo steps, strokes and fills on the outline", mb, total, "≤ 8 MB with the copy",
                         with_copy <= 8e6 ? "yes" : "NO"});
    }
    if (facts.memory_kb >= 0) {
        char mb[32];
        // Converts units of 1024 bytes to decimal megabytes: 40,000 becomes 40.96, which misses
        // the target and shows "1.02×". Inside this block the name hides the megabytes function
        // above.
        const double megabytes = static_cast<double>(facts.memory_kb) * 1024.0 / 1e6;
        std::snprintf(mb, sizeof mb, "%.1f MB", megabytes);
        const double target = 40.0;
        table.push_back({"memory: peak RSS of a headless run that paints", mb, "", "≤ 40 MB",
                         megabytes <= target ? "yes" : "NO (" + significant(megabytes / target) + "× the target)"});
    }
    // One width for each column. Every line pushed to the table has exactly five cells, and a
    // sixth would index past the end of this vector.
    std::vector<std::size_t> widths(5, 0);
    for (const auto& line : table) {
        // Measured in displayed characters, not bytes, to match what pad adds.
        for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], width(line[c]));
    }

    std::printf("Chromble canvas benchmarks: 580 x 781 canvas, RGBA8 (1,811,920 bytes)\n");
    std::printf("machine:  %u cores, %s\n", facts.cores, facts.cpu.c_str());
    std::printf("compiler: %s\n", facts.compiler.c_str());
    std::printf("flags:    %s\n", facts.build_flags.c_str());
    std::printf("picture:  %s; %s\n", facts.picture_source.c_str(), facts.picture_note.c_str());
    std::printf("load:     %s\n", facts.load.c_str());
    std::printf("medians of %zu repetitions; ratios are median / median\n\n", repetitions);
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string line;
        for (std::size_t c = 0; c < table[i].size(); ++c) {
            // The last cell is not padded. An empty one would still leave the padding of the cells
            // before it, which the trimming below removes.
            line += c + 1 < table[i].size() ? pad(table[i][c], widths[c]) + "  " : table[i][c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
        if (i == 0) {
            std::size_t total = 0;
            // Each column counts its width plus the two spaces after it. The last column has no
            // such gap, so two are taken off again for the rule under the heading.
            for (std::size_t w : widths) total += w + 2;
            std::printf("%s\n", std::string(total - 2, '-').c_str());
        }
    }
    if (!facts.memory_note.empty()) std::printf("\nmemory: %s\n", facts.memory_note.c_str());
}

}  // namespace chromble::bench
