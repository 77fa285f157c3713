/*
 * Works out once, for a rectangle whose texture runs along the screen axes, which texel column
 * each pixel and which texel row each line samples. RectangleMaps::suits decides whether a mapping
 * qualifies, MapCache::of hands out the entry for one rectangle, and fit has TextureMaps::make
 * refill the main or mask maps when the mapping or that texture's settings differ. Texel contents
 * play no part, so repainting a texture leaves its maps valid. MapCache::keep_only later drops the
 * entries of sources that are gone.
 */
#include "engine/render/sampling_maps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/texel_walk.h"

namespace engine::render_detail {

namespace {

bool finite(const Plane& p) { return std::isfinite(p.at_origin) && std::isfinite(p.ddx) && std::isfinite(p.ddy); }

// Counts capacity, not size: assign with a smaller count keeps the old allocation, and that memory
// is still held.
template <typename T> std::size_t bytes_of(const std::vector<T>& v) { return v.capacity() * sizeof(T); }

// Texel positions as span_shading.cpp's texel_walk makes them: texel centres sit at half-texel
// positions for bilinear filtering.
double texel_offset(bool bilinear) { return bilinear ? 0.5 : 0.0; }

// Writes by index, so make must have sized the vectors first.
template <bool Repeat> void make_columns(TextureMaps& m, double tu, double su, int length) {
    Axis<Repeat> x(tu, su, m.width);
    for (int i = 0; i < length; ++i, x.advance()) {
        m.column[static_cast<std::size_t>(i)] = x.index();
        if (m.bilinear) {
            m.next_column[static_cast<std::size_t>(i)] = x.next();
            m.column_weight[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x.weight());
        }
    }
}

template <bool Repeat> void make_rows(TextureMaps& m, const RectangleMapping& r) {
    // suits demands v.ddx == 0, so v is the same at every x and the first pixel's centre stands
    // for the whole row.
    const double xc = r.x0 + 0.5, h = m.height;
    for (int y = r.y0; y < r.y1; ++y) {
        const auto i = static_cast<std::size_t>(y - r.y0);
        const double tv = r.v.at(xc, y + 0.5) * h - texel_offset(m.bilinear);
        if (!m.bilinear) {
            m.row[i] = wrap(texel_of(to_fixed(tv, max_start)), m.height, Repeat);
            continue;
        }
        // The step is zero because each row builds its own Axis and never advances it.
        const Axis<Repeat> a(tv, 0.0, m.height);
        m.row[i] = a.index();
        m.next_row[i] = a.next();
        m.row_weight[i] = static_cast<std::uint8_t>(a.weight());
    }
}

}  // namespace

// Compares settings only. Every filter mode other than Point counts as bilinear here, so switching
// between two such modes keeps the maps.
bool TextureMaps::made_for(const Texture2D& t) const {
    return width == t.width() && height == t.height() && bilinear == (t.filter_mode() != FilterMode::Point) &&
           repeat == (t.wrap_mode() == WrapMode::Repeat);
}

// Each choice below is the one sample_point or sample_bilinear makes for a span of the run
// (span_shading.cpp), taken once for every pixel and row instead of per pixel.
void TextureMaps::make(const Texture2D& t, const RectangleMapping& r) {
    width = t.width();
    height = t.height();
    bilinear = t.filter_mode() != FilterMode::Point;
    repeat = t.wrap_mode() == WrapMode::Repeat;
    const int length = r.x1 - r.x0;
    const auto pixels = static_cast<std::size_t>(length), rows = static_cast<std::size_t>(r.y1 - r.y0);
    const double w = width;
    // Position and step in texels, taken at the first pixel's centre. With width 256 and u = 0.25
    // there, tu is 64 for point sampling and 63.5 for bilinear.
    const double tu = r.u.at(r.x0 + 0.5, r.y0 + 0.5) * w - texel_offset(bilinear), su = r.u.ddx * w;

    // The walk in fixed point, as the samplers step it.
    const Fixed pos = to_fixed(tu, max_start), step = to_fixed(su, max_step);
    // When this holds, column stays empty and a reader must use first_column + i instead.
    unit_columns = !bilinear && unit_step(su, length);
    first_column = unit_columns ? texel_of(pos) : 0;
    rows_first = bilinear && mixes_rows_first(pos, step, length);
    column.assign(unit_columns ? 0 : pixels, 0);
    next_column.assign(bilinear && !rows_first ? pixels : 0, 0);
    column_weight.assign(bilinear ? pixels : 0, 0);
    if (rows_first) {
        // Unwrapped columns: the texel row pair is mixed over the columns a span visits.
        for (std::size_t i = 0; i < pixels; ++i) {
            // Fixed point is exact, so multiplying by i lands where i single steps would.
            const Fixed p = pos + step * static_cast<Fixed>(i);
            column[i] = texel_of(p);
            // Takes the top eight bits of the fraction: half way between two columns gives 128.
            column_weight[i] = static_cast<std::uint8_t>((p >> 24) & 0xFF);
        }
    } else if (!unit_columns) {
        repeat ? make_columns<true>(*this, tu, su, length) : make_columns<false>(*this, tu, su, length);
    }

    row.assign(rows, 0);
    next_row.assign(bilinear ? rows : 0, 0);
    row_weight.assign(bilinear ? rows : 0, 0);
    repeat ? make_rows<true>(*this, r) : make_rows<false>(*this, r);
}

std::size_t TextureMaps::bytes() const {
    return bytes_of(column) + bytes_of(next_column) + bytes_of(column_weight) + bytes_of(row) + bytes_of(next_row) +
           bytes_of(row_weight);
}

bool RectangleMaps::suits(const RectangleMapping& r, const SpanMaterial& m) {
    // The cross slopes must be exactly zero, since one column entry serves every row and one row
    // entry every column.
    if (r.u.ddy != 0.0 || r.v.ddx != 0.0 || !finite(r.u) || !finite(r.v)) return false;
    // make turns these differences into vector sizes, where a negative one would become enormous.
    if (r.x0 >= r.x1 || r.y0 >= r.y1 || (!m.main && !m.mask)) return false;
    // An opaque unscaled texture is copied row by row, faster than any map.
    return !copies_rows(m, r.u.ddx, r.x1 - r.x0);
}

bool RectangleMaps::fit(const RectangleMapping& r, const SpanMaterial& m) {
    // The planes are compared exactly, so even the smallest move remakes both maps.
    const bool same_place = made && mapping == r;
    bool remade = false;
    for (auto [texture, maps] : {std::pair{m.main, &main}, std::pair{m.mask, &mask}}) {
        if (!texture) {
            maps->width = 0;  // made for no texture: a texture that comes back is mapped afresh
        } else if (!(same_place && maps->made_for(*texture))) {
            maps->make(*texture, r);
            remade = true;
        }
    }
    mapping = r;
    made = true;
    return remade;
}

// The reference points into a vector: a later call for the same source with a higher rectangle
// number may move the entries and leave it dangling. rectangle must not be negative.
RectangleMaps& MapCache::of(const void* source, int rectangle) {
    auto [it, added] = by_source_.try_emplace(source);
    added_ = added_ || added;
    std::vector<RectangleMaps>& maps = it->second;
    if (maps.size() <= static_cast<std::size_t>(rectangle)) maps.resize(static_cast<std::size_t>(rectangle) + 1);
    return maps[static_cast<std::size_t>(rectangle)];
}

void MapCache::keep_only(std::span<const void* const> sources) {
    // added_ is needed besides the list: a source added since, but absent from an unchanged list,
    // would otherwise stay.
    if (!added_ && std::equal(sources.begin(), sources.end(), kept_.begin(), kept_.end())) return;
    kept_.assign(sources.begin(), sources.end());
    // kept_ stays in the caller's order for the next comparison, while the sorted copy serves the
    // binary search.
    sorted_ = kept_;
    std::sort(sorted_.begin(), sorted_.end());
    std::erase_if(by_source_, [&](const auto& entry) {
        return !std::binary_search(sorted_.begin(), sorted_.end(), entry.first);
    });
    added_ = false;
}

std::size_t MapCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [source, maps] : by_source_)
        for (const RectangleMaps& m : maps) total += m.bytes();
    return total;
}

}  // namespace engine::render_detail
