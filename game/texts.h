// Every text the match shows. Composed texts are a prefix, the player's number
// and a suffix.
#pragma once

#include <cstdint>
#include <string>

inline const std::string HintPlacing = "Левой кнопкой мыши - перемещение, правой - вращение";
inline const std::string HintAiming = "Левой кнопкой мыши пометьте места выстрелов";
inline const std::string HintComputer = "Сейчас ходит компьютер";

inline const std::string AskNewGame = "Хотите начать новую партию?";
inline const std::string AskExit = "Игра не закончена. Выйти?";
inline const std::string AskFire = "Не все корабли выстрелили. Продолжить?";

inline std::string PlacingMessage(int player) { return "Игрок " + std::to_string(player) + " расставьте корабли"; }
inline std::string TurnMessage(int player) { return "Игрок " + std::to_string(player) + " делайте ваш ход"; }
inline std::string VictoryMessage(int player) { return "Игрок " + std::to_string(player) + " победил"; }
inline std::string CounterCaption(int shots) { return "Осталось: " + std::to_string(shots); }
