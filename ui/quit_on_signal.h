// SIGTERM and SIGINT end the event loop without asking, so that
// what follows it in main() runs: the connection is closed and the router's
// port given back. A second such signal ends the program at once.
#pragma once

// Needs the application object; call once.
void QuitOnSignals();
