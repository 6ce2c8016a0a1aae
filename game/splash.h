// The start picture: the game's title in three lines of block letters over the sea.
#pragma once

#include "fleet.h"

extern const CellGrid SplashGrid;
