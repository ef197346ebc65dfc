/*
 * Turns loop, module, channel and timer numbers into the names a technician reads, and parses
 * those names back into numbers. Formatting builds on CSystem's short loop names, module letters
 * and designations. Parsing compares letters without regard to case and accepts only the exact
 * shapes that formatting produces. A channel or module name is the loop name, a single space, then
 * either a designation such as "A3" or a letter. A timer name is a designation alone.
 */
#include "model/ChannelNames.h"

#include "model/System.h"

#include <algorithm>
#include <cstdio>

namespace {

// Only the ASCII letters a to z are folded to upper case; the locale plays no part.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(const std::string& strA, const std::string& strB) {
    return strA.size() == strB.size() &&
           std::equal(strA.begin(), strA.end(), strB.begin(),
                      [](char a, char b) { return Upper(a) == Upper(b); });
}

// A name typed in another case ("blue a3") names the same channel.
bool ParseLoop(const std::string& strText, short& nLoop) {
    // The loops are tried in index order, and the first short name that matches gives the loop.
    for (short n = 0; n < CSystem::kLoops; ++n) {
        if (SameLetters(strText, CSystem::GetLoopShortName(n))) {
            nLoop = n;
            return true;
        }
    }
    return false;
}

bool ParseLetter(char c, short& nModule) {
    c = Upper(c);
    // Letters from A up to but not including 'A' + kModulesPerLoop are accepted, so the module
    // index runs from 0 upward.
    if (c < 'A' || c >= 'A' + CSystem::kModulesPerLoop)
        return false;
    nModule = static_cast<short>(c - 'A');
    return true;
}

// "A1" to "P10", with no sign, space or leading zero.
bool ParseDesignation(const std::string& strText, short& nModule, short& nChannel) {
    if (strText.size() < 2 || strText.size() > 3 || !ParseLetter(strText[0], nModule))
        return false;
    const std::string strNumber = strText.substr(1);
    // "10" is the only two-digit number allowed. "01", "0" and "11" fail the checks below because
    // they are neither "10" nor a single digit from 1 to 9. Channel numbers are stored zero-based,
    // so "B7" gives module 1 and channel 6.
    if (strNumber == "10") {
        nChannel = 9;
        return true;
    }
    if (strNumber.size() != 1 || strNumber[0] < '1' || strNumber[0] > '9')
        return false;
    nChannel = static_cast<short>(strNumber[0] - '1');
    return true;
}

// The loop name and the rest, split at the one space between them.
bool SplitLoop(const std::string& strText, short& nLoop, std::string& strRest) {
    // The split is made at the first space. "Blue  A3", with two spaces, leaves " A3" as the rest,
    // and that fails because its first letter is a space.
    auto nSpace = strText.find(' ');
    if (nSpace == std::string::npos || !ParseLoop(strText.substr(0, nSpace), nLoop))
        return false;
    strRest = strText.substr(nSpace + 1);
    return true;
}

} // namespace

namespace ChannelNames {

std::string Channel(short nIndex) {
    return CSystem::GetLoopShortName(CSystem::LoopOf(nIndex)) + " " +
           CSystem::IndexDesignation(nIndex);
}

std::string Module(short nLoop, short nModule) {
    return CSystem::GetLoopShortName(nLoop) + " " + CSystem::ModuleLetter(nModule);
}

// The quotient gives the module and the remainder gives the channel, which is the reverse of
// ParseTimer's nModule * kChannelsPerModule + nChannel.
std::string Timer(short nTimer) {
    return CSystem::ChannelDesignation(static_cast<short>(nTimer / CSystem::kChannelsPerModule),
                                       static_cast<short>(nTimer % CSystem::kChannelsPerModule));
}

std::string TimerTitle(short nTimer) { return "Timer " + Timer(nTimer); }

std::string TimerRow(short nTimer) {
    const int nChannel = nTimer % CSystem::kChannelsPerModule;
    if (CSystem::IsFastTimer(nTimer))
        return "FAST " + std::to_string(nChannel + 1);
    // Slow rows count from channel index 6, so index 6 (designation 7) reads "SLOW 1".
    return "SLOW " + std::to_string(nChannel - 5);
}

std::string TimerWithRow(short nTimer) {
    return TimerTitle(nTimer) + " (" + TimerRow(nTimer) + ")";
}

std::string TimerDescribed(short nTimer, float fReloadSeconds) {
    return TimerTitle(nTimer) + " (" + TimerRow(nTimer) + ", " + ReloadText(fReloadSeconds) + ")";
}

std::string ReloadText(float fReloadSeconds) {
    char szReload[32];
    // %g drops trailing zeros and keeps six significant digits, so 20 gives "20 s" and 0.5 gives
    // "0.5 s".
    std::snprintf(szReload, sizeof szReload, "%g s", static_cast<double>(fReloadSeconds));
    return szReload;
}

bool ParseChannel(const std::string& strText, short& nIndex) {
    short nLoop = 0, nModule = 0, nChannel = 0;
    std::string strRest;
    if (!SplitLoop(strText, nLoop, strRest) || !ParseDesignation(strRest, nModule, nChannel))
        return false;
    nIndex = CSystem::MakeIndex(nLoop, nModule, nChannel);
    return true;
}

bool ParseModule(const std::string& strText, short& nLoop, short& nModule) {
    std::string strRest;
    // Anything after the loop name other than a single letter, such as "A3" or "AB", is not a
    // module name.
    return SplitLoop(strText, nLoop, strRest) && strRest.size() == 1 &&
           ParseLetter(strRest[0], nModule);
}

bool ParseTimer(const std::string& strText, short& nTimer) {
    short nModule = 0, nChannel = 0;
    if (!ParseDesignation(strText, nModule, nChannel))
        return false;
    nTimer = static_cast<short>(nModule * CSystem::kChannelsPerModule + nChannel);
    return true;
}

} // namespace ChannelNames
