#pragma once
// Where the arrow keys move the focus among the eight relays of a bank:
// positions 0-3 run down the left column, 4-7 down the right one. At an
// edge the focus stays.
#include "framework/Keys.h"

constexpr int kRelaysPerColumn = 4;

constexpr int NeighbourPosition(int position, unsigned key)
{
    const int column = position / kRelaysPerColumn;
    const int row = position % kRelaysPerColumn;
    switch (key) {
    case fw::VK_UP:
        return row > 0 ? position - 1 : position;
    case fw::VK_DOWN:
        return row < kRelaysPerColumn - 1 ? position + 1 : position;
    case fw::VK_LEFT:
        return column > 0 ? position - kRelaysPerColumn : position;
    case fw::VK_RIGHT:
        return column < 1 ? position + kRelaysPerColumn : position;
    default:
        return position;
    }
}
