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

// Every salvo marks untried cells only, so a game is over within 800 salvos
// and a sinking within 400. A shooter that breaks that rule leaves the game
// unfinished there, instead of playing on for ever.
inline constexpr int MaxSalvos = 800;

struct DuelResult {
    int winner = 0; // 0: the first shooter, 1: the second, -1: unfinished after MaxSalvos
    int salvos = 0; // salvos fired by both together
};

// `first` fires the first salvo; each side's fleet and draws follow from `seed`.
DuelResult PlayDuel(Shooter first, Shooter second, std::uint64_t seed);

// Salvos of a full fleet's 24 shots, with nobody firing back, until a random
// fleet has no intact deck left; -1 when it still has one after MaxSalvos / 2.
int SalvosToSink(Shooter shooter, std::uint64_t seed);
