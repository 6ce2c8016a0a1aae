// One simulated game, headless and reproducible from its seed: fleets from
// PlaceRandomFleet, salvos as large as the shooter's intact decks, marks
// turned into hits and misses by ApplySalvo, as in a match of the game.
#pragma once

#include <cstdint>

#include "random.h"
#include "shooter.h"

// A clock that reads a fresh time of day (0 … 86,399,999 ms) at every call,
// each reading following from `seed` alone: the game's generator reseeds
// from it as it would from the system clock.
Clock SeededClock(std::uint64_t seed);

struct DuelResult {
    int winner = 0; // 0: the first shooter, 1: the second
    int salvos = 0; // salvos fired by both together
};

// `first` fires the first salvo; each side's fleet and draws follow from `seed`.
DuelResult PlayDuel(ShooterKind first, ShooterKind second, std::uint64_t seed);

// Salvos of a full fleet's 24 shots, with nobody firing back, until a random
// fleet has no intact deck left.
int SalvosToSink(ShooterKind shooter, std::uint64_t seed);
