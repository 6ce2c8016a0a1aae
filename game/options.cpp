/*
 * Reads a typed delay by stripping blanks and one sign, then taking digits; text that fails gives
 * the minimum.
 */
#include "options.h"

#include <cstdint>

std::uint32_t DelayFromText(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return MinShotDelayMs;
    // Saturate instead of overflowing: every value past the top reads as the top.
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return MinShotDelayMs;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Held at 3001, value stays small: "99999" runs 9, 99, 999, 3001, 3001 and returns 3000.
        // Reading on lets a later letter still give the minimum.
        if (value > MaxShotDelayMs)
            value = MaxShotDelayMs + 1;
    }
    // Both "-5" and "0" end here as 1.
    if (negative || value < MinShotDelayMs)
        return MinShotDelayMs;
    return value > MaxShotDelayMs ? MaxShotDelayMs : static_cast<std::uint32_t>(value);
}
