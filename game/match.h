// The match: its variables, the view grid and the operations that fill it for
// each phase, and the state machine from the new-game buttons to the victory.
// The handlers keep the names of the window events that call them, so the
// flow can be read against the game's documents.
#pragma once

#include <cstdint>
#include <string>

#include "fleet.h"
#include "port.h"

enum : std::uint8_t { gsIdle = 0, gsPlacing = 1, gsAiming = 2, gsMessage = 3, gsResults = 4 };

// Match variables: one byte each, 0 at start; flags are 0 or 1.
extern std::uint8_t GameState;
extern std::uint8_t GameActive;
extern std::uint8_t VsComputer;
extern std::uint8_t CurPlayer;
extern std::uint8_t OtherPlayer;
extern std::uint8_t ShotsLeft;

// What the board view draws.
extern TCellGrid ViewGrid;

// Puts every piece of the game's module state (boards, match, view, drag,
// skill) back to its start value. The window calls it once; tests before each case.
void ResetGame();

void ShowOwnBoard(const TBoard& board);
void ShowShotResults(const TBoard& board);
void ShowPhaseMessage(const std::string& text);
void ApplySalvo(TBoard& board);

// mode 1: one player against the computer; mode 2: two players on one screen.
void StartNewGame(int mode);

void RxSpeedButton1Click(); // "Один игрок"
void RxSpeedButton2Click(); // "Два игрока"
void RxSpeedButton4Click(); // "Выход", and Esc
void RxSpeedButton6Click(); // "Закончить": the end-of-phase action
void Panel3MouseDown();
void Timer1Timer();
void Timer2Timer();
void Timer3Timer();
// Timer4Timer is the computer's, in computer.h.

// Runs the handler of the timer that fired.
void TimerFired(TTimerId timer);
