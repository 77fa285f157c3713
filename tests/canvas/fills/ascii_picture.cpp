/*
 * Converts between pictures drawn as text and the four-bytes-per-pixel buffers that canvas tests
 * work on. Colour pictures go through one symbol table in both directions, while lock masks use a
 * small alphabet of their own. The vertical order is flipped each way, since the last string is
 * row 0 in the buffer. Writing throws on a symbol that has no meaning; reading leaves '?' for
 * bytes it does not know, so a mismatch can be seen in the printed row.
 */
#include "ascii_picture.h"

#include <stdexcept>

namespace chromble::canvas::testing {
namespace {

struct Symbol {
    char symbol;
    engine::Color32 colour;
};

// Every colour here must differ from the others in some channel: colour_of stops at the first
// matching symbol, but rows_from_bytes runs through the whole table, so of two equal colours the
// later symbol would win and a picture would not read back as drawn.
const Symbol kSymbols[] = {
    {'.', {255, 255, 255, 255}}, {'#', {0, 0, 0, 255}},     {'o', {0, 0, 0, 0}},       {'w', {255, 255, 255, 0}},
    {'h', {255, 255, 255, 128}}, {'r', {255, 0, 0, 255}},   {'b', {0, 0, 255, 255}},   {'m', {255, 0, 255, 255}},
    {'n', {250, 250, 250, 255}}, {'g', {128, 128, 128, 255}}, {'G', {100, 100, 100, 255}},
};

}  // namespace

engine::Color32 colour_of(char symbol) {
    for (const Symbol& s : kSymbols) {
        if (s.symbol == symbol) return s.colour;
    }
    throw std::invalid_argument(std::string("no colour for '") + symbol + "'");
}

std::vector<std::uint8_t> bytes_from_rows(const Rows& rows) {
    const int height = static_cast<int>(rows.size());
    // An empty picture has no rows[0] to measure, so it gets width 0 and yields an empty buffer.
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    std::vector<std::uint8_t> bytes(4 * static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // In a picture of height 2, y = 0 reads rows[1] and y = 1 reads rows[0].
        const std::string& row = rows[static_cast<std::size_t>(height - 1 - y)];
        if (static_cast<int>(row.size()) != width) throw std::invalid_argument("rows differ in length");
        for (int x = 0; x < width; ++x) {
            const engine::Color32 c = colour_of(row[static_cast<std::size_t>(x)]);
            std::uint8_t* p = &bytes[4 * (static_cast<std::size_t>(width) * y + x)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return bytes;
}

Rows rows_from_bytes(const std::vector<std::uint8_t>& bytes, int width, int height) {
    Rows rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '?'));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &bytes[4 * (static_cast<std::size_t>(width) * y + x)];
            for (const Symbol& s : kSymbols) {
                // All four channels must match exactly: {254, 255, 255, 255} is no '.' and stays
                // '?'.
                if (s.colour == engine::Color32(p[0], p[1], p[2], p[3])) {
                    rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)] = s.symbol;
                }
            }
        }
    }
    return rows;
}

std::vector<std::uint8_t> lock_from_rows(const Rows& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    std::vector<std::uint8_t> lock(4 * static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &lock[4 * (static_cast<std::size_t>(width) * y + x)];
            switch (rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)]) {
                case '0': break;
                case '1': p[0] = 1; break;
                case 'x': p[0] = p[1] = p[2] = p[3] = 7; break;
                default: throw std::invalid_argument("lock rows hold 0, 1 or x");
            }
        }
    }
    return lock;
}

Rows rows_from_lock(const std::vector<std::uint8_t>& lock, int width, int height) {
    // Checked before a byte is read, so an absent mask reads back as "lock mask of 0 bytes", which
    // differs from any row of 0, 1 and x.
    if (lock.size() != 4 * static_cast<std::size_t>(width) * height) {
        return {"lock mask of " + std::to_string(lock.size()) + " bytes"};
    }
    Rows rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '?'));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &lock[4 * (static_cast<std::size_t>(width) * y + x)];
            char& out = rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)];
            // {1, 0, 0, 0} gives '1', while {2, 0, 0, 0} fails both tests and keeps '?'.
            if (p[1] == 0 && p[2] == 0 && p[3] == 0 && p[0] <= 1) out = static_cast<char>('0' + p[0]);
            if (p[0] == 7 && p[1] == 7 && p[2] == 7 && p[3] == 7) out = 'x';
        }
    }
    return rows;
}

}  // namespace chromble::canvas::testing
