#include "LineSettings.h"

void SetFixedLine(termios& t)
{
    // No byte is translated, dropped, echoed or taken as a signal or a line
    // end; a received 0 (also from a break) is handed on like any other byte.
    cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNBRK | BRKINT | IGNPAR |
                                        PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // 8N1, receiver on, modem lines ignored, no RTS/CTS handshake.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    // A read takes what is queued and never waits for more.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
}

bool HoldsFixedLine(const termios& t)
{
    return cfgetispeed(&t) == B9600 && cfgetospeed(&t) == B9600 &&
           (t.c_cflag & CSIZE) == CS8 && (t.c_cflag & (PARENB | CSTOPB | CRTSCTS)) == 0 &&
           (t.c_cflag & CREAD) != 0 && (t.c_iflag & (IXON | IXOFF | ISTRIP | ICRNL | IGNCR | INLCR)) == 0 &&
           (t.c_oflag & OPOST) == 0 && (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
           t.c_cc[VMIN] == 0 && t.c_cc[VTIME] == 0;
}
