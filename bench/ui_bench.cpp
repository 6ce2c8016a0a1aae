// How long the board view takes to paint, offscreen: one full repaint of the
// start picture and of a fleet being placed, and one drag step, a pointer
// move over the board carried to the moment the board has been painted anew.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>
#include <optional>

#include "board_view.h"
#include "main_window.h"

namespace {

// Counts the board's paints, so a step that never reached the screen shows
// up as an error instead of a fast time.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<MainWindow> ShownWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    QApplication::processEvents();
    return window;
}

// A match of two players in its placing phase, the message clicked away.
std::unique_ptr<MainWindow> PlacingWindow()
{
    auto window = ShownWindow();
    window->Match().Perform({ActionKind::StartTwoPlayers});
    window->Match().Perform({ActionKind::EndMessage});
    QApplication::processEvents();
    return window;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pixel, Qt::MouseButtons buttons)
{
    const QPointF local(pixel);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QPoint CellCentre(int x, int y)
{
    return CellRect(x, y).center();
}

void RepaintBoard(benchmark::State& state, MainWindow& window)
{
    BoardView* board = window.findChild<BoardView*>(QStringLiteral("board"));
    PaintCounter counter;
    board->installEventFilter(&counter);
    for (auto _ : state)
        board->repaint();
    if (counter.paints != state.iterations())
        state.SkipWithError("a repaint did not paint the board");
}

void BM_BoardRepaintStartPicture(benchmark::State& state)
{
    const auto window = ShownWindow();
    RepaintBoard(state, *window);
}
BENCHMARK(BM_BoardRepaintStartPicture)->Unit(benchmark::kMicrosecond);

void BM_BoardRepaintPlacing(benchmark::State& state)
{
    const auto window = PlacingWindow();
    RepaintBoard(state, *window);
}
BENCHMARK(BM_BoardRepaintPlacing)->Unit(benchmark::kMicrosecond);

// A deck held by the left button, and a neighbouring cell the ship can move
// to and back from.
struct Grip {
    QPoint from;
    QPoint to;
};

std::optional<Grip> FindGrip(MainWindow& window)
{
    BoardView* board = window.findChild<BoardView*>(QStringLiteral("board"));
    const CellGrid& view = window.Match().View();
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            if (view[x][y] != CellDeck)
                continue;
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint from = CellCentre(x, y);
                const QPoint to = CellCentre(x + step.x(), y + step.y());
                if (!InsideGrid(x + step.x(), y + step.y()))
                    continue;
                const CellGrid before = view;
                SendMouse(board, QEvent::MouseButtonPress, from, Qt::LeftButton);
                SendMouse(board, QEvent::MouseMove, to, Qt::LeftButton);
                const bool moved = view != before;
                SendMouse(board, QEvent::MouseMove, from, Qt::LeftButton);
                SendMouse(board, QEvent::MouseButtonRelease, from, Qt::NoButton);
                if (moved && view == before)
                    return Grip{from, to};
            }
        }
    return std::nullopt;
}

void BM_DragStep(benchmark::State& state)
{
    const auto window = PlacingWindow();
    BoardView* board = window->findChild<BoardView*>(QStringLiteral("board"));
    const std::optional<Grip> grip = FindGrip(*window);
    if (!grip) {
        state.SkipWithError("no ship can be dragged one cell");
        return;
    }
    QApplication::processEvents();
    PaintCounter counter;
    board->installEventFilter(&counter);
    SendMouse(board, QEvent::MouseButtonPress, grip->from, Qt::LeftButton);
    QApplication::processEvents();
    const int paintsBefore = counter.paints;
    bool there = false;
    for (auto _ : state) {
        there = !there;
        SendMouse(board, QEvent::MouseMove, there ? grip->to : grip->from, Qt::LeftButton);
        // The move asked for update(): the paint comes with the next pass of the event loop.
        QApplication::processEvents();
    }
    const int paints = counter.paints - paintsBefore;
    SendMouse(board, QEvent::MouseButtonRelease, there ? grip->to : grip->from, Qt::NoButton);
    if (paints != state.iterations())
        state.SkipWithError("a drag step did not repaint the board exactly once");
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    // Painting is measured, not a display server's latency.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
