#pragma once
// Small canvases drawn as text for table tests. Rows are written top row first, as the picture
// looks on screen; the last string is canvas row 0. Seeds in the tables are canvas (x, y).
//
//   '.' white            '#' opaque black      'o' transparent black   'w' transparent white
//   'h' half-alpha white 'r' red (the paint)   'b' blue                'm' magenta
//   'n' near white (250) 'g' grey 128          'G' grey 100
//
// Lock masks are written with '1' (first byte 1, others 0) and '0' (all four bytes 0); 'x'
// writes a slot of junk {7, 7, 7, 7}, and any other slot reads back as '?'.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace chromble::canvas::testing {

using Rows = std::vector<std::string>;

engine::Color32 colour_of(char symbol);

// width * height * 4 bytes from rows of equal length.
std::vector<std::uint8_t> bytes_from_rows(const Rows& rows);
Rows rows_from_bytes(const std::vector<std::uint8_t>& bytes, int width, int height);

std::vector<std::uint8_t> lock_from_rows(const Rows& rows);
// A lock mask of the wrong length reads back as one row saying so.
Rows rows_from_lock(const std::vector<std::uint8_t>& lock, int width, int height);

}  // namespace chromble::canvas::testing
