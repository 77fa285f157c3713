// chromble-content: the picture steps of the content pipeline, one subcommand each.
// build-content.mjs calls it; every command reads and writes PNG files and says what failed.
//
//   chromble-content bounds IN.png                   drawn box, top-down: left top right bottom width height
//   chromble-content outline COLOUR.png OUT.png [--lines LINES.png] [--dark L] [--detail A]
//                                                    [--tolerance T] [--road] [--scene meadow|planted|air|table|sky]
//   chromble-content check OUT.png...                judge finished outlines
//   chromble-content audit SCALE OUT.png...          page share, dangling stroke ends and
//                                                    fingertip-narrow areas at SCALE on screen
//   chromble-content papers PAPER.png...             each paper multiplied into white must differ
//                                                    from white and from every other paper
//   chromble-content finish IN.png OUT.png [--white] [--opaque] [--hard] [--levels N] [--max-alpha A]
//   chromble-content thumbnail IN.png OUT.png WIDTH HEIGHT
//                                                    scaled by area averaging, on opaque white

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/png.h"
#include "tools/fit.h"
#include "tools/image_ops.h"
#include "tools/outline.h"
#include "tools/outline_report.h"
#include "tools/page_audit.h"
#include "tools/page_tidy.h"
#include "tools/pixel_finish.h"
#include "tools/road.h"
#include "tools/scene.h"

namespace {

using chromble::content::OutlineSettings;

int usage() {
    std::fprintf(stderr,
                 "usage: chromble-content bounds IN.png\n"
                 "       chromble-content outline COLOUR.png OUT.png [--lines LINES.png] [--dark L] "
                 "[--detail A] [--tolerance T] [--road] [--scene meadow|planted|air|table|sky]\n"
                 "       chromble-content check OUT.png...\n"
                 "       chromble-content audit SCALE OUT.png...\n"
                 "       chromble-content papers PAPER.png...\n"
                 "       chromble-content finish IN.png OUT.png [--white] [--opaque] [--hard] [--levels N] [--max-alpha A]\n"
                 "       chromble-content thumbnail IN.png OUT.png WIDTH HEIGHT\n");
    return 2;
}

// On failure the caller's image is left as it was.
bool load(const char* path, engine::Image& image) {
    engine::PngReadResult r = engine::read_png(path);
    if (!r) return false;  // the reader logged why
    image = std::move(r.image);
    return true;
}

bool save(const char* path, const engine::Image& image) { return static_cast<bool>(engine::write_png(path, image)); }

// Prints one line of six numbers for the calling script. A picture with nothing drawn has no box,
// so it is an error and prints nothing to standard output.
int bounds(int argc, char** argv) {
    if (argc != 3) return usage();
    engine::Image image;
    if (!load(argv[2], image)) return 1;
    // The box's rows count upwards from the bottom, so they are flipped for printing and min and
    // max change places: in a picture 100 high, min_y 10 and max_y 29 print as top 70 and bottom
    // 89.
    const auto b = chromble::content::drawn_bounds(image, 8);
    if (!b) {
        std::fprintf(stderr, "bounds: %s: nothing drawn\n", argv[2]);
        return 1;
    }
    // Callers place pictures with top-down page coordinates.
    std::printf("%d %d %d %d %d %d\n", b->min_x, image.height - 1 - b->max_y, b->max_x, image.height - 1 - b->min_y,
                image.width, image.height);
    return 0;
}

int outline(int argc, char** argv) {
    if (argc < 4) return usage();
    const char* colour_path = argv[2];
    const char* out_path = argv[3];
    const char* lines_path = nullptr;
    OutlineSettings settings;
    bool road = false;
    std::string_view scene;
    for (int i = 4; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--road") {
            road = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (a == "--lines") lines_path = argv[++i];
        else if (a == "--dark") settings.dark_luminance = std::atoi(argv[++i]);
        else if (a == "--detail") settings.detail_area = std::atoi(argv[++i]);
        else if (a == "--tolerance") settings.colour_tolerance = static_cast<float>(std::atof(argv[++i]));
        else if (a == "--scene") scene = argv[++i];
        else return usage();
    }
    engine::Image colour, lines;
    if (!load(colour_path, colour)) return 1;
    if (lines_path) {
        if (!load(lines_path, lines)) return 1;
        if (lines.width != colour.width || lines.height != colour.height) {
            std::fprintf(stderr, "outline: %s and %s differ in size\n", colour_path, lines_path);
            return 1;
        }
    }
    engine::Image result = chromble::content::make_outline(lines_path ? &lines : nullptr, colour, settings);
    if (road) {
        using namespace chromble::content;
        Mask cells = line_cells(result);
        RoadSettings r;
        r.line_width = settings.line_width;
        r.margin = kMargin;
        r.to_edges = !scene.empty();
        if (!add_road(cells, r)) {
            std::fprintf(stderr, "outline: %s: no room for a road under the drawing\n", out_path);
            return 1;
        }
        // Where the wheels stand on the road they close small pockets.
        fill_small_pockets(cells, settings.min_area, settings.min_inner_radius);
        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x) result.pixel(x, y)[3] = cells.at(x, y) ? 255 : 0;
    }
    {
        using namespace chromble::content;
        Mask cells = line_cells(result);
        if (!scene.empty()) {
            SceneSettings s;
            s.line_width = settings.line_width;
            s.margin = kMargin;
            if (scene == "table") s.ground = Ground::table, s.sky = false;
            else if (scene == "sky") s.ground = Ground::none;
            else if (scene == "air") s.flying = true;
            else if (scene == "planted") s.planted = true;
            else if (scene != "meadow") return usage();
            if (road) {
                // The fields lie behind the road; below it only a strip of verge.
                s.road = RoadSettings{}.width + 2 * static_cast<int>(settings.line_width);
                s.min_depth = s.road + 60;
                s.max_depth = s.road + 150;
            }
            if (!add_scene(cells, s)) {
                std::fprintf(stderr, "outline: %s: no room for the scene under the drawing\n", out_path);
                return 1;
            }
            fill_small_pockets(cells, settings.min_area, settings.min_inner_radius);
        }
        TidySettings tidy;
        tidy.line_width = settings.line_width;
        tidy.fingertip_radius = kFingertipRadius;
        tidy_stroke_ends(cells, tidy);
        join_thin_areas(cells, tidy);
        // What joining leaves of a parting line is trimmed, never carried on to another.
        tidy.reach = 0.0f;
        for (int round = 0; round < 3 && tidy_stroke_ends(cells, tidy) > 0; ++round) {
        }
        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x) result.pixel(x, y)[3] = cells.at(x, y) ? 255 : 0;
    }
    // A scene is laid out on the page already; its ground runs to the edges.
    if (scene.empty() || scene == "sky") chromble::content::centre_drawing(result);
    return save(out_path, result) ? 0 : 1;
}

// Goes through all the files even after a failure, so one run reports every bad outline.
// Measurements go to standard output and problems to standard error; the exit code is 1 if at
// least one file failed.
int check(int argc, char** argv) {
    if (argc < 3) return usage();
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        engine::Image image;
        // An unreadable file counts as failed but gets no measurement line.
        if (!load(argv[i], image)) {
            ++failed;
            continue;
        }
        const auto r = chromble::content::report_outline(image);
        std::string line;
        // Joins the problems into one line, with "; " between them and none in front of the first.
        for (const auto& p : r.problems) line += (line.empty() ? "" : "; ") + p;
        if (!r.problems.empty()) {
            ++failed;
            std::fprintf(stderr, "check: %s: %s\n", argv[i], line.c_str());
        }
        std::printf("%s areas=%d smallest=%d radius=%.1f share=%.2f box=%dx%d%s\n", argv[i], r.inside_areas,
                    r.smallest_area, r.smallest_radius, r.inside_share, r.bounds.width(), r.bounds.height(),
                    r.problems.empty() ? "" : " FAILED");
    }
    return failed ? 1 : 0;
}

// One line per picture; every failing picture is listed, so one build shows all the work left.
int audit(int argc, char** argv) {
    if (argc < 4) return usage();
    chromble::content::PageAuditSettings settings;
    settings.screen_scale = static_cast<float>(std::atof(argv[2]));
    if (!(settings.screen_scale > 0.0f)) return usage();
    int failed = 0;
    for (int i = 3; i < argc; ++i) {
        engine::Image image;
        if (!load(argv[i], image)) {
            ++failed;
            continue;
        }
        const auto r = chromble::content::audit_page(image, settings);
        const bool ok = r.passes(settings);
        failed += !ok;
        std::printf("%s share=%.3f ends=%zu thin=%zu%s", argv[i], r.page_share, r.dangling_ends.size(),
                    r.thin_areas.size(), ok ? "" : " FAILED");
        for (const auto& e : r.dangling_ends) std::printf(" end@%d,%d", e.x, e.y);
        for (const auto& t : r.thin_areas) std::printf(" thin@%d,%d:%.1f", t.seed.x, t.seed.y, t.inner_radius * 2.0f);
        std::printf("\n");
    }
    return failed ? 1 : 0;
}

// What a paper makes of a white page: its colour laid over white by its alpha, as the
// workspace multiplies it into the paint.
std::vector<float> on_white(const engine::Image& paper) {
    std::vector<float> out(paper.rgba.size() / 4 * 3);
    for (std::size_t i = 0, j = 0; i < paper.rgba.size(); i += 4) {
        const float a = paper.rgba[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) out[j++] = 255.0f - a * (255.0f - paper.rgba[i + c]);
    }
    return out;
}

// Mean absolute difference per channel, 0..255.
float mean_difference(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return a.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(a.size()));
}

// Thresholds found by eye: below 5 a paper looks like the page without one, below 3 two
// papers look alike.
constexpr float kPaperFromWhite = 5.0f;
constexpr float kPaperFromPaper = 3.0f;

int papers(int argc, char** argv) {
    if (argc < 3) return usage();
    std::vector<std::vector<float>> looks;
    for (int i = 2; i < argc; ++i) {
        engine::Image image;
        if (!load(argv[i], image)) return 1;
        looks.push_back(on_white(image));
        if (looks.back().size() != looks.front().size()) {
            std::fprintf(stderr, "papers: %s differs in size from %s\n", argv[i], argv[2]);
            return 1;
        }
    }
    const std::vector<float> white(looks.front().size(), 255.0f);
    int failed = 0;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const float from_white = mean_difference(looks[i], white);
        float nearest = 255.0f;
        std::size_t nearest_index = i;
        for (std::size_t j = 0; j < looks.size(); ++j) {
            if (j == i) continue;
            const float d = mean_difference(looks[i], looks[j]);
            if (d < nearest) nearest = d, nearest_index = j;
        }
        const bool ok = from_white >= kPaperFromWhite && nearest >= kPaperFromPaper;
        failed += !ok;
        std::printf("%s from-white=%.1f nearest=%.1f (%s)%s\n", argv[2 + i], from_white, nearest,
                    argv[2 + nearest_index], ok ? "" : " FAILED");
    }
    return failed ? 1 : 0;
}

// Options are parsed before the picture is loaded, so a wrong call ends without touching a file.
int finish(int argc, char** argv) {
    if (argc < 4) return usage();
    chromble::content::FinishSettings settings;
    for (int i = 4; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--white") settings.white = true;
        else if (a == "--opaque") settings.opaque = true;
        else if (a == "--hard") settings.hard = true;
        else if (a == "--levels" && i + 1 < argc) settings.levels = std::atoi(argv[++i]);
        else if (a == "--max-alpha" && i + 1 < argc) settings.max_alpha = std::clamp(std::atoi(argv[++i]), 0, 255);
        else return usage();
    }
    engine::Image image;
    if (!load(argv[2], image)) return 1;
    chromble::content::finish_pixels(image, settings);
    return save(argv[3], image) ? 0 : 1;
}

int thumbnail(int argc, char** argv) {
    if (argc != 6) return usage();
    const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
    // atoi gives 0 for text that is not a number, so this rejects that too. The upper limit bounds
    // the size of the image allocated below.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return usage();
    engine::Image image;
    if (!load(argv[2], image)) return 1;
    engine::Image out = chromble::content::blank_image(width, height, {255, 255, 255, 255});
    // Drawn over white rather than saved directly, so transparent parts of the picture come out
    // white.
    chromble::content::draw_over(out, chromble::content::scale_image(image, width, height), 0, 0);
    return save(argv[3], out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view command = argv[1];
    if (command == "bounds") return bounds(argc, argv);
    if (command == "outline") return outline(argc, argv);
    if (command == "check") return check(argc, argv);
    if (command == "audit") return audit(argc, argv);
    if (command == "papers") return papers(argc, argv);
    if (command == "finish") return finish(argc, argv);
    if (command == "thumbnail") return thumbnail(argc, argv);
    return usage();
}
