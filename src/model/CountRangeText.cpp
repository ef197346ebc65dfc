/*
 * Builds the technician's messages about timer and sleep-mode values the controller cannot hold as
 * a count. Each public function reads one value from the system and turns it into a count through
 * CTimerCount. Timers use their fast or slow unit, and sleep intervals use a fixed number of
 * seconds per count. The count then goes to a checker that gives "" when it is countable. The
 * problem functions say why the value cannot be held, and the Sent functions say which nearest
 * count went out in its stead.
 */
#include "model/CountRangeText.h"

#include "model/ChannelNames.h"
#include "model/System.h"
#include "model/TimerCount.h"

#include <cstdio>

namespace CountRangeText {

namespace {

// Printed with %g, so 2.5 reads "2.5" and 30 reads "30", with no trailing zeros and at most six
// significant digits.
std::string Number(double fValue) {
    char szText[32];
    std::snprintf(szText, sizeof szText, "%g", fValue);
    return szText;
}

// Fills one of the header's formats with up to five strings. A format with fewer %s leaves the
// rest unused, and text past 255 characters is cut off.
std::string Text(const char* szFormat, const std::string& strA, const std::string& strB,
                 const std::string& strC = {}, const std::string& strD = {},
                 const std::string& strE = {}) {
    char szText[256];
    std::snprintf(szText, sizeof szText, szFormat, strA.c_str(), strB.c_str(), strC.c_str(),
                  strD.c_str(), strE.c_str());
    return szText;
}

std::string TimerProblem(short nTimer, const char* szField, float fSeconds,
                         const CTimerCount& count) {
    if (count.IsCountable())
        return {};
    const std::string strTimer = ChannelNames::TimerTitle(nTimer);
    // A value that is no number is told apart first, since it is neither below nor above the
    // range.
    if (!count.IsNumber())
        return Text(kNoNumberTimerText, strTimer, szField);
    if (count.IsBelowRange())
        return Text(kLessThanTimerText, strTimer, szField, Number(fSeconds));
    const bool bFast = CSystem::IsFastTimer(nTimer);
    // The limit is the largest count times the seconds one count stands for at this timer's speed,
    // multiplied in double.
    return Text(kMoreThanTimerText, strTimer, szField, Number(fSeconds), bFast ? "FAST" : "SLOW",
                Number(CTimerCount::kMaxCount * static_cast<double>(CTimerCount::Unit(bFast))));
}

std::string TimerSent(short nTimer, const char* szField, float fSeconds, const CTimerCount& count) {
    if (count.IsCountable())
        return {};
    // The sent value is the nearest countable count times the unit, so the text shows what the
    // timer really got.
    const double fUnit = CTimerCount::Unit(CSystem::IsFastTimer(nTimer));
    return Text(kTimerSentText, ChannelNames::TimerTitle(nTimer), szField, Number(fSeconds),
                Number(count.Nearest() * fUnit));
}

// A sleep interval in seconds and the seconds one count stands for.
std::string SleepProblem(const char* szField, short nCount, int nUnit) {
    if (CTimerCount::IsCountable(nCount))
        return {};
    // A negative count is the only way to fall below the range, and any other uncountable count is
    // above it. Counts print in seconds: with the inactivity unit of 10, a count of -3 prints as
    // -30 s.
    if (nCount < 0)
        return Text(kLessThanSleepText, szField, Number(nCount * nUnit));
    return Text(kMoreThanSleepText, szField, Number(nCount * nUnit),
                Number(CTimerCount::kMaxCount * nUnit));
}

std::string SleepSent(const char* szField, short nCount, int nUnit) {
    if (CTimerCount::IsCountable(nCount))
        return {};
    return Text(kSleepSentText, szField, Number(nCount * nUnit),
                Number(CTimerCount::NearestCount(nCount) * nUnit));
}

// Each inactivity count stands for ten seconds, while the wake-up interval uses one second per
// count.
constexpr int kInactivityUnit = 10;

} // namespace

std::string TimerReload(const CSystem& system, short nTimer) {
    const float fSeconds = system.GetTimerReload(nTimer);
    return TimerProblem(nTimer, kReloadText, fSeconds,
                        CTimerCount::Reload(fSeconds, CSystem::IsFastTimer(nTimer)));
}

std::string TimerCurrent(const CSystem& system, short nTimer) {
    const float fSeconds = system.GetTimerCurrent(nTimer);
    return TimerProblem(nTimer, kCurrentText, fSeconds,
                        CTimerCount::Current(fSeconds, CSystem::IsFastTimer(nTimer)));
}

std::string SleepWakeUp(const CSystem& system) {
    return SleepProblem(kWakeUpText, system.GetSleepWakeUp(), 1);
}

std::string SleepInactivity(const CSystem& system) {
    return SleepProblem(kInactivityText, system.GetSleepInactivity(), kInactivityUnit);
}

std::string TimerReloadSent(const CSystem& system, short nTimer) {
    const float fSeconds = system.GetTimerReload(nTimer);
    return TimerSent(nTimer, kReloadText, fSeconds,
                     CTimerCount::Reload(fSeconds, CSystem::IsFastTimer(nTimer)));
}

std::string TimerCurrentSent(const CSystem& system, short nTimer) {
    const float fSeconds = system.GetTimerCurrent(nTimer);
    return TimerSent(nTimer, kCurrentText, fSeconds,
                     CTimerCount::Current(fSeconds, CSystem::IsFastTimer(nTimer)));
}

std::string SleepWakeUpSent(const CSystem& system) {
    return SleepSent(kWakeUpText, system.GetSleepWakeUp(), 1);
}

std::string SleepInactivitySent(const CSystem& system) {
    return SleepSent(kInactivityText, system.GetSleepInactivity(), kInactivityUnit);
}

} // namespace CountRangeText
