/*
 * Lays out the pictures of an asset tree as a list of tiles, then paints them onto one image. A
 * running y moves down section by section while tiles are added, and its final value is the
 * sheet's height, so the image can be created only after the last tile is placed. Files that are
 * absent or fail to decode are noted in the missing list and still get a tile, which is painted
 * red.
 */
#include "tools/contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/io/png.h"
#include "tools/image_ops.h"

namespace chromble::content {
namespace {

namespace fs = std::filesystem;

constexpr int kGap = 8;
constexpr int kSectionGap = 24;
constexpr int kOutlineCell = 145;    // 580 x 781 at a quarter
constexpr int kOutlineCellH = 195;
constexpr int kColumns = 12;
// 12 columns of 145 + 8 plus the left gap: 8 + 12 * 153 = 1844 pixels.
constexpr int kWidth = kGap + kColumns * (kOutlineCell + kGap);
const Rgba8 kSheet{250, 250, 250, 255};
const Rgba8 kMissing{230, 40, 40, 255};

std::string two_digits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Everything to draw, gathered first so the sheet's height is known before drawing.
struct Tile {
    std::optional<engine::Image> picture;  // none: missing
    // The area in sheet pixels that the backing or the red marker fills; for patterns it covers
    // all the copies together.
    int left = 0, top = 0, width = 0, height = 0;
    enum class Backing { White, Checker, Dark, Sky, None } backing = Backing::White;
    int repeat = 1;                        // patterns: repeat x repeat copies at full size
};

// Returns the decoded picture, or nothing after adding the name to the missing list. An absent
// file and one that does not decode end the same way.
std::optional<engine::Image> load(const fs::path& file, const std::string& name, std::vector<std::string>& missing) {
    if (!fs::exists(file)) {
        missing.push_back(name);
        return std::nullopt;
    }
    engine::PngReadResult r = engine::read_png(file);
    if (!r) {
        missing.push_back(name);
        return std::nullopt;
    }
    return std::move(r.image);
}

std::vector<fs::path> pngs_in(const fs::path& folder) {
    std::vector<fs::path> out;
    // With an error code, a folder that cannot be opened yields an empty list instead of an
    // exception, and the callers report it as missing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".png") out.push_back(e.path());
    // Directory order is unspecified; sorting keeps the sheet the same from run to run. The order
    // is by text, so 10.png comes before 2.png.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

ContactSheet make_contact_sheet(const fs::path& assets) {
    ContactSheet sheet;
    std::vector<Tile> tiles;
    int y = kGap;
    // Loads one picture and appends its tile. A tile is appended even when the picture is missing,
    // so callers can rely on tiles.back() afterwards; moving x and y is left to them.
    auto add = [&](const fs::path& file, const std::string& name, int left, int top, int w, int h, Tile::Backing b,
                   int repeat = 1) {
        Tile t;
        t.picture = load(file, name, sheet.missing);
        t.left = left;
        t.top = top;
        t.width = w;
        t.height = h;
        t.backing = b;
        t.repeat = repeat;
        tiles.push_back(std::move(t));
    };

    for (int c = 1; c <= 6; ++c) {
        for (int n = 1; n <= 12; ++n) {
            const std::string name = "Drawings/" + std::to_string(c) + "/" + std::to_string(n);
            add(assets / (name + ".png"), name, kGap + (n - 1) * (kOutlineCell + kGap), y, kOutlineCell, kOutlineCellH,
                Tile::Backing::White);
        }
        y += kOutlineCellH + kGap;
    }
    y += kSectionGap;

    for (int i = 0; i < 10; ++i) {
        // Nine numbered papers, 01 to 09, then the one named paper in the tenth place.
        const std::string name = i < 9 ? "Papers/" + two_digits(i + 1) : "Papers/paper";
        add(assets / (name + ".png"), name, kGap + i * (kOutlineCell + kGap), y, kOutlineCell, kOutlineCellH,
            Tile::Backing::Checker);
    }
    y += kOutlineCellH + kGap + kSectionGap;

    // Ten across the sheet: 1836 / 10 - 8 = 175 wide, and 175 * 5 / 4 = 218 high after integer
    // division.
    const int bw = (kWidth - kGap) / 10 - kGap, bh = bw * 5 / 4;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Backgrounds/" + two_digits(i + 1);
        add(assets / (name + ".png"), name, kGap + i * (bw + kGap), y, bw, bh, Tile::Backing::None);
    }
    y += bh + kGap + kSectionGap;

    constexpr int kSticker = 128;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Stickers/" + two_digits(i + 1);
        // Two rows of ten: i = 13 lands in column 3 of row 1.
        const int col = i % 10, row = i / 10;
        add(assets / (name + ".png"), name, kGap + col * (kSticker + 2 * kGap), y + row * (kSticker + kGap), kSticker,
            kSticker, Tile::Backing::Checker);
    }
    y += 2 * (kSticker + kGap) + kSectionGap;

    // Brush shapes and patterns at their own size, brushes first.
    int x = kGap;
    int row_height = 0;
    const auto brushes = pngs_in(assets / "Brushes");
    if (brushes.empty()) sheet.missing.push_back("Brushes/");
    for (const auto& file : brushes) {
        // The size is passed as 0 because it is known only once the picture is loaded; it is
        // filled in just below, with a 64 pixel square standing in for a missing one.
        add(file, "Brushes/" + file.stem().string(), x, y, 0, 0, Tile::Backing::Dark);
        if (tiles.back().picture) {
            tiles.back().width = tiles.back().picture->width;
            tiles.back().height = tiles.back().picture->height;
        } else {
            tiles.back().width = tiles.back().height = 64;
        }
        x += tiles.back().width + kGap;
        row_height = std::max(row_height, tiles.back().height);
    }
    y += row_height + kGap;
    x = kGap;
    row_height = 0;
    const auto patterns = pngs_in(assets / "Patterns");
    if (patterns.empty()) sheet.missing.push_back("Patterns/");
    for (const auto& file : patterns) {
        add(file, "Patterns/" + file.stem().string(), x, y, 0, 0, Tile::Backing::None, 3);
        // This reference holds only until the next add, which may reallocate the vector.
        Tile& t = tiles.back();
        // Room for the 3 x 3 copies; a missing pattern gets 3 * 64 = 192.
        t.width = t.picture ? 3 * t.picture->width : 192;
        t.height = t.picture ? 3 * t.picture->height : 192;
        x += t.width + 2 * kGap;
        row_height = std::max(row_height, t.height);
    }
    y += row_height + kGap + kSectionGap;

    // Pictures in a row that wraps at the sheet's width; a size of 0 draws them at their own.
    auto flow = [&](const std::vector<std::pair<fs::path, std::string>>& files, int w, int h, Tile::Backing b) {
        x = kGap;
        row_height = 0;
        for (const auto& [file, name] : files) {
            add(file, name, x, y, w, h, b);
            Tile& t = tiles.back();
            if (w == 0) {
                t.width = t.picture ? t.picture->width : 64;
                t.height = t.picture ? t.picture->height : 64;
            }
            // The width is known only after loading, so a tile is added first and moved to the
            // next row if it sticks out. The x > kGap test keeps a tile wider than the sheet from
            // wrapping off an empty row. Icons of 96 advance by 104, so 17 fit: the 18th would end
            // at 1872, past 1836.
            if (x > kGap && x + t.width > kWidth - kGap) {
                x = kGap;
                y += row_height + kGap;
                row_height = 0;
                t.left = x;
                t.top = y;
            }
            x += t.width + kGap;
            row_height = std::max(row_height, t.height);
        }
        y += row_height + kGap + kSectionGap;
    };
    // Lists whatever a folder holds, so a lost single file goes unnoticed here and only an empty
    // folder is reported.
    auto folder = [&](const std::string& name) {
        std::vector<std::pair<fs::path, std::string>> out;
        for (const auto& file : pngs_in(assets / name)) out.emplace_back(file, name + "/" + file.stem().string());
        if (out.empty()) sheet.missing.push_back(name + "/");
        return out;
    };
    // Lists files that are expected by name, so add reports each one that is absent.
    auto named = [&](const std::vector<std::string>& names) {
        std::vector<std::pair<fs::path, std::string>> out;
        for (const auto& name : names) out.emplace_back(assets / (name + ".png"), name);
        return out;
    };

    // The interface: icons, plates, the sky, the category pictures and the picture thumbnails.
    flow(folder("UI/Icons"), 96, 96, Tile::Backing::Sky);
    flow(folder("UI/Plates"), 0, 0, Tile::Backing::Sky);
    flow(named({"UI/Backgrounds/sky"}), 640, 400, Tile::Backing::None);
    std::vector<std::string> categories;
    for (int c = 1; c <= 6; ++c) categories.push_back("UI/Categories/" + two_digits(c));
    flow(named(categories), 192, 192, Tile::Backing::Sky);
    for (int c = 1; c <= 6; ++c) {
        std::vector<std::string> thumbnails;
        for (int n = 1; n <= 12; ++n) thumbnails.push_back("Thumbnails/" + std::to_string(c) + "/" + std::to_string(n));
        flow(named(thumbnails), 0, 0, Tile::Backing::None);
        // flow ends with a section gap; taking it back leaves the six thumbnail rows only kGap
        // apart.
        y -= kSectionGap;
    }

    // y now lies one gap below the last row, which becomes the bottom margin.
    sheet.image = blank_image(kWidth, y, kSheet);
    for (const Tile& t : tiles) {
        switch (t.backing) {
            case Tile::Backing::White: fill_rect(sheet.image, t.left, t.top, t.width, t.height, {255, 255, 255, 255}); break;
            case Tile::Backing::Checker: fill_checker(sheet.image, t.left, t.top, t.width, t.height, 8); break;
            case Tile::Backing::Dark: fill_rect(sheet.image, t.left, t.top, t.width, t.height, {70, 70, 78, 255}); break;
            case Tile::Backing::Sky: fill_rect(sheet.image, t.left, t.top, t.width, t.height, {200, 230, 255, 255}); break;
            case Tile::Backing::None: break;
        }
        // The red goes over the backing just painted, and there is nothing further to draw for
        // this tile.
        if (!t.picture) {
            fill_rect(sheet.image, t.left, t.top, t.width, t.height, kMissing);
            continue;
        }
        // Copies are placed edge to edge at the picture's own size, without scaling, so that
        // resampling cannot hide or cause a seam.
        if (t.repeat > 1) {
            for (int ry = 0; ry < t.repeat; ++ry)
                for (int rx = 0; rx < t.repeat; ++rx)
                    draw_over(sheet.image, *t.picture, t.left + rx * t.picture->width, t.top + ry * t.picture->height);
            continue;
        }
        // Tiles sized from their own picture are drawn pixel for pixel; the others are scaled to
        // the cell.
        const bool same = t.picture->width == t.width && t.picture->height == t.height;
        draw_over(sheet.image, same ? *t.picture : scale_image(*t.picture, t.width, t.height), t.left, t.top);
    }
    return sheet;
}

}  // namespace chromble::content
