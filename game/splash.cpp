#include "splash.h"

#include <string_view>

namespace {

// The title "БИТВА / НА / МОРЕ", drawn as the board shows it: one string per
// row, one character per column; a digit is the cell's code (1 decks, 3 marks,
// 2 flames), a dot is open water.
constexpr std::string_view SplashRows[GridSize] = {
    "....................",
    "111.1..1.111.11...1.", //  Б  И   Т   В   А
    "1...1..1..1..1.1.1.1",
    "111.1.11..1..11..111",
    "1.1.11.1..1..1.1.1.1",
    "111.1..1..1..11..1.1",
    "....................",
    "......3..3..3.......", //        Н   А
    "......3..3.3.3......",
    "......3333.333......",
    "......3..3.3.3......",
    "......3..3.3.3......",
    "....................",
    ".2...2..22..22..222.", //  М    О   Р   Е
    ".22.22.2..2.2.2.2...",
    ".2.2.2.2..2.22..22..",
    ".2...2.2..2.2...2...",
    ".2...2..22..2...222.",
    "....................",
    "....................",
};

constexpr CellGrid BuildSplash()
{
    CellGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const char c = SplashRows[y][x];
            grid[x][y] = static_cast<std::uint8_t>(c == '.' ? 0 : c - '0');
        }
    return grid;
}

} // namespace

const CellGrid SplashGrid = BuildSplash();
