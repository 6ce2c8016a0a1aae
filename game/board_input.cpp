#include "board_input.h"
