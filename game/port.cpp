/*
 * Holds the current port without owning it; SetGamePort must precede GamePort.
 */
#include "port.h"

#include <cassert>

namespace {
TGamePort* Port = nullptr;
}

void SetGamePort(TGamePort* port)
{
    Port = port;
}

TGamePort& GamePort()
{
    assert(Port && "the window sets the port before any handler runs");
    return *Port;
}
