// Bytes from the system's cryptographically secure generator, for what a
// peer must not guess: the salts, the halves of the coin, the resume token.
#pragma once

#include <QRandomGenerator>

#include <array>
#include <cstdint>
#include <cstring>

template <std::size_t N>
std::array<std::uint8_t, N> SecureRandomBytes()
{
    static_assert(N % 4 == 0, "drawn a 32-bit word at a time");
    quint32 words[N / 4];
    QRandomGenerator::system()->fillRange(words);
    std::array<std::uint8_t, N> bytes;
    std::memcpy(bytes.data(), words, N);
    return bytes;
}
