// The game's texts as Qt shows them: game/ and net/ keep their words in
// std::string, UTF-8, without Qt.
#pragma once

#include <QString>

#include <string>

inline QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}
