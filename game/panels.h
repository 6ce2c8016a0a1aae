// What the window shows beside the board, as pure functions of the match
// state: the message panel, the shot counter, "Закончить" and the board's
// hint. The window draws them; the game asks the same functions whether an
// action on them may act, so that a hidden button's key does nothing.
#pragma once

#include <string>

#include "match_state.h"

// "Закончить": while a fleet is placed, while a person aims, while the
// results of a salvo of a match under way stand, and under the message
// before the opponent at this screen places, where ours left it in view.
bool FinishShown(const MatchState& state);

// The shot counter, while someone aims.
bool CounterShown(const MatchState& state);

std::string HintText(BoardHint hint);

struct Panels {
    bool messageShown = false;
    std::string message;
    bool counterShown = false;
    std::string counter;
    bool finishShown = false;
    std::string hint;
    friend bool operator==(const Panels&, const Panels&) = default;
};

Panels PanelsOf(const MatchState& state);
