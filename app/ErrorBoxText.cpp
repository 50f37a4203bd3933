#include "ErrorBoxText.h"

std::string ErrorBoxText(std::string message)
{
    // Bytes are compared unsigned, so the last byte of a UTF-8 sequence (0x80
    // and above) counts as a character above the full stop.
    if (message.empty() || static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}
