/*
 * Derives what stands beside the board from the match state alone, with PanelsOf gathering the
 * other functions' answers.
 */
#include "panels.h"

#include "texts.h"

bool FinishShown(const MatchState& state)
{
    switch (state.phase) {
    case MatchPhase::Placing:
        return true;
    case MatchPhase::Aiming:
        return state.hand == Hand::Person;
    case MatchPhase::Results:
        // A decided match also rests in Results, but with active false.
        return state.active;
    case MatchPhase::Message:
        // Here the player about to place is the opponent, not ours.
        return state.leadsTo == MessageLeadsTo::Placing && state.currentPlayer != state.Us();
    case MatchPhase::Idle:
    case MatchPhase::Waiting:
        break;
    }
    return false;
}

bool CounterShown(const MatchState& state)
{
    return state.phase == MatchPhase::Aiming;
}

std::string HintText(BoardHint hint)
{
    switch (hint) {
    case BoardHint::Placing:
        return HintPlacing;
    case BoardHint::Aiming:
        return HintAiming;
    case BoardHint::Computer:
        return HintComputer;
    case BoardHint::None:
        break;
    }
    return {};
}

Panels PanelsOf(const MatchState& state)
{
    // Values go in by position, so their order must follow the fields of Panels.
    return {state.messageShown, state.message,      CounterShown(state),
            CounterCaption(state.shotsLeft), FinishShown(state), HintText(state.hint)};
}
