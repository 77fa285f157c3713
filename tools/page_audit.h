#pragma once
// Judges a finished outline picture the way a child meets it on screen: how much of the page
// there is to colour, strokes that stop in the middle of an area (they look broken and divide
// nothing), and areas too narrow for a fingertip at the size the workspace shows the page.

#include <vector>

#include "engine/io/image.h"

namespace chromble::content {

struct PageAuditSettings {
    double min_page_share = 0.25;   // inside areas / whole page
    // A 40 px fingertip on a 1280 x 800 screen, where the page is drawn `screen_scale` times
    // its own size.
    float fingertip_px = 40.0f;
    float screen_scale = 1.0f;
    // A stroke end counts when its branch runs at least this far from where it meets other
    // lines (shorter stubs are corners of the thinned line, not strokes) and no background lies
    // within `outside_reach` of it (ends that point out of the subject, whiskers or a balloon's
    // string, are drawn that way on purpose).
    int min_branch = 14;
    float outside_reach = 10.0f;
};

struct PagePoint {
    int x = 0, y = 0;  // top-down page coordinates
};

struct ThinArea {
    PagePoint seed;
    int area = 0;
    float inner_radius = 0.0f;
};

struct PageAudit {
    double page_share = 0.0;
    std::vector<PagePoint> dangling_ends;
    std::vector<ThinArea> thin_areas;
    bool passes(const PageAuditSettings& s) const {
        return page_share >= s.min_page_share && dangling_ends.empty() && thin_areas.empty();
    }
};

PageAudit audit_page(const engine::Image& picture, const PageAuditSettings& settings);

}  // namespace chromble::content
