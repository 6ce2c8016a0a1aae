// Key names for games without a window, bracketed so that a sentence shows
// where the window's own names go.
#pragma once

#include "spoken.h"

inline KeyNames TestKeyNames()
{
    KeyNames keys;
    keys.arrows = "[стрелки]";
    keys.space = "[пробел]";
    keys.turn = "[К]";
    keys.enter = "[Ввод]";
    keys.escape = "[Эскейп]";
    keys.onePlayer = "[эф 2]";
    keys.twoPlayers = "[эф 3]";
    keys.lastSalvo = "[эф 4]";
    keys.standing = "[эф 6]";
    keys.anotherMatch = "[эф 5]";
    keys.fleet = "[эф 7]";
    keys.nextShip = "[эф 8]";
    keys.previousShip = "[Шифт эф 8]";
    keys.sea = "[эф 9]";
    keys.nextHit = "[эф 10]";
    keys.previousHit = "[Шифт эф 10]";
    keys.anotherMatchLabel = "F5";
    return keys;
}

// What a screen reader hears after a victory, with these names.
inline const std::string NewMatchKeysSaid =
    "Новая партия: кнопка «Один игрок» или «Два игрока», клавиша [эф 2] или [эф 3]";
