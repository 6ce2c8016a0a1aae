// The board view's mouse, taken in cells: placing ships by dragging and
// turning them, and marking a salvo. The window turns pixels into cells;
// (-1, -1) stands for a position on no cell.
#pragma once

#include <cstdint>

enum class TMouseButton : std::uint8_t { Left, Right, Middle };

// The drag state.
extern std::uint8_t Dragging;
extern std::uint8_t DragShip;
extern std::int32_t DragX;
extern std::int32_t DragY;

void DrawGrid1MouseDown(TMouseButton button, std::int32_t x, std::int32_t y);
void DrawGrid1MouseMove(std::int32_t x, std::int32_t y);
// Any button's release, wherever it happens; also called when a box or dialog
// opens, so no drag outlives the moment the board loses the mouse.
void DrawGrid1MouseUp();
