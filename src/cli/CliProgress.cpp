/*
 * Tracks one exchange at a time. Start names it and resets the figures. Show, called directly or
 * through the function Shown returns, stores each frame's figures and prints at most every 200 ms
 * on a terminal or every 10 s elsewhere. Finish prints the last figures with a line end. On a
 * terminal Print rewrites a single line after a carriage return. Nothing prints before Start or
 * when quiet.
 */
#include "cli/CliProgress.h"

#include <algorithm>
#include <cstdio>

namespace {

// The first period is for a terminal's rewritten line; the second paces plain lines, which pile up
// in a log.
constexpr auto kTerminalPeriod = std::chrono::milliseconds(200);
constexpr auto kPlainPeriod = std::chrono::seconds(10);

} // namespace

void CCliProgress::Start(const std::string& strWhat) {
    m_strWhat = strWhat;
    m_nTotal = m_nDone = 0;
    m_timeLeft = {};
    m_bStarted = true;
    m_bShown = false;
    // Starting the clock here makes the first print wait a full period.
    m_lastPrint = Clock::now();
}

void CCliProgress::Show(int nDone, int nTotal, std::chrono::milliseconds timeLeft) {
    // A sequence that stopped early ends with the frames it sent as its
    // total; the count keeps the one it set out with.
    m_nDone = nDone;
    m_nTotal = std::max(m_nTotal, nTotal);
    m_timeLeft = timeLeft;
    m_bShown = true;
    // The figures are stored even when not printed, so that Finish has the latest ones.
    if (!m_bStarted || m_bQuiet)
        return;
    auto now = Clock::now();
    if (now - m_lastPrint < (m_bTerminal ? kTerminalPeriod : kPlainPeriod))
        return;
    m_lastPrint = now;
    Print(false);
}

// A command that never reached its sequence (the port did not open) has no
// figures to print.
void CCliProgress::Finish() {
    if (!m_bStarted || m_bQuiet || !m_bShown)
        return;
    Print(true);
    // Clearing this stops later Show calls from printing until the next Start.
    m_bStarted = false;
}

void CCliProgress::Print(bool bFinal) {
    std::string strLine = m_strWhat + ": " + Text(m_nDone, m_nTotal, m_timeLeft);
    if (!m_bTerminal) {
        m_err << strLine << "\n" << std::flush;
        return;
    }
    std::size_t nLength = strLine.size();
    // The line is padded with spaces to cover a longer earlier line: 40 characters then 35 adds 5
    // spaces.
    strLine.append(m_nLastLength > nLength ? m_nLastLength - nLength : 0, ' ');
    m_nLastLength = nLength;
    m_err << "\r" << strLine << (bFinal ? "\n" : "") << std::flush;
}

std::string CCliProgress::Text(int nDone, int nTotal, std::chrono::milliseconds timeLeft) {
    std::string strText =
        std::to_string(nDone) + " of " + std::to_string(std::max(nDone, nTotal)) + " frames";
    // No time is shown once done or when there is no estimate.
    if (nDone >= nTotal || timeLeft.count() <= 0)
        return strText;
    // The time is rounded up to whole seconds: 64.2 s becomes 65, printed as "1:05".
    const long long nLeft = std::chrono::ceil<std::chrono::seconds>(timeLeft).count();
    char szLeft[48];
    std::snprintf(szLeft, sizeof szLeft, ", about %lld:%02lld left", nLeft / 60, nLeft % 60);
    return strText + szLeft;
}

std::function<void(int, int, std::chrono::milliseconds)> CCliProgress::Shown() {
    // The lambda captures this, so the function must not be called after this object is gone.
    return [this](int nDone, int nTotal, std::chrono::milliseconds timeLeft) {
        Show(nDone, nTotal, timeLeft);
    };
}
