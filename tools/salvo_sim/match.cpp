#include "match.h"

#include <array>
#include <utility>

#include "salvo.h"

namespace {

// SplitMix64: well-spread 64-bit values from consecutive inputs.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr std::uint64_t MsPerDay = 86'400'000;

struct Side {
    Shooter shooter;
    Random random;
    Board board;
};

Side MakeSide(Shooter shooter, std::uint64_t seed)
{
    Side side{shooter, Random(SeededClock(seed)), {}};
    side.random.ReseedFromClock(); // as the game lays the computer's fleet
    PlaceRandomFleet(side.board, side.random);
    return side;
}

// The shooter's salvo at the target: true when it leaves no intact deck.
bool FireSalvo(Side& shooter, Board& target, int shots)
{
    CellGrid view = ShotResultsOf(target);
    MarkSalvo(shooter.shooter, view, target, shots, shooter.random);
    ApplySalvo(ResultsOf(MarkedCells(view), target), target);
    return CountIntactDecks(target) == 0;
}

} // namespace

Clock SeededClock(std::uint64_t seed)
{
    return [state = Mix(seed)]() mutable {
        state = Mix(state);
        return static_cast<std::uint32_t>(state % MsPerDay);
    };
}

DuelResult PlayDuel(Shooter first, Shooter second, std::uint64_t seed)
{
    std::array<Side, 2> sides{MakeSide(first, Mix(seed ^ 0xF1)), MakeSide(second, Mix(seed ^ 0xF2))};
    DuelResult result;
    for (int turn = 0; result.salvos < MaxSalvos; turn = 1 - turn) {
        Side& shooter = sides[turn];
        Board& target = sides[1 - turn].board;
        ++result.salvos;
        if (FireSalvo(shooter, target, CountIntactDecks(shooter.board))) {
            result.winner = turn;
            return result;
        }
    }
    result.winner = -1;
    return result;
}

int SalvosToSink(Shooter shooter, std::uint64_t seed)
{
    Side side{shooter, Random(SeededClock(Mix(seed ^ 0x5A))), {}};
    Random layout(SeededClock(Mix(seed ^ 0xB0)));
    layout.ReseedFromClock();
    Board target;
    PlaceRandomFleet(target, layout);
    for (int salvos = 1; salvos <= MaxSalvos / 2; ++salvos)
        if (FireSalvo(side, target, FleetDecks))
            return salvos;
    return -1;
}
