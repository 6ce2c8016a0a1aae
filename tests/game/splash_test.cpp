// The start picture's layout rules: three lines of block letters
// in fixed rows, with fixed codes, letter counts, sizes, gaps and centring.
#include <gtest/gtest.h>

#include <vector>

#include "splash.h"

namespace {

struct Letter {
    int left, width;
};

// The letters of the line in rows top ... top + 4: runs of columns that hold
// a letter cell, split by empty columns.
std::vector<Letter> LettersOf(int top)
{
    std::vector<Letter> letters;
    for (int x = 0; x < GridSize; ++x) {
        bool used = false;
        for (int y = top; y < top + 5; ++y)
            used |= SplashGrid[x][y] != CellWater;
        if (!used)
            continue;
        if (!letters.empty() && letters.back().left + letters.back().width == x)
            ++letters.back().width;
        else
            letters.push_back({x, 1});
    }
    return letters;
}

struct Line {
    int top;
    std::uint8_t code;
    std::size_t letters;
    bool centred;
};

constexpr Line Lines[] = {{1, CellDeck, 5, false}, {7, CellMark, 2, true}, {13, CellHit, 4, true}};

} // namespace

TEST(SplashGrid, EmptyRowsHoldOnlyWater)
{
    for (int y : {0, 6, 12, 18, 19})
        for (int x = 0; x < GridSize; ++x)
            EXPECT_EQ(SplashGrid[x][y], CellWater) << "cell (" << x << ", " << y << ")";
}

TEST(SplashGrid, EachLineUsesItsOwnCode)
{
    for (const Line& line : Lines)
        for (int y = line.top; y < line.top + 5; ++y)
            for (int x = 0; x < GridSize; ++x) {
                const auto c = SplashGrid[x][y];
                EXPECT_TRUE(c == CellWater || c == line.code) << "cell (" << x << ", " << y << ") holds " << int(c);
            }
}

TEST(SplashGrid, LettersAreCountedSizedAndSpaced)
{
    for (const Line& line : Lines) {
        const auto letters = LettersOf(line.top);
        ASSERT_EQ(letters.size(), line.letters) << "line in rows " << line.top << " ... " << line.top + 4;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const Letter& l = letters[i];
            EXPECT_GE(l.width, 3) << "letter " << i << " of rows " << line.top;
            EXPECT_LE(l.width, 5) << "letter " << i << " of rows " << line.top;
            if (i > 0) {
                EXPECT_EQ(l.left, letters[i - 1].left + letters[i - 1].width + 1) << "one empty column before letter " << i;
            }
            // Five cells high: it reaches the line's top and bottom rows.
            bool top = false, bottom = false;
            for (int x = l.left; x < l.left + l.width; ++x) {
                top |= SplashGrid[x][line.top] != CellWater;
                bottom |= SplashGrid[x][line.top + 4] != CellWater;
            }
            EXPECT_TRUE(top && bottom) << "letter " << i << " of rows " << line.top << " is not five cells high";
        }
    }
}

TEST(SplashGrid, SecondAndThirdLinesAreCentred)
{
    for (const Line& line : Lines) {
        if (!line.centred)
            continue;
        const auto letters = LettersOf(line.top);
        ASSERT_FALSE(letters.empty());
        const int left = letters.front().left;
        const int right = GridSize - (letters.back().left + letters.back().width);
        EXPECT_LE(std::abs(left - right), 1) << "rows " << line.top << ": " << left << " columns left, " << right << " right";
    }
}
