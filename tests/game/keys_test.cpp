// What each key means in every phase of a match, as the game decides it: one
// table of the positions a match reaches and the keys that can come there,
// with the effect of each key in each. Then the keyboard's cursor itself:
// where it stops, how it carries a ship as far as it fits, marks a salvo, and
// what a screen reader hears on the way. Which key of the window is which of
// these is the window's own (tests/ui/keys_test.cpp).
#include <algorithm>
#include <array>
#include <functional>
#include <sstream>

#include "match_fixture.h"
#include "peer_stand_in.h"
#include "spoken.h"

namespace {

// --- The table ----------------------------------------------------------------

// The keys as the window hands them on: the arrows step the cursor (up, here),
// Space presses at it, R turns at it, Enter and Esc move the match on, F2 and
// F3 begin a match; "Выход" is the button that Esc becomes where the cursor
// carries nothing; F7 and F9 say the fleet and the sea, F8 and F10 go to the
// next ship and the next hit, with Shift to the previous.
enum class Key { Up, Space, R, Enter, Esc, F2, F3, Exit, F7, F8, ShiftF8, F9, F10, ShiftF10 };
constexpr Key Keys[] = {Key::Up,   Key::Space, Key::R,  Key::Enter,   Key::Esc, Key::F2,  Key::F3,
                        Key::Exit, Key::F7,    Key::F8, Key::ShiftF8, Key::F9,  Key::F10, Key::ShiftF10};
constexpr const char* KeyNames[] = {"Up",   "Space", "R",  "Enter",    "Esc", "F2",  "F3",
                                    "Exit", "F7",    "F8", "Shift+F8", "F9",  "F10", "Shift+F10"};

Action ActionOf(Key key)
{
    switch (key) {
    case Key::Up:
        return {ActionKind::CursorStep, {0, -1}};
    case Key::Space:
        return {ActionKind::CursorPress};
    case Key::R:
        return {ActionKind::CursorTurn};
    case Key::Enter:
        return {ActionKind::Next};
    case Key::Esc:
        return {ActionKind::Back};
    case Key::F2:
        return {ActionKind::StartOnePlayer};
    case Key::F3:
        return {ActionKind::StartTwoPlayers};
    case Key::Exit:
        return {ActionKind::Exit};
    case Key::F7:
        return {ActionKind::SayFleet};
    case Key::F8:
        return {ActionKind::CursorToShip, {1, 0}};
    case Key::ShiftF8:
        return {ActionKind::CursorToShip, {-1, 0}};
    case Key::F9:
        return {ActionKind::SaySea};
    case Key::F10:
        return {ActionKind::CursorToHit, {1, 0}};
    case Key::ShiftF10:
        return {ActionKind::CursorToHit, {-1, 0}};
    }
    return {ActionKind::LetGo};
}

enum class Effect {
    Answers,          // nothing changes; the board's description is said: where the player is, what can be done
    Refuses,          // nothing changes; why, in a few words
    SaysFleet,        // nothing changes; our fleet in words, or that the board does not show it
    SaysSea,          // nothing changes; the sea shot at in words, or that the board shows no shots
    ToShip,           // the cursor to the first deck of the next ship, or the previous one; the ship said
    ToHit,            // the cursor to the next hit, or the previous one; heard as its cell's words
    ShowsCursor,      // the cursor shows where it was left, and does nothing more
    CursorMoves,      // a cell up, a ship carried going along
    PicksUp,          // the ship under the cursor is carried
    PutsDown,         // the ship carried stays where it is
    Turns,            // the ship under the cursor
    Marks,            // the cell under the cursor
    PutsBack,         // the ship carried, where it was taken, nothing asked
    EndsMessage,      // as a click on the message
    Finishes,         // as "Закончить"
    AsksToFire,       // "Закончить" with shots left: the question, answered No
    AsksToExit,       // answered No
    AsksNewGame,      // answered No
    Exits,            // nothing asked
    StartsOnePlayer,  // as "Один игрок", nothing asked
    StartsTwoPlayers, // as "Два игрока", nothing asked
};

struct KeyRig : MatchRig {
    PeerStandIn remote;
};

const Cell ShipFive{7, 15}; // the fixed fleet's three-decker at (7..9, 15), along the rows
const Cell Water{0, 5};     // water in every fleet and every view here

// A network match as player 2, both fleets placed: the opponent's turn.
void ToOpponentsTurn(KeyRig& rig)
{
    rig.game.StartMatchWith(rig.remote, 2);
    rig.WaitOutMessage();
    rig.game.Perform({ActionKind::Finish});
    rig.game.Hear(move::Placed{});
    rig.game.Hear(move::AimsAway{});
}

struct Position {
    const char* name;
    std::function<void(KeyRig&)> reach;
    std::array<Effect, std::size(Keys)> effects; // in the order of Keys
};

const std::vector<Position>& Positions()
{
    using E = Effect;
    static const std::vector<Position> positions = {
        {"StartPicture", [](KeyRig& r) { r.game.ShowStartPicture(); },
         {E::Answers, E::Answers, E::Answers, E::Answers, E::Exits, E::StartsOnePlayer, E::StartsTwoPlayers, E::Exits,
          E::SaysFleet, E::Answers, E::Answers, E::SaysSea, E::Answers, E::Answers}},
        {"PlacingMessage", [](KeyRig& r) { r.game.Perform({ActionKind::StartOnePlayer}); },
         {E::Answers, E::Answers, E::Answers, E::EndsMessage, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Answers, E::Answers, E::SaysSea, E::Answers, E::Answers}},
        {"PlacingBeforeAnyKey", [](KeyRig& r) { r.StartAndPlace(1); },
         {E::ShowsCursor, E::ShowsCursor, E::ShowsCursor, E::Finishes, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::ToShip, E::ToShip, E::SaysSea, E::Refuses, E::Refuses}},
        {"PlacingTheCursorOnAShip",
         [](KeyRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(ShipFive);
         },
         {E::CursorMoves, E::PicksUp, E::Turns, E::Finishes, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::ToShip, E::ToShip, E::SaysSea, E::Refuses, E::Refuses}},
        {"PlacingAShipCarried",
         [](KeyRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(ShipFive);
             r.game.Perform({ActionKind::CursorPress});
             r.game.Perform({ActionKind::CursorStep, {0, -1}});
         },
         {E::CursorMoves, E::PutsDown, E::Turns, E::Finishes, E::PutsBack, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Refuses, E::Refuses, E::SaysSea, E::Refuses, E::Refuses}},
        {"SecondPlayersPlacingMessage",
         [](KeyRig& r) {
             r.StartAndPlace(2);
             r.CursorTo(ShipFive);
             r.game.Perform({ActionKind::Finish});
         },
         {E::Answers, E::Answers, E::Answers, E::EndsMessage, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Answers, E::Answers, E::SaysSea, E::Answers, E::Answers}},
        {"SecondPlayerPlacingTheCursorOnAShip",
         [](KeyRig& r) {
             r.StartAndPlace(2);
             r.game.Perform({ActionKind::Finish});
             r.WaitOutMessage();
             r.CursorTo(ShipFive);
         },
         {E::CursorMoves, E::PicksUp, E::Turns, E::Finishes, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::ToShip, E::ToShip, E::SaysSea, E::Refuses, E::Refuses}},
        {"TurnMessage",
         [](KeyRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(Water);
             r.game.Perform({ActionKind::Finish});
             EXPECT_FALSE(r.game.CursorInView()) << "never over a message";
         },
         {E::Answers, E::Answers, E::Answers, E::EndsMessage, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Answers, E::Answers, E::SaysSea, E::Answers, E::Answers}},
        {"Aiming",
         [](KeyRig& r) {
             r.ToFirstSalvo();
             r.CursorTo(Water);
         },
         {E::CursorMoves, E::Marks, E::Marks, E::AsksToFire, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Refuses, E::Refuses, E::SaysSea, E::Refuses, E::Refuses}},
        {"Results",
         [](KeyRig& r) {
             r.ToFirstSalvo();
             r.AnswerYes();
             r.game.Perform({ActionKind::Finish}); // fire nothing
             r.port.answer = nullptr;
             r.port.questions.clear();
             r.CursorTo(Water);
         },
         {E::CursorMoves, E::Answers, E::Answers, E::Finishes, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Refuses, E::Refuses, E::SaysSea, E::Refuses, E::Refuses}},
        {"ComputerAiming",
         [](KeyRig& r) {
             r.ToComputerTurn();
             r.CursorTo(Water);
         },
         {E::CursorMoves, E::Answers, E::Answers, E::Answers, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Refuses, E::Refuses, E::SaysSea, E::Refuses, E::Refuses}},
        {"Won",
         [](KeyRig& r) {
             r.ToFirstSalvo();
             r.CursorTo(Water);
             for (const Cell& deck : DeckCells(r.Match().boards[2]))
                 r.Mark(deck.x, deck.y);
             r.game.Perform({ActionKind::Finish});
             ASSERT_FALSE(r.Match().active);
             EXPECT_FALSE(r.game.CursorInView()) << "the victory stands over the board as a message does";
         },
         {E::Answers, E::Answers, E::Answers, E::Answers, E::Exits, E::StartsOnePlayer, E::StartsTwoPlayers, E::Exits, E::SaysFleet, E::Answers, E::Answers, E::SaysSea, E::Answers, E::Answers}},
        {"NetworkWaitingForTheOpponentsFleet",
         [](KeyRig& r) {
             r.game.StartMatchWith(r.remote, 1);
             r.WaitOutMessage();
             r.CursorTo(Water);
             r.game.Perform({ActionKind::Finish});
             ASSERT_EQ(r.port.messageCaption, WaitingForFleetMessage);
         },
         {E::Answers, E::Answers, E::Answers, E::Answers, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Answers, E::Answers, E::SaysSea, E::Answers, E::Answers}},
        {"NetworkTheOpponentsTurn",
         [](KeyRig& r) {
             ToOpponentsTurn(r);
             ASSERT_EQ(r.port.messageCaption, OpponentsTurnMessage);
         },
         {E::Answers, E::Answers, E::Answers, E::Answers, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::Answers, E::Answers, E::SaysSea, E::Answers, E::Answers}},
        // Our fleet stands in view with the hits and misses it took, until the
        // turn comes back: a player without sight reads it cell by cell.
        {"NetworkOurFleetUnderFire",
         [](KeyRig& r) {
             ToOpponentsTurn(r);
             r.game.Hear(move::Fired{{{ShipFive, true}, {{19, 19}, false}}});
             ASSERT_EQ(r.Match().awaited, Awaited::Pass);
             r.CursorTo(Water);
         },
         {E::CursorMoves, E::Answers, E::Answers, E::Answers, E::AsksToExit, E::AsksNewGame, E::AsksNewGame,
          E::AsksToExit, E::SaysFleet, E::ToShip, E::ToShip, E::SaysSea, E::ToHit, E::Refuses}},
    };
    return positions;
}

// Everything of a game and its window that a key may change.
struct Screen {
    MatchState match;
    bool cursorShown;
    Cell cursorAt;
    bool held;
    std::uint8_t heldShip;
    std::string message;
    bool messageVisible;
    std::string counter;
    bool counterVisible;
    bool finishVisible;
    std::string hint;
    std::vector<std::string> said;
    std::vector<std::string> questions;
    bool closed;
    std::array<bool, 4> timers;
    std::array<std::uint64_t, 4> due;

    static Screen Of(const MatchRig& rig)
    {
        const FakePort& port = rig.port;
        const InputState& input = rig.game.Input();
        Screen s{rig.Match(),         input.cursor.shown, input.cursor.at,    input.held.active,  input.held.ship,
                 port.messageCaption, port.messageVisible, port.counterCaption, port.counterVisible, port.finishVisible,
                 port.hint,           port.said,          port.questions,     port.closed,        {},
                 {}};
        for (int i = 0; i < 4; ++i) {
            s.timers[i] = port.TimerRunning(TimerId(i));
            s.due[i] = s.timers[i] ? port.DueAt(TimerId(i)) : 0;
        }
        return s;
    }

    // The parts in which the two differ, by name; empty when none.
    friend std::string Differences(const Screen& a, const Screen& b)
    {
        std::ostringstream out;
        const auto part = [&out](bool same, const char* name) {
            if (!same)
                out << name << " ";
        };
        part(a.match == b.match, "match");
        part(a.cursorShown == b.cursorShown && a.cursorAt == b.cursorAt, "cursor");
        part(a.held == b.held && a.heldShip == b.heldShip, "ship held");
        part(a.message == b.message && a.messageVisible == b.messageVisible, "message");
        part(a.counter == b.counter && a.counterVisible == b.counterVisible, "counter");
        part(a.finishVisible == b.finishVisible, "\"Закончить\"");
        part(a.hint == b.hint, "hint");
        part(a.said == b.said, "said");
        part(a.questions == b.questions, "questions");
        part(a.closed == b.closed, "closed");
        part(a.timers == b.timers && a.due == b.due, "timers");
        return out.str();
    }
};

class EveryKey : public ::testing::TestWithParam<std::size_t> {
protected:
    const Position& At() const { return Positions()[GetParam()]; }

    // The rig at the position, every question answered No.
    void Reach(KeyRig& rig) const
    {
        At().reach(rig);
        rig.AnswerNo();
    }

    // What the named action does at the same position, on a game of its own.
    Screen Twin(ActionKind kind) const
    {
        KeyRig twin;
        Reach(twin);
        twin.game.Perform({kind});
        return Screen::Of(twin);
    }

    // The key, pressed at the position reached afresh.
    void PressAndCheck(Key pressed, Effect expected) const;
};

void EveryKey::PressAndCheck(Key pressed, Effect expected) const
{
    KeyRig rig;
    Reach(rig);
    if (HasFatalFailure())
        return;
    const Screen before = Screen::Of(rig);
    rig.game.Perform(ActionOf(pressed));
    const Screen after = Screen::Of(rig);
    const Cell at = before.cursorAt;
    const std::string said = after.said.empty() ? "" : after.said.back();
    const Board& fleet = before.match.boards[std::max<int>(before.match.currentPlayer, 1)];
    const Board& fleetAfter = after.match.boards[std::max<int>(after.match.currentPlayer, 1)];

    // A box, where one is asked, lets go of the ship carried.
    Screen unchanged = before;
    const auto asked = [&](const std::string& question) {
        unchanged.questions.push_back(question);
        unchanged.held = false;
        EXPECT_EQ(Differences(after, unchanged), "");
    };
    const auto asIf = [&](ActionKind kind) { EXPECT_EQ(Differences(after, Twin(kind)), ""); };
    // Nothing changes but what is said, and it is said alone.
    const auto saysOnly = [&](const std::string& words) {
        Screen quiet = after;
        quiet.said = before.said;
        EXPECT_EQ(Differences(quiet, before), "");
        EXPECT_EQ(after.said.size(), before.said.size() + 1);
        EXPECT_EQ(said, words);
    };
    // The cursor went the key's way to one of `places` (in reading order),
    // from a hidden cursor to the first or the last, and passed none; nothing
    // else changed.
    const int way = ActionOf(pressed).cell.x;
    const auto reached = [&](const std::vector<Cell>& places) {
        EXPECT_TRUE(after.cursorShown);
        EXPECT_NE(std::find(places.begin(), places.end(), after.cursorAt), places.end());
        for (const Cell& place : places) {
            const bool passed = way > 0 ? InReadingOrder(place, after.cursorAt) : InReadingOrder(after.cursorAt, place);
            const bool beyondStart = !before.cursorShown ||
                                     (way > 0 ? InReadingOrder(at, place) : InReadingOrder(place, at));
            EXPECT_FALSE(passed && beyondStart) << CoordinatesOf(place) << " passed by";
        }
        EXPECT_EQ(after.match, before.match);
        EXPECT_EQ(after.held, before.held);
        EXPECT_TRUE(after.questions.empty());
    };
    switch (expected) {
    case Effect::Answers:
        saysOnly(BoardDescription(before.match, rig.game.Keys()));
        break;
    case Effect::Refuses: {
        Screen quiet = after;
        quiet.said = before.said;
        EXPECT_EQ(Differences(quiet, before), "");
        EXPECT_EQ(after.said.size(), before.said.size() + 1);
        EXPECT_NE(said, BoardDescription(before.match, rig.game.Keys())) << "a reason, in a few words";
        break;
    }
    case Effect::SaysFleet:
        saysOnly(SaidFleet(before.match));
        break;
    case Effect::SaysSea:
        saysOnly(SaidSea(before.match));
        break;
    case Effect::ToShip: {
        const Board& shown = before.match.boards[before.match.FleetShown()];
        std::vector<Cell> firstDecks;
        for (std::uint8_t ship : ShipsInReadingOrder(shown))
            firstDecks.push_back(DecksInReadingOrder(shown, ship).front());
        reached(firstDecks);
        EXPECT_EQ(said, SaidShip(after.match, ShipAt(after.cursorAt.x, after.cursorAt.y, shown)));
        break;
    }
    case Effect::ToHit:
        reached(CellsInReadingOrder(before.match.view, CellHit));
        EXPECT_EQ(after.said, before.said) << "its cell is heard as the cursor reaches it";
        break;
    case Effect::ShowsCursor:
        EXPECT_FALSE(before.cursorShown);
        unchanged.cursorShown = true;
        EXPECT_EQ(Differences(after, unchanged), "");
        EXPECT_EQ(after.cursorAt, (Cell{0, 0})) << "the first key shows it on the top-left cell";
        EXPECT_TRUE(rig.game.CursorInView());
        break;
    case Effect::CursorMoves:
        EXPECT_EQ(after.cursorAt, (Cell{at.x, at.y - 1}));
        EXPECT_TRUE(after.questions.empty());
        if (before.held) {
            const ShipPlace was = fleet.ships[before.heldShip];
            const ShipPlace now = fleetAfter.ships[before.heldShip];
            EXPECT_EQ((Cell{now.x, now.y}), (Cell{was.x, was.y - 1}));
            EXPECT_TRUE(after.held);
        } else {
            EXPECT_EQ(after.match, before.match);
        }
        break;
    case Effect::PicksUp:
        EXPECT_TRUE(after.held);
        EXPECT_EQ(rig.game.Input().held.holder, Holder::Cursor);
        EXPECT_EQ(after.heldShip, ShipAt(at.x, at.y, fleet));
        EXPECT_EQ(fleetAfter, fleet);
        EXPECT_EQ(said, SaidOfShip(SaidPickedUp, fleetAfter, after.heldShip));
        break;
    case Effect::PutsDown:
        EXPECT_FALSE(after.held);
        EXPECT_EQ(fleetAfter, fleet) << "where it is";
        EXPECT_EQ(said, SaidOfShip(SaidPutDown, fleetAfter, before.heldShip));
        break;
    case Effect::Turns: {
        const std::uint8_t ship = ShipAt(at.x, at.y, fleet);
        ASSERT_NE(ship, 0);
        EXPECT_NE(fleetAfter.ships[ship].orientation, fleet.ships[ship].orientation);
        EXPECT_EQ(said, SaidOfShip(SaidTurned, fleetAfter, ship));
        break;
    }
    case Effect::Marks:
        EXPECT_EQ(after.match.view[at.x][at.y], CellMark);
        EXPECT_EQ(after.match.shotsLeft, before.match.shotsLeft - 1);
        EXPECT_EQ(after.counter, CounterCaption(after.match.shotsLeft));
        EXPECT_EQ(said, SaidMarked(after.match.shotsLeft));
        break;
    case Effect::PutsBack:
        EXPECT_FALSE(after.held);
        EXPECT_EQ(fleetAfter.ships[before.heldShip], MakeShipPlace(ShipFive.x, ShipFive.y, 0));
        EXPECT_EQ(after.cursorAt, ShipFive);
        EXPECT_EQ(said, SaidOfShip(SaidPutBack, fleetAfter, before.heldShip));
        EXPECT_TRUE(after.questions.empty());
        EXPECT_TRUE(after.match.active);
        break;
    case Effect::EndsMessage:
        asIf(ActionKind::EndMessage);
        EXPECT_FALSE(after.messageVisible);
        break;
    case Effect::Finishes:
        asIf(ActionKind::Finish);
        EXPECT_NE(after.match.phase, before.match.phase);
        break;
    case Effect::AsksToFire:
        asked(AskFire);
        break;
    case Effect::AsksToExit:
        asked(AskExit);
        break;
    case Effect::AsksNewGame:
        asked(AskNewGame);
        break;
    case Effect::Exits:
        EXPECT_TRUE(after.closed);
        EXPECT_TRUE(after.questions.empty());
        break;
    case Effect::StartsOnePlayer:
    case Effect::StartsTwoPlayers:
        asIf(ActionOf(pressed).kind);
        EXPECT_TRUE(after.questions.empty());
        EXPECT_TRUE(after.match.active);
        EXPECT_EQ(after.match.opponent.sharesScreen, expected == Effect::StartsTwoPlayers);
        break;
    }
}

// Each key on a game of its own, brought to the position afresh.
TEST_P(EveryKey, DoesWhatThePositionSays)
{
    for (std::size_t key = 0; key < std::size(Keys); ++key) {
        SCOPED_TRACE(std::string(At().name) + ", " + KeyNames[key]);
        PressAndCheck(Keys[key], At().effects[key]);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, EveryKey, ::testing::Range<std::size_t>(0, Positions().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Positions()[info.param].name);
                         });

// --- The cursor ---------------------------------------------------------------

class Keyboard : public MatchTest {
protected:
    const BoardCursor& Cursor() const { return game.Input().cursor; }
    const HeldShip& Held() const { return game.Input().held; }
    const ShipPlace& Ship(std::uint8_t s) const { return Match().boards[Match().currentPlayer].ships[s]; }

    void Step(std::int32_t dx, std::int32_t dy) { game.Perform({ActionKind::CursorStep, {dx, dy}}); }
    void Jump(std::int32_t dx, std::int32_t dy) { game.Perform({ActionKind::CursorJump, {dx, dy}}); }
    void Press() { game.Perform({ActionKind::CursorPress}); }
    void TurnKey() { game.Perform({ActionKind::CursorTurn}); }
};

TEST_F(Keyboard, TheCursorStopsAtTheEdgesAndHidesAtAPressOfThePointer)
{
    StartAndPlace(2);
    Step(0, 0);
    Step(-1, 0);
    Step(0, -1);
    EXPECT_EQ(Cursor().at, (Cell{0, 0})) << "at the edge it stays";
    Step(1, 1);
    EXPECT_EQ(Cursor().at, (Cell{1, 1}));

    // A press of the pointer hides it; the next key shows it where it was left.
    Act(ActionKind::PickUp, 10, 10);
    EXPECT_FALSE(Cursor().shown);
    Step(1, 0);
    EXPECT_TRUE(Cursor().shown);
    EXPECT_EQ(Cursor().at, (Cell{1, 1}));
    CursorTo({19, 19});
    Step(1, 0);
    Step(0, 1);
    EXPECT_EQ(Cursor().at, (Cell{19, 19}));
}

TEST_F(Keyboard, TheCursorCarriesAShipAsFarAsItFitsAndEscPutsItBack)
{
    StartAndPlace(2);
    CursorTo({7, 15}); // ship 5 at (7..9, 15), along x
    const ShipPlace start = Ship(5);
    Press();
    ASSERT_TRUE(Held().active);
    EXPECT_EQ(Held().holder, Holder::Cursor);
    EXPECT_EQ(port.said.back(), SaidPickedUp + ". три палубы, З16–К16, по горизонтали");
    for (int i = 0; i < 4; ++i)
        Step(0, -1);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    EXPECT_EQ(Cursor().at, (Cell{7, 11}));
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    // (6, 11) would touch ship 3 at (5, 10): the ship and the cursor both stay.
    Step(-1, 0);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));
    EXPECT_EQ(Cursor().at, (Cell{7, 11}));
    EXPECT_EQ(port.said.back(), SaidNoRoom);

    // The pointer going by, or a button coming up somewhere, leaves it with the cursor.
    Act(ActionKind::MoveHeld, 15, 3);
    game.Perform({ActionKind::PutDown});
    EXPECT_TRUE(Held().active);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 11, 0));

    // Turned while carried, it stays under the cursor.
    TurnKey();
    EXPECT_EQ(Ship(5).orientation, 1);
    EXPECT_EQ(port.said.back(), SaidTurned + ". три палубы, З12–К14, по диагонали");
    EXPECT_TRUE(Held().active);
    EXPECT_EQ(ShipAt(Cursor().at.x, Cursor().at.y, Match().boards[1]), 5);

    game.Perform({ActionKind::PutBack});
    EXPECT_FALSE(Held().active);
    EXPECT_EQ(Ship(5), start);
    EXPECT_EQ(Cursor().at, (Cell{7, 15}));
    EXPECT_EQ(Match().view, Match().boards[1].grid);
    EXPECT_EQ(port.said.back(), SaidPutBack + ". три палубы, З16–К16, по горизонтали");

    // Put down for good, it stays where the cursor left it.
    Press();
    Step(0, -1);
    Press();
    EXPECT_FALSE(Held().active);
    EXPECT_EQ(port.said.back(), SaidPutDown + ". три палубы, З15–К15, по горизонтали");
    Step(0, -1);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 14, 0));
    game.Perform({ActionKind::PutBack});
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 14, 0)) << "nothing is held: Esc puts nothing back";
}

TEST_F(Keyboard, ABoxOrTheEndOfPlacingLetsGoOfWhatTheCursorCarries)
{
    StartAndPlace(2);
    CursorTo({5, 5});
    Press();
    ASSERT_TRUE(Held().active);
    game.Perform({ActionKind::LetGo});
    EXPECT_FALSE(Held().active);
    Press();
    ASSERT_TRUE(Held().active);
    game.Perform({ActionKind::Finish});
    EXPECT_FALSE(Held().active);
    game.Perform({ActionKind::PutBack});
    EXPECT_EQ(Match().view, CellGrid{}) << "player 1's fleet stays out of view";
}

TEST_F(Keyboard, SpaceAndRMarkWhileAimingAndEachMarkIsHeard)
{
    StartAndPlace(1);
    game.Perform({ActionKind::Finish});
    WaitOutMessage();
    CursorTo({3, 4});
    Press();
    EXPECT_EQ(Match().view[3][4], CellMark);
    EXPECT_EQ(port.said.back(), SaidMarked(23));
    TurnKey();
    EXPECT_EQ(Match().view[3][4], CellWater);
    EXPECT_EQ(port.said.back(), SaidUnmarked(24));
    EXPECT_EQ(port.counterCaption, CounterCaption(24));
}

TEST_F(Keyboard, TheComputersSalvoIsHeardWhenItHasFallen)
{
    ToComputerTurn();
    const int salvo = Match().shotsLeft;
    CursorTo({0, 0});
    Press(); // the computer is marking: nothing happens
    EXPECT_EQ(Match().view[0][0], CellWater);
    ASSERT_TRUE(port.AdvanceUntil([this] { return Match().phase == MatchPhase::Results; }));
    // Our fleet's hits, named in reading order.
    int hits = 0;
    std::string places;
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x)
            if (Match().boards[1].grid[x][y] == CellHit)
                places += (hits++ == 0 ? ". Попадания: " : ", ") + CoordinatesOf({x, y});
    EXPECT_EQ(port.said.back(), SaidSalvoFell("компьютера", hits, salvo - hits) + places);
}

// A key that does nothing says why, in a few words, so that it is not taken
// for a key lost.
TEST(RefusedKeys, AreHeard)
{
    const auto press = [](ActionKind kind, Cell cell = {-1, -1}) {
        return [kind, cell](MatchRig& r) { r.game.Perform({kind, cell}); };
    };
    struct Case {
        const char* name;
        std::function<void(MatchRig&)> reach;
        std::function<void(MatchRig&)> key;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"Space on water while placing",
         [](MatchRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(Water);
         },
         press(ActionKind::CursorPress), SaidNoShipHere},
        {"R on water while placing",
         [](MatchRig& r) {
             r.StartAndPlace(1);
             r.CursorTo(Water);
         },
         press(ActionKind::CursorTurn), SaidNoShipHere},
        {"an arrow at the edge",
         [](MatchRig& r) {
             r.StartAndPlace(1);
             r.CursorTo({0, 3});
         },
         press(ActionKind::CursorStep, {-1, 0}), SaidEdge},
        {"End at the row's end",
         [](MatchRig& r) {
             r.StartAndPlace(1);
             r.CursorTo({19, 3});
         },
         press(ActionKind::CursorJump, {1, 0}), SaidEdge},
        {"Space with no shots left",
         [](MatchRig& r) {
             r.ToFirstSalvo();
             for (int x = 0; x < 12; ++x)
                 for (int y = 0; y < 2; ++y)
                     r.Mark(x, y);
             r.CursorTo({5, 5});
         },
         press(ActionKind::CursorPress), SaidNoShotsLeft},
        {"Space on a cell shot at",
         [](MatchRig& r) {
             r.ToFirstSalvo();
             r.Mark(5, 5);
             r.AnswerYes();
             r.game.Perform({ActionKind::Finish});
             r.game.Perform({ActionKind::Finish}); // the results seen: the computer's turn
             ASSERT_TRUE(r.port.AdvanceUntil([&r] { return r.Match().phase == MatchPhase::Results; }));
             r.game.Perform({ActionKind::Finish}); // its results seen: ours
             r.WaitOutMessage();
             r.CursorTo({5, 5});
         },
         press(ActionKind::CursorPress), SaidShotHereAlready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchRig r;
        c.reach(r);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const MatchState before = r.Match();
        const Cell cursor = r.game.Input().cursor.at;
        c.key(r);
        ASSERT_FALSE(r.port.said.empty());
        EXPECT_EQ(r.port.said.back(), c.said);
        EXPECT_EQ(r.Match(), before) << "nothing else changes";
        EXPECT_EQ(r.game.Input().cursor.at, cursor);
    }
}

// Home, End, Page Up, Page Down and Ctrl+Home: to the row's, the column's
// and the board's first cell; a ship carried goes as far as it fits.
TEST_F(Keyboard, TheGridKeysTakeTheCursorToTheEnds)
{
    StartAndPlace(2);
    CursorTo({6, 4});
    const std::pair<Cell, Cell> jumps[] = {
        {{1, 0}, {19, 4}}, {{0, 1}, {19, 19}}, {{-1, 0}, {0, 19}}, {{0, -1}, {0, 0}}, {{1, 1}, {19, 19}},
        {{-1, -1}, {0, 0}},
    };
    for (const auto& [toward, to] : jumps) {
        Jump(toward.x, toward.y);
        EXPECT_EQ(Cursor().at, to) << "toward (" << toward.x << ", " << toward.y << ")";
    }

    // Ship 5 at (7..9, 15), carried up its column, stops where the next cell
    // up would bring it beside ship 1, whose lower row is (6..8, 6): at (7, 8).
    CursorTo({7, 15});
    Press();
    Jump(0, -1);
    EXPECT_EQ(Ship(5), MakeShipPlace(7, 8, 0));
    EXPECT_EQ(Cursor().at, (Cell{7, 8}));
    EXPECT_EQ(port.said.back(), SaidNoRoom);
}

// F4 says the last salvo again, with its places; F6 where the match stands.
// Neither changes anything.
TEST_F(Keyboard, TheLastSalvoAndTheStandingAreHeardAgain)
{
    game.Perform({ActionKind::SayLastSalvo});
    EXPECT_EQ(port.said.back(), SaidNoSalvoYet);
    game.Perform({ActionKind::SayStanding});
    EXPECT_EQ(port.said.back(), "Партия не начата");

    ToFirstSalvo();
    game.Perform({ActionKind::SayStanding});
    EXPECT_EQ(port.said.back(), "Ваш флот: целых палуб 24 из 24. Флот соперника: на плаву палуб 24 из 24. "
                                "Стреляет игрок 1. Осталось выстрелов: 24");
    const std::vector<Cell> decks = DeckCells(Match().boards[2]);
    Mark(decks[0].x, decks[0].y);
    Mark(decks[1].x, decks[1].y);
    Mark(19, 19); // water in the fixed fleet
    AnswerYes();
    game.Perform({ActionKind::Finish});
    const std::string salvo = port.said.back();
    EXPECT_EQ(salvo.rfind(SaidSalvoFell("игрока 1", 2, 1) + ". Попадания: ", 0), 0u) << salvo;

    const MatchState before = Match();
    game.Perform({ActionKind::SayLastSalvo});
    EXPECT_EQ(port.said.back(), salvo);
    game.Perform({ActionKind::SayStanding});
    EXPECT_EQ(port.said.back(), "Ваш флот: целых палуб 24 из 24. Флот соперника: на плаву палуб 22 из 24. "
                                "Результаты залпа игрока 1");
    EXPECT_EQ(Match(), before);
}

} // namespace
