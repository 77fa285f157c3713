#pragma once
// Pictures for the fill tests: blank pages, outline drawings with closed shapes and mazes, noise
// of a few colours, colours near one another, plain random bytes. All drawn from one random
// engine so a case reproduces from its seed.

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace chromble::canvas::testing {

using Rng = std::mt19937;

enum class PictureKind { Blank, Outline, Maze, FewColours, Blocks, NearColours, RandomBytes, OutlineMask };

std::string_view to_string(PictureKind kind);

// Colours that make the seed rules and match tests interesting: opaque and transparent black,
// the default paint colour with full and half alpha, white with full and half alpha, a colour
// whose channels mix white and red.
const std::vector<engine::Color32>& test_palette();

engine::Color32 random_colour(Rng& rng);  // from the palette most of the time, else any bytes

// width * height * 4 bytes, row 0 at the bottom.
std::vector<std::uint8_t> make_picture(PictureKind kind, int width, int height, Rng& rng);

}  // namespace chromble::canvas::testing
