#pragma once
// Benchmark names, shared by the registrations and the table that reads their medians.

#include <string>
#include <string_view>

namespace chromble::bench {

// "fill/<operation>/<scene>/<contender>", contender "ours", "ours-sse2", "ours-portable" (the
// row scans a processor without AVX2, or an ARM build, takes), "opencv" or "naive".
inline std::string fill_name(std::string_view operation, std::string_view scene, std::string_view contender) {
    return "fill/" + std::string(operation) + "/" + std::string(scene) + "/" + std::string(contender);
}

// "circle/r<radius>/<additive|overwrite>", "mypaint/r<radius>".
inline std::string circle_name(int radius, bool additive) {
    return "circle/r" + std::to_string(radius) + (additive ? "/additive" : "/overwrite");
}
// The same stamp with its centre moving along a stroke, a stamp every radius / 2 + 1 pixels.
inline std::string circle_stroke_name(int radius) { return "circle/r" + std::to_string(radius) + "/additive/stroke"; }
inline constexpr const char* kCircleOverwriteStrokeName = "circle/r32/overwrite/stroke";
inline constexpr const char* kCircleSmoothStrokeName = "circle/r32/overwrite/smooth/stroke";
inline std::string mypaint_name(int radius) { return "mypaint/dab/r" + std::to_string(radius); }

inline constexpr const char* kMemsetName = "floor/memset";
inline constexpr const char* kMemcpyName = "floor/memcpy";
// The memset with cold caches: before each one 64 MB written elsewhere and the buffer evicted,
// as in an app between taps; the fills' "ours-cold" contender does the same (flush_caches).
inline constexpr const char* kMemsetColdName = "floor/memset/cold";
// What the window's pixel order costs now that frames are drawn in the window surface: shaded
// pixels turned to BGRA in place (the present itself copies nothing); and the copy into a
// surface the frame could not be drawn in.
inline constexpr const char* kPresentSwapName = "present/swap_red_blue_in_place/1280x800";
inline constexpr const char* kPresentCopySwapName = "present/swap_red_blue_copy/1280x800";
inline constexpr const char* kPresentCopyName = "present/memcpy/1280x800";
inline constexpr const char* kShapeName = "stamp/shape64";
// The nearest clear pixel of the outline layer within a fingertip (40 px) of a tap on lines.
inline constexpr const char* kFillSeedName = "fill seed/on lines r=40";
// The fill within the outline and the round brush's lines (RegionFill::FloodFillWithinBounds),
// named as a fill operation; what the line layer adds to a stamp and to the next fill.
inline constexpr const char* kWithinLinesName = "FloodFillWithinBounds";
inline constexpr const char* kLineMarkName = "lines/mark r32 stamp";
inline constexpr const char* kLineBoundsName = "lines/bounds after a stroke r=12 700 px";
inline constexpr const char* kPatternName = "stamp/pattern/r32";
// The same disc with its centre moving along a stroke, as circle_stroke_name.
inline constexpr const char* kPatternStrokeName = "stamp/pattern/r32/stroke";
inline constexpr const char* kFrameName = "frame/stroke2000/r32+upload";
inline constexpr const char* kUploadName = "frame/upload";
inline constexpr const char* kLaunchName = "setup/app_first_frame";
inline constexpr const char* kCanvasSetupName = "setup/canvas_first_frame";
inline constexpr const char* kSteadyFrameName = "setup/canvas_steady_frame";
inline constexpr const char* kFullRedrawName = "setup/canvas_full_redraw";

// "loop/paint/<w>x<h>/<all|two>": a painting frame of the app end to end, per frame.
inline std::string loop_paint_name(int width, int height, bool two_cores) {
    return "loop/paint/" + std::to_string(width) + "x" + std::to_string(height) + (two_cores ? "/two" : "/all");
}
// "loop/<kind>/<w>x<h>": filldrag, filltap (and "/fill_alone"), and their "-window" kinds.
inline std::string loop_name(std::string_view kind, int width, int height) {
    return "loop/" + std::string(kind) + "/" + std::to_string(width) + "x" + std::to_string(height);
}
// "window/memory/<w>x<h>": the app's peak resident memory in a window after a painting run.
inline std::string window_memory_name(int width, int height) {
    return "window/memory/" + std::to_string(width) + "x" + std::to_string(height);
}
inline constexpr const char* kIdleMenuName = "window/idle_cpu_per_second/main_menu";
inline constexpr const char* kIdleWorkspaceName = "window/idle_cpu_per_second/workspace";
inline constexpr const char* kWindowStartName = "window/first_frame";
inline constexpr const char* kWindowStartExitName = "window/first_frame_then_exit";
// The same start with the page cache dropped before each run, as the first start after a boot.
inline constexpr const char* kWindowColdStartName = "window/first_frame/cold";
inline constexpr const char* kWindowColdStartExitName = "window/first_frame_then_exit/cold";
inline constexpr const char* kIdleWindowName = "window/idle_cpu_per_second";

inline constexpr const char* kGridOpenName = "app/tap_category_to_picture_grid";
inline constexpr const char* kPanelOpenName = "app/tap_play_to_mode_choice";
inline constexpr const char* kMyPicturesOpenName = "app/tap_my_pictures/500";

inline constexpr const char* kKeepHandOverName = "keep/hand_over";
inline constexpr const char* kKeepWorkerName = "keep/write_on_worker";
inline constexpr const char* kKeepReopenName = "keep/reopen";

inline constexpr const char* kUndoNewestName = "undo/canvas_undo/newest";
inline constexpr const char* kUndoLargestName = "undo/canvas_undo/largest";
inline constexpr const char* kUndoRecordName = "undo/record_stroke";
inline constexpr const char* kUndoRecordWithinName = "undo/record_stroke_within";
inline constexpr const char* kUndoRecordFillName = "undo/record_fill";
inline constexpr const char* kUndoRecordFillWithinName = "undo/record_fill_within";

inline constexpr int kCircleRadii[] = {8, 32, 64};

}  // namespace chromble::bench
