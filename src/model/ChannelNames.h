#pragma once

#include <string>

// Channels, modules and timers named as the technician reads them, for the
// text form of a system: "Blue A3", "TmrDone B7", "Yellow A", timer "C3".
namespace ChannelNames {

// The loop's short name, the module letter and the channel number.
std::string Channel(short nIndex);
std::string Module(short nLoop, short nModule);
// The module letter and channel number of the timer's channel in the timer
// loops, as the text form writes it: "B1".
std::string Timer(short nTimer);
// A timer as a person reads it everywhere else: "Timer B1" (Timer A1 to
// Timer P10), its Timer setup row ("FAST 1" to "FAST 6", "SLOW 1" to
// "SLOW 4"), the two together, "Timer A7 (SLOW 1)", and with the reload:
// "Timer A7 (SLOW 1, 20 s)".
std::string TimerTitle(short nTimer);
std::string TimerRow(short nTimer);
std::string TimerWithRow(short nTimer);
std::string TimerDescribed(short nTimer, float fReloadSeconds);
// A reload as those names give it: "20 s", "0.5 s".
std::string ReloadText(float fReloadSeconds);

// The names read back, in any case ("blue a3" is Blue A3); false when the
// text names none.
bool ParseChannel(const std::string& strText, short& nIndex);
bool ParseModule(const std::string& strText, short& nLoop, short& nModule);
bool ParseTimer(const std::string& strText, short& nTimer);

} // namespace ChannelNames
