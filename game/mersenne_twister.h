// MT19937, bit for bit the engine std::mt19937 is, but lazy after a reseed:
// the game and its simulator reseed before every computer shot and then draw
// a handful of numbers, and the standard engine fills and twists all 624
// words of state for them. Here a draw twists only the word it hands out and
// fills only the seeding words that word depends on.
#pragma once

#include <array>
#include <cstdint>

class MersenneTwister {
public:
    static constexpr std::uint32_t DefaultSeed = 5489; // std::mt19937's

    explicit MersenneTwister(std::uint32_t seed = DefaultSeed) { Seed(seed); }

    void Seed(std::uint32_t seed);
    std::uint32_t operator()();

private:
    static constexpr int WordCount = 624;
    static constexpr int Shift = 397;

    void FillSeedingWordsTo(int last);
    void TwistWord(int k);

    std::array<std::uint32_t, WordCount> words_{};
    int filled_ = 0; // words of the seeding sequence set so far; all once a round is over
    int next_ = 0;   // the word the next draw twists and hands out
};
