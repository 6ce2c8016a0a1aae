// A player's hand on the board: taking hold of ships, moving and turning them
// while a fleet is placed, marking a salvo, and the keyboard's cursor that
// does all of it a cell at a time. It acts on the match it is handed, keeps
// what the input holds beside it (the ship held, the cursor), and tells
// screen readers what each action did.
#pragma once

#include <cstdint>

#include "action.h"
#include "fleet.h"
#include "port.h"

struct MatchState;

// Who holds a ship: the pointer drags it, the cursor carries it a cell a key.
enum class Holder : std::uint8_t { Pointer, Cursor };

// A ship taken hold of while its fleet is placed.
struct HeldShip {
    bool active = false;
    std::uint8_t ship = 0;
    Cell at; // the holder's cell when the ship last moved
    Holder holder = Holder::Pointer;
    ShipPlace from; // where it lay when taken hold of
    Cell takenAt;   // the holder's cell then
};

// The keyboard's cursor: hidden until the first key on the board, and again
// after a press of the mouse there; it stays where it was left.
struct BoardCursor {
    bool shown = false;
    Cell at;
};

// What a player's input holds beside the match: not part of the match, but
// kept here so that every front end shares it and tests reach it headless.
struct InputState {
    HeldShip held;
    BoardCursor cursor;
};

class BoardInput {
public:
    // The match and the port must outlive the input.
    BoardInput(MatchState& match, GamePort& port);

    const InputState& State() const { return input_; }

    // An action on the board's cells, or of its cursor; the others are not
    // the board's and change nothing here.
    void Perform(const Action& action);
    // A box or dialog takes the input, or the phase ends: whatever is held is let go.
    void LetGo();
    // The ship the cursor carries goes back to where it was taken; false
    // when the cursor carries none.
    bool PutBack();

    // Marks the cell of the salvo being marked, or takes its mark back;
    // whoever marks, a person or the computer. True when the view changed.
    bool ToggleMark(Cell cell);

    // The board shows a fleet or a sea being shot at, not the start picture
    // or a message: the cursor's keys work, and the cells say what they hold.
    bool CursorWorks() const;

private:
    void PointerPress(Cell cell, bool turn);
    void PickUp(Cell cell, Holder holder);
    bool MoveHeld(Cell cell);
    void Turn(Cell cell);
    void MarkByHand(Cell cell);
    void KeepCursorOnItsShip();
    void HideCursor();
    bool BringCursorIntoView();
    void StepCursor(Cell step);
    void JumpCursor(Cell toward);
    bool CarryTo(Cell target);
    bool RefuseWater(Cell cell);
    void PutDownHeld();
    void PressAtCursor();
    void TurnAtCursor();
    Board& PlacersBoard();

    MatchState& match_;
    GamePort& port_;
    InputState input_;
};
