// A case's name in words as GoogleTest takes it: "ticks repeat until …" as
// TicksRepeatUntil…, letters and digits only.
#pragma once

#include <cctype>
#include <string>

inline std::string CaseName(const std::string& words)
{
    std::string name;
    bool wordStarts = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStarts = false;
        } else {
            wordStarts = true;
        }
    }
    return name;
}
