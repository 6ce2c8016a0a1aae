// What a screen reader hears of a match beyond what the window shows: a cell
// by its coordinates, a ship in words, a salvo with the places it hit, each
// phase in a line, and where the two fleets stand. All in the game's Russian.
#pragma once

#include <cstdint>
#include <string>

#include "game.h"
#include "salvo.h"

// A cell as a player reads the board: its column letter, А to Ф without Ё and
// Й, and its row number, 1 to 20 ("Д7" for x 4, y 6); empty off the grid.
std::string CoordinatesOf(Cell cell);

// The ship's size and where it lies: "четыре палубы, Б3–Д3, по горизонтали";
// the T and the ship of two offset rows by their rows ("буквой Т: Б4–Г4 и В3").
std::string ShipInWords(const Board& board, std::uint8_t ship);

// What a person did to a ship, and where the ship now lies.
std::string SaidOfShip(const std::string& what, const Board& board, std::uint8_t ship);

// A salvo that has fallen: its counts, then the cells it hit in reading order.
std::string SaidSalvo(const std::string& shooter, const SalvoResults& results);

// The phase in a line: whose turn it is and at what, the shots left while
// aiming, the victory.
std::string PhaseLine(const MatchState& state);

// Where the match stands: the intact decks of our fleet, the opponent's decks
// still afloat, and the phase with the shots left.
std::string SaidStanding(const MatchState& state);
