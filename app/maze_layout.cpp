#include "app/maze_layout.h"

// One string per row of cells, as the maze looks on screen.
// clang-format off
const std::array<std::string, 20> MapRows = {
    "+------------------+",
    "|               o  |",
    "|  ooo o        o  |",
    "|  o       o    o  |",
    "|    o     o       |",
    "|  o    o    ooo   |",
    "|  oo  oo  o       |",
    "|          o       |",
    "|     o    o       |",
    "|     o       oo   |",
    "|              o   |",
    "|                  |",
    "|   oo oo oooo     |",
    "|          o       |",
    "|          o       |",
    "|   oo oo  o    o  |",
    "|               o  |",
    "|     oo   o       |",
    "|     o            |",
    "+------------------+",
};
// clang-format on
