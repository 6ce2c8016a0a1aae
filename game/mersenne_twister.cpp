#include "mersenne_twister.h"

#include <algorithm>

void MersenneTwister::Seed(std::uint32_t seed)
{
    words_[0] = seed;
    filled_ = 1;
    next_ = 0;
}

void MersenneTwister::FillSeedingWordsTo(int last)
{
    for (; filled_ <= last; ++filled_) {
        const std::uint32_t previous = words_[filled_ - 1];
        words_[filled_] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(filled_);
    }
}

// The standard engine twists words 0 … 623 in place, in this order, each
// from itself, the next word and the word 397 ahead (wrapping round to words
// already twisted); doing it one word at a time gives the same words.
void MersenneTwister::TwistWord(int k)
{
    FillSeedingWordsTo(std::min(k + Shift, WordCount - 1));
    const std::uint32_t mixed = (words_[k] & 0x80000000u) | (words_[(k + 1) % WordCount] & 0x7FFFFFFFu);
    words_[k] = words_[(k + Shift) % WordCount] ^ (mixed >> 1) ^ ((mixed & 1u) ? 0x9908B0DFu : 0u);
}

std::uint32_t MersenneTwister::operator()()
{
    if (next_ == WordCount)
        next_ = 0;
    TwistWord(next_);
    std::uint32_t y = words_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
