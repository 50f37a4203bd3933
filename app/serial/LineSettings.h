// The line the port always runs: 9600 bit/s, 8 data bits, no parity, 1 stop
// bit, every byte passed through as it came, no hardware or software flow
// control, and reads that return at once with what has arrived.
#pragma once

#include <termios.h>

// Turns t into the fixed line, keeping nothing of what it held that matters.
void SetFixedLine(termios& t);

// Whether the driver holds the fixed line: what tcsetattr reports as success
// may be only part of what was asked.
bool HoldsFixedLine(const termios& t);
