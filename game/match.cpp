/*
 * Runs a match as a state machine over module variables: timers end the messages and open placing
 * or aiming, and the finish button ends placing, aiming and results. Boards hold the fleets and
 * the shots taken, while ViewGrid holds what is drawn and, during aiming, the marks that
 * ApplySalvo turns into hits and misses. CurPlayer and OtherPlayer index Boards and are swapped as
 * the turn passes, so the same handlers serve both sides.
 */
#include "match.h"

#include <utility>

#include "board_input.h"
#include "computer.h"
#include "texts.h"

std::uint8_t GameState = gsIdle;
std::uint8_t GameActive = 0;
std::uint8_t VsComputer = 0;
std::uint8_t CurPlayer = 0;
std::uint8_t OtherPlayer = 0;
std::uint8_t ShotsLeft = 0;
TCellGrid ViewGrid{};

void ResetGame()
{
    Boards = {};
    GameState = gsIdle;
    GameActive = 0;
    VsComputer = 0;
    CurPlayer = 0;
    OtherPlayer = 0;
    ShotsLeft = 0;
    ViewGrid = {};
    Dragging = 0;
    DragShip = 0;
    DragX = 0;
    DragY = 0;
    Difficulty = 2;
}

void ShowOwnBoard(const TBoard& board)
{
    ViewGrid = board.Grid;
    GamePort().RepaintBoard();
}

void ShowShotResults(const TBoard& board)
{
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const std::uint8_t cell = board.Grid[x][y];
            // Everything but a hit or a miss turns to water, so an intact deck stays hidden from
            // the player shooting. Old marks are wiped too, and the repaint is left to the caller.
            ViewGrid[x][y] = cell == cellHit || cell == cellMiss ? cell : std::uint8_t{cellWater};
        }
}

void ShowPhaseMessage(const std::string& text)
{
    // Takes the last fleet or sea off the board while the message stands; the timer handler that
    // ends the message fills the view again.
    ViewGrid = {};
    GamePort().RepaintBoard();
    GamePort().SetPanelCaption(text);
    GamePort().SetPanelVisible(true);
}

// Reads the marks out of ViewGrid, so it must run before ShowShotResults overwrites them.
void ApplySalvo(TBoard& board)
{
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (ViewGrid[x][y] == cellMark)
                board.Grid[x][y] = board.Grid[x][y] == cellDeck ? cellHit : cellMiss;
}

namespace {

void ExchangePlayers()
{
    std::swap(CurPlayer, OtherPlayer);
}

// A confirmation runs a nested event loop: a drag must not survive it, and
// the board loses the mouse to the box anyway.
bool Ask(const std::string& question)
{
    DrawGrid1MouseUp();
    return GamePort().Confirm(question);
}

void NewGameButton(int mode)
{
    if (!GameActive || Ask(AskNewGame))
        StartNewGame(mode);
}

void SetCounter()
{
    GamePort().SetCounterCaption(CounterCaption(ShotsLeft));
}

void EndPlacing()
{
    DrawGrid1MouseUp(); // the fleet just placed must not move once it is out of view
    // Placing is complete after player 2, or after player 1 against the computer, whose fleet is
    // laid out only now. With two players the exchange turns 2/1 back into 1/2, so player 1 shoots
    // first.
    if (CurPlayer == 2 || VsComputer) {
        if (VsComputer)
            PlaceRandomFleet(Boards[OtherPlayer]);
        else
            ExchangePlayers();
        GameState = gsMessage;
        ShowPhaseMessage(TurnMessage(CurPlayer));
        GamePort().SetFinishVisible(false);
        GamePort().StartTimer(TTimerId::Timer2);
    } else {
        ExchangePlayers();
        GameState = gsMessage;
        ShowPhaseMessage(PlacingMessage(CurPlayer));
        // "Закончить" stays in view here; a press on it does nothing in gsMessage.
        GamePort().StartTimer(TTimerId::Timer1);
    }
}

void FireSalvo()
{
    // With ShotsLeft at 0 the question is skipped; a No returns before any mark is applied.
    if (ShotsLeft != 0 && !Ask(AskFire))
        return;
    // While the box stood, a new match may have begun: fire only into the salvo it was asked for.
    if (GameState != gsAiming)
        return;
    TGamePort& port = GamePort();
    port.SetCounterVisible(false);
    ApplySalvo(Boards[OtherPlayer]);
    GameState = gsResults;
    ShowShotResults(Boards[OtherPlayer]);
    // Timer3Timer does not show the button, so after the computer's salvo it has to come back here
    // for the player to end the results.
    port.SetFinishVisible(true);
    port.RepaintBoard();
    // Counted after ApplySalvo, so this salvo's hits are included. Clearing GameActive also lets a
    // new game or the exit go ahead without a question.
    if (CountIntactDecks(Boards[OtherPlayer]) == 0) {
        GameActive = 0;
        port.SetPanelCaption(VictoryMessage(CurPlayer));
        port.SetPanelVisible(true);
        port.SetFinishVisible(false);
    }
}

void EndResults()
{
    GamePort().SetFinishVisible(false);
    GameState = gsMessage;
    ExchangePlayers();
    ShowPhaseMessage(TurnMessage(CurPlayer));
    // The exchange must come before this choice: after player 1's results CurPlayer is 2, which
    // takes Timer3 against the computer and Timer2 in a match for two.
    GamePort().StartTimer(CurPlayer == 2 && VsComputer ? TTimerId::Timer3 : TTimerId::Timer2);
}

} // namespace

void StartNewGame(int mode)
{
    // Timers of an abandoned match must not act on this one, and the new
    // placing message stands its full time.
    TGamePort& port = GamePort();
    for (TTimerId timer : {TTimerId::Timer1, TTimerId::Timer2, TTimerId::Timer3, TTimerId::Timer4})
        port.StopTimer(timer);
    DrawGrid1MouseUp();
    PlaceDefaultFleet(Boards[1]);
    PlaceDefaultFleet(Boards[2]);
    GameActive = 1;
    VsComputer = mode == 1;
    CurPlayer = 1;
    OtherPlayer = 2;
    GameState = gsMessage;
    ShowPhaseMessage(PlacingMessage(CurPlayer));
    port.StartTimer(TTimerId::Timer1);
}

void RxSpeedButton1Click()
{
    NewGameButton(1);
}

void RxSpeedButton2Click()
{
    NewGameButton(2);
}

void RxSpeedButton4Click()
{
    if (!GameActive || Ask(AskExit))
        GamePort().CloseMainWindow();
}

void RxSpeedButton6Click()
{
    switch (GameState) {
    case gsPlacing:
        EndPlacing();
        break;
    case gsAiming:
        FireSalvo();
        break;
    case gsResults:
        EndResults();
        break;
    default: // gsIdle, gsMessage
        break;
    }
}

void Panel3MouseDown()
{
    TGamePort& port = GamePort();
    for (TTimerId timer : {TTimerId::Timer1, TTimerId::Timer2, TTimerId::Timer3, TTimerId::Timer4})
        if (port.TimerRunning(timer)) {
            // Ends the wait early by running the timer's own handler. The return matters:
            // Timer3Timer starts Timer4, and a loop that went on would find it running and fire it
            // in the same click.
            TimerFired(timer);
            return;
        }
}

void Timer1Timer()
{
    TGamePort& port = GamePort();
    port.SetPanelVisible(false);
    port.StopTimer(TTimerId::Timer1);
    port.SetFinishVisible(true);
    ShowOwnBoard(Boards[CurPlayer]);
    GameState = gsPlacing;
    port.SetBoardHint(HintPlacing);
}

void Timer2Timer()
{
    TGamePort& port = GamePort();
    port.SetPanelVisible(false);
    port.StopTimer(TTimerId::Timer2);
    // A salvo has one shot for each intact deck of the shooter's own fleet: with 7 decks left, 7
    // shots.
    ShotsLeft = static_cast<std::uint8_t>(CountIntactDecks(Boards[CurPlayer]));
    SetCounter();
    port.SetCounterVisible(true);
    port.SetFinishVisible(true);
    ShowShotResults(Boards[OtherPlayer]);
    GameState = gsAiming;
    port.SetBoardHint(HintAiming);
    port.RepaintBoard();
}

void Timer3Timer()
{
    TGamePort& port = GamePort();
    port.SetPanelVisible(false);
    port.StopTimer(TTimerId::Timer3);
    ShotsLeft = static_cast<std::uint8_t>(CountIntactDecks(Boards[CurPlayer]));
    SetCounter();
    port.SetCounterVisible(true);
    ShowShotResults(Boards[OtherPlayer]);
    port.RepaintBoard();
    GameState = gsAiming;
    port.SetBoardHint(HintComputer);
    // Started last, when the shots, the view and the phase are already set for the ticks that
    // follow.
    port.StartTimer(TTimerId::Timer4);
}

void TimerFired(TTimerId timer)
{
    switch (timer) {
    case TTimerId::Timer1:
        Timer1Timer();
        break;
    case TTimerId::Timer2:
        Timer2Timer();
        break;
    case TTimerId::Timer3:
        Timer3Timer();
        break;
    case TTimerId::Timer4:
        Timer4Timer();
        break;
    }
}
