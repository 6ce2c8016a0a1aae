// What a screen reader says about the board view: beyond its name, whose
// turn it is and at what (placing, aiming with the shots left, the results,
// the victory) and the keys to use then; and each cell's name with what the
// player may know of it. All in the game's own Russian.
#pragma once

#include <QString>

#include "game.h"

// While a message is up, the board stands for the message.
QString BoardDescription(const MatchState& state);

// The phase in a line, as it begins: whose turn it is and at what, with the
// shots left; after a victory, how to begin a new match. Empty where a
// message says it, or the salvo's results do.
QString PhaseAnnouncement(const MatchState& state);

// A cell's name as a player reads the board: its column letter, А to Ф
// without Ё and Й, and its row number, 1 to 20 ("Д7" for x 4, y 6).
QString CellCoordinates(Cell cell);

// The name followed by what the cell shows the player: "вода" or "палуба"
// (of the ship held, if it is held) while a fleet is placed; "вода",
// "отмечено", "попадание" or "промах" while a salvo is marked or its results
// stand. Nothing follows the name on the start picture or under a message.
QString CellName(const Game& game, Cell cell);
