// The fixed texts the steps write to the log and to the converter.
#pragma once

#include "PollHost.h"

namespace logtext {
inline const Text Opening = u"Otevírám COM1";
inline const Text CannotOpen = u"COM1 nelze otevøít";
inline const Text SettingUp = u"Nastavuji pøevodník QZ na RS-485 9600bit/s";
inline const Text Sending = u"Odesílám CMD4";
inline const Text ReceivedPrefix = u"Pøijata odpovìï ";
inline const Text ReceivedSuffix = u" byte";
}  // namespace logtext

// The converter's set-up command: 14 ASCII bytes, no line end.
inline const Text ConverterSetUp = u"*****50,0,0,0,";
