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

// A network match, while the opponent's side is awaited. A line break is
// written out: the message panel does not wrap.
inline const std::string WaitingForFleetMessage = "Ждём, пока соперник\nрасставит корабли";
inline const std::string OpponentsTurnMessage = "Ходит соперник";
// After a won network match, another with the same opponent.
// `key`: the key that accepts, as the window prints it.
inline std::string OpponentOffersAgainMessage(const std::string& key)
{
    return "Соперник предлагает\nещё партию: " + key;
}
inline const std::string WaitingForAgainMessage = "Ждём, согласится ли\nсоперник";

// The computer, as it is named where it shoots, and whose salvo it is.
inline const std::string ComputerName = "компьютер";
inline const std::string ComputerNameOfSalvo = "компьютера";

// A move of the opponent that the match does not wait for ends it.
inline const std::string OpponentMoveOutOfTurnMessage = "Соперник нарушил правила:\nход не в свой черёд";

// What a screen reader hears as a player acts; nothing of it shows on screen.
inline const std::string SaidPickedUp = "Корабль взят";
inline const std::string SaidPutDown = "Корабль поставлен";
inline const std::string SaidPutBack = "Корабль возвращен на место";
inline const std::string SaidTurned = "Корабль повернут";
inline const std::string SaidNoRoom = "Здесь корабль не помещается";
inline const std::string SaidNoRoomToTurn = "Здесь корабль не повернуть";
// A key refused, in a few words.
inline const std::string SaidNoShipHere = "Здесь нет корабля";
inline const std::string SaidShotHereAlready = "Сюда уже стреляли";
inline const std::string SaidNoShotsLeft = "Выстрелов больше нет";
inline const std::string SaidEdge = "Край поля";
inline const std::string SaidNoSalvoYet = "Залпов ещё не было";
inline const std::string SaidNoFleetInView = "Сейчас на поле не ваш флот";
inline const std::string SaidNoShotsInView = "Сейчас на поле нет выстрелов";
inline const std::string SaidPutShipDownFirst = "Сначала поставьте взятый корабль";
inline const std::string SaidNoNextShip = "Следующего корабля нет";
inline const std::string SaidNoPreviousShip = "Предыдущего корабля нет";
inline const std::string SaidNoHits = "На поле нет попаданий";
inline const std::string SaidNoNextHit = "Следующего попадания нет";
inline const std::string SaidNoPreviousHit = "Предыдущего попадания нет";
inline std::string SaidMarked(int shots) { return "Отмечено. Осталось выстрелов: " + std::to_string(shots); }
inline std::string SaidUnmarked(int shots) { return "Отметка снята. Осталось выстрелов: " + std::to_string(shots); }
// Over a network, our fleet under the opponent's last salvo, in view until the turn comes back.
inline const std::string FleetAfterTheirSalvo = "Ваш флот после залпа соперника";
inline const std::string WaitingForPass = "Ждём, пока соперник передаст ход";
inline std::string SaidSalvoFell(const std::string& shooter, int hits, int misses)
{
    return "Залп " + shooter + ": попаданий " + std::to_string(hits) + ", промахов " + std::to_string(misses);
}
