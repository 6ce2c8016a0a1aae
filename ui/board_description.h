// What a screen reader says about the board view beyond its name: whose
// turn it is and at what (placing, aiming with the shots left, the results,
// the victory), in the game's own Russian.
#pragma once

#include <QString>

#include "game.h"

// `message` is the message panel's caption, which is what the board stands
// for while a message is up.
QString BoardDescription(const MatchState& state, const QString& message);
