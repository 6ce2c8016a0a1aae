// A player's hand on the board: taking hold of ships, moving and turning them
// while a fleet is placed, marking a salvo, and the keyboard's cursor that
// does all of it a cell at a time. It acts on the match it is handed, keeps
// what the input holds beside it (the ship held, the cursor), and says what
// each action did for screen readers.
#pragma once

#include <vector>

#include "action.h"
#include "input_state.h"
#include "match_state.h"

class Speech;

class BoardInput {
public:
    // The match and the speech must outlive the input.
    BoardInput(MatchState& match, Speech& speech);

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

private:
    void PickUp(Cell cell, Holder holder);
    bool MoveHeld(Cell cell);
    void Turn(Cell cell);
    void MarkByHand(Cell cell);
    bool BringCursorIntoView();
    void StepCursor(Cell step);
    void JumpCursor(Cell toward);
    void CursorToShip(int direction);
    void CursorToHit(int direction);
    bool CursorToNext(std::vector<Cell> places, int direction);
    bool CarryTo(Cell target);
    bool RefuseWater(Cell cell);
    void PutDownHeld();
    void AtCursor(bool turn);

    MatchState& match_;
    Speech& speech_;
    InputState input_;
};
