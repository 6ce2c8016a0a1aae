// What a screen reader hears of ships and salvos, word for word: every kind
// of ship in words, in each way it can lie, and a salvo's hits by their
// places in reading order, row by row.
#include <gtest/gtest.h>

#include "spoken.h"
#include "texts.h"

namespace {

TEST(Spoken, EveryShipInWords)
{
    struct Case {
        std::uint8_t ship;
        ShipPlace place;
        std::string said;
    };
    const Case cases[] = {
        {5, MakeShipPlace(1, 2, 0), "три палубы, Б3–Г3, по горизонтали"},
        {3, MakeShipPlace(1, 2, 2), "четыре палубы, Б3–Б6, по вертикали"},
        {2, MakeShipPlace(0, 0, 1), "пять палуб, А1–Д5, по диагонали"},
        {6, MakeShipPlace(4, 9, 3), "две палубы, Е10–Д11, по диагонали"},
        {4, MakeShipPlace(1, 2, 0), "четыре палубы, буквой Т: Б4–Г4 и В3"},
        {4, MakeShipPlace(1, 2, 1), "четыре палубы, буквой Т: Б3–Б5 и В4"},
        {1, MakeShipPlace(1, 2, 0), "шесть палуб, двумя рядами: Б3–Г3 и В4–Д4"},
        {1, MakeShipPlace(1, 2, 1), "шесть палуб, двумя рядами: В3–В5 и Б4–Б6"},
        {1, MakeShipPlace(16, 18, 0), "шесть палуб, двумя рядами: С19–У19 и Т20–Ф20"},
    };
    for (const Case& c : cases) {
        Board board;
        board.ships[c.ship] = c.place;
        EXPECT_EQ(ShipInWords(board, c.ship), c.said) << "ship " << int(c.ship);
    }
}

TEST(Spoken, ASalvoNamesItsHitsInReadingOrder)
{
    const SalvoResults results = {{{3, 5}, true}, {{0, 0}, false}, {{19, 4}, true}, {{2, 5}, true}, {{0, 19}, false}};
    EXPECT_EQ(SaidSalvo("игрока 2", results), "Залп игрока 2: попаданий 3, промахов 2. Попадания: Ф5, В6, Г6");
    EXPECT_EQ(SaidSalvo("компьютера", {{{4, 4}, false}}), "Залп компьютера: попаданий 0, промахов 1");
}

} // namespace
