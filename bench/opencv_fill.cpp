#include "bench/opencv_fill.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace chromble::bench {

using canvas::RegionOperation;

namespace {

// The channel to leave out of a 3-channel copy: alpha when it is constant, else the first
// constant colour channel; -1 when every channel varies.
int constant_channel(const std::vector<std::uint8_t>& bytes) {
    for (int k : {3, 0, 1, 2}) {
        bool same = true;
        for (std::size_t i = static_cast<std::size_t>(k); i < bytes.size() && same; i += 4) same = bytes[i] == bytes[k];
        if (same) return k;
    }
    return -1;
}

std::array<int, 3> kept_channels(int dropped) {
    std::array<int, 3> kept{};
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        if (k != dropped) kept[static_cast<std::size_t>(n++)] = k;
    }
    return kept;
}

cv::Mat three_channels(const std::vector<std::uint8_t>& bytes, const std::array<int, 3>& kept) {
    cv::Mat out(kCanvasHeight, kCanvasWidth, CV_8UC3);
    std::uint8_t* dst = out.ptr<std::uint8_t>(0);
    for (std::size_t p = 0, q = 0; p < bytes.size(); p += 4, q += 3) {
        dst[q] = bytes[p + static_cast<std::size_t>(kept[0])];
        dst[q + 1] = bytes[p + static_cast<std::size_t>(kept[1])];
        dst[q + 2] = bytes[p + static_cast<std::size_t>(kept[2])];
    }
    return out;
}

double packed(engine::Color32 c) {
    std::int32_t v;
    const std::uint8_t b[4] = {c.r, c.g, c.b, c.a};
    std::memcpy(&v, b, 4);
    return static_cast<double>(v);
}

}  // namespace

bool has_constant_channel(const std::vector<std::uint8_t>& bytes) { return constant_channel(bytes) >= 0; }

struct OpenCvFill::State {
    RegionOperation operation;
    const FillScene* scene;
    canvas::FillSettings settings;
    std::vector<std::uint8_t> pixels;  // the canvas the peer paints
    cv::Mat pixels32;                  // pixels as one 32-bit channel, in place
    cv::Mat mask32;                    // the scene's mask the same way (only read)
    cv::Mat three;                     // threshold searches: the 3-channel copy searched
    cv::Mat three_start;               // and its starting state
    cv::Scalar three_paint;
    cv::Mat fill_mask;                 // (w + 2) x (h + 2) 8-bit mask
    cv::Mat fill_mask_inner;           // its canvas-sized middle
    cv::Rect marked;                   // the canvas rectangle the last fill marked in fill_mask

    // Zeroes what the last fill marked: floodFill reports the rectangle it touched, so a
    // small area costs a small clear, as our lock mask's marked rows do.
    void clear_marks() {
        if (marked.area() > 0) fill_mask_inner(marked).setTo(0);
        marked = {};
    }
};

OpenCvFill::OpenCvFill(RegionOperation operation, const FillScene& scene, const canvas::FillSettings& settings)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.operation = operation;
    s.scene = &scene;
    s.settings = settings;
    s.pixels = scene.pixels;
    s.pixels32 = cv::Mat(kCanvasHeight, kCanvasWidth, CV_32SC1, s.pixels.data());
    s.mask32 = cv::Mat(kCanvasHeight, kCanvasWidth, CV_32SC1, const_cast<std::uint8_t*>(scene.mask.data()));
    s.fill_mask = cv::Mat::zeros(kCanvasHeight + 2, kCanvasWidth + 2, CV_8UC1);
    s.fill_mask_inner = s.fill_mask(cv::Rect(1, 1, kCanvasWidth, kCanvasHeight));

    const bool threshold = operation == RegionOperation::FloodFillWithTreshold ||
                           operation == RegionOperation::FloodFillMaskOnlyWithThreshold;
    if (threshold) {
        const std::vector<std::uint8_t>& searched =
            operation == RegionOperation::FloodFillWithTreshold ? scene.pixels : scene.mask;
        const int dropped = constant_channel(searched);
        if (dropped < 0) {
            std::fprintf(stderr, "bench: %s has no constant channel; OpenCV would see another picture\n",
                         scene.name.c_str());
            std::abort();
        }
        const std::array<int, 3> kept = kept_channels(dropped);
        s.three_start = three_channels(searched, kept);
        s.three = s.three_start.clone();
        const std::uint8_t paint[4] = {settings.paintColor.r, settings.paintColor.g, settings.paintColor.b,
                                       settings.paintColor.a};
        s.three_paint = cv::Scalar(paint[kept[0]], paint[kept[1]], paint[kept[2]]);
    }
}

OpenCvFill::~OpenCvFill() = default;

void OpenCvFill::restore() {
    State& s = *state_;
    std::memcpy(s.pixels.data(), s.scene->pixels.data(), s.pixels.size());
    if (!s.three_start.empty()) s.three_start.copyTo(s.three);
}

std::size_t OpenCvFill::run() {
    State& s = *state_;
    const cv::Point seed(s.scene->seed.x, s.scene->seed.y);
    const double t = s.settings.paintThreshold;
    const cv::Scalar near(t, t, t);
    constexpr int kConnect = 4;
    constexpr int kMarkOne = 1 << 8;  // the value written into the mask
    switch (s.operation) {
        case RegionOperation::FloodFill:
            return static_cast<std::size_t>(cv::floodFill(s.pixels32, seed, cv::Scalar(packed(s.settings.paintColor)),
                                                          nullptr, cv::Scalar(0), cv::Scalar(0), kConnect));
        case RegionOperation::FloodFillWithTreshold: {
            // Paints and records the area, as ours paints and marks it.
            s.clear_marks();
            const int area = cv::floodFill(s.three, s.fill_mask, seed, s.three_paint, &s.marked, near, near,
                                           kConnect | kMarkOne | cv::FLOODFILL_FIXED_RANGE);
            return static_cast<std::size_t>(area);
        }
        case RegionOperation::FloodFillMaskOnly: {
            s.clear_marks();
            const int area = cv::floodFill(s.mask32, s.fill_mask, seed, cv::Scalar(), &s.marked, cv::Scalar(0),
                                           cv::Scalar(0), kConnect | kMarkOne | cv::FLOODFILL_MASK_ONLY);
            // Only the found area's rectangle is painted through the marks.
            s.pixels32(s.marked).setTo(cv::Scalar(packed(s.settings.paintColor)), s.fill_mask_inner(s.marked));
            return static_cast<std::size_t>(area);
        }
        case RegionOperation::FloodFillMaskOnlyWithThreshold: {
            s.clear_marks();
            const int area = cv::floodFill(s.three, s.fill_mask, seed, cv::Scalar(), &s.marked, near, near,
                                           kConnect | kMarkOne | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY);
            s.pixels32(s.marked).setTo(cv::Scalar(packed(s.settings.paintColor)), s.fill_mask_inner(s.marked));
            return static_cast<std::size_t>(area);
        }
        case RegionOperation::FloodFillMaskAndPixels: {
            // OpenCV's fill mask blocks where it is not zero: block every pixel whose mask
            // differs from the mask's seed pixel, then fill the exact colour around it.
            const std::size_t at = 4 * (static_cast<std::size_t>(seed.y) * kCanvasWidth + static_cast<std::size_t>(seed.x));
            std::int32_t mask_seed;
            std::memcpy(&mask_seed, s.scene->mask.data() + at, 4);
            cv::compare(s.mask32, cv::Scalar(static_cast<double>(mask_seed)), s.fill_mask_inner, cv::CMP_NE);
            return static_cast<std::size_t>(cv::floodFill(s.pixels32, s.fill_mask, seed,
                                                          cv::Scalar(packed(s.settings.paintColor)), nullptr,
                                                          cv::Scalar(0), cv::Scalar(0), kConnect | kMarkOne));
        }
        case RegionOperation::LockAreaFill:
            // OpenCV has no "seed or paint colour" test; on these pictures, where no pixel has
            // the paint colour yet, the exact area is the same set.
            s.clear_marks();
            return static_cast<std::size_t>(cv::floodFill(s.pixels32, s.fill_mask, seed, cv::Scalar(), &s.marked,
                                                          cv::Scalar(0), cv::Scalar(0),
                                                          kConnect | kMarkOne | cv::FLOODFILL_MASK_ONLY));
        default:
            std::fprintf(stderr, "bench: no OpenCV peer for this operation\n");
            std::abort();
    }
}

}  // namespace chromble::bench
