/*
 * Simulates the controller's processor over a CControllerMemory. Each Scan evaluates the equations
 * of the first four loops into the channel states, copies each high-speed pair's input to its
 * output, steps the timers by the elapsed time, and records how long the scan took. Equations read
 * and write the same state array in index order, so an equation sees the results already computed
 * earlier in that scan. The processor keeps its own edge memory (last results, timer enables and
 * leftover milliseconds), which PowerUp clears while it sets every channel to its block's power-up
 * flag.
 */
#include "BoolProcessor.h"

#include <algorithm>
#include <cstring>

using Memory = CControllerMemory;

void CBoolProcessor::PowerUp(CControllerMemory& memory) {
    for (int nIndex = 0; nIndex < Memory::kChannels; ++nIndex) {
        // This covers all 960 channels, including the timer loops, not only the ones that are
        // evaluated.
        memory.m_abChannelState[nIndex] = memory.m_aEquation[nIndex].IsPowerUpOn();
        m_abLastResult[nIndex] = false;
    }
    std::fill(std::begin(m_abTimerEnabled), std::end(m_abTimerEnabled), false);
    std::fill(std::begin(m_anTimerElapsedMs), std::end(m_anTimerElapsedMs), 0);
}

void CBoolProcessor::Scan(CControllerMemory& memory, int nElapsedMs) {
    const auto start = std::chrono::steady_clock::now();
    ScanEquations(memory);
    DrivePairs(memory);
    RunTimers(memory, nElapsedMs);
    m_lastScan = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
}

int CBoolProcessor::LastScanMs() const {
    // Microseconds are rounded up to whole milliseconds and capped at 255: 1001 µs gives 2, 0
    // gives 0, and 400000 µs gives 255.
    const auto nMs = (m_lastScan.count() + 999) / 1000;
    return static_cast<int>(std::min<long long>(nMs, 255));
}

// The result is the OR of two AND groups, then the equation's NOT. For example, group A has term 5
// plain and term 7 negated, with 5 on and 7 off: both terms hold, so the group is true and the
// result is true unless the equation is negated. A block with no group present yields false before
// that NOT.
bool CBoolProcessor::Evaluate(const CEquationBlock& block, const bool* abState) {
    bool bResult = false;
    for (int nGroup = 0; nGroup < 2; ++nGroup) {
        if (!block.IsGroupPresent(nGroup)) {
            continue;
        }
        bool bGroup = true;
        for (int nTerm = 0; nTerm < 3; ++nTerm) {
            const int nSource = block.TermSource(nGroup, nTerm);
            if (nSource >= 0) {
                // A term holds when its state differs from its NOT flag: on without NOT, or off
                // with NOT. Terms without a source are skipped and leave the group true.
                bGroup = bGroup && (abState[nSource] != block.IsTermNot(nGroup, nTerm));
            }
        }
        bResult = bResult || (bGroup != block.IsGroupNot(nGroup));
    }
    return bResult != block.IsEquationNot();
}

void CBoolProcessor::ScanEquations(CControllerMemory& memory) {
    // 4 × 160 = 640 equations: loops 4 and 5 hold the timer indications, and RunTimers writes
    // those.
    const int nEnd = Memory::kEquationLoops * Memory::kChannelsPerLoop;
    for (int nIndex = 0; nIndex < nEnd; ++nIndex) {
        const CEquationBlock& block = memory.m_aEquation[nIndex];
        if (!block.IsDefined()) {
            continue;
        }
        const bool bResult = Evaluate(block, memory.m_abChannelState);
        bool& bState = memory.m_abChannelState[nIndex];
        // A latch toggles only on a rising result. Results off, on, on, off, on toggle the state
        // at the second scan and at the fifth.
        if (!block.IsMomentaryLatch()) {
            bState = bResult;
        } else if (bResult && !m_abLastResult[nIndex]) {
            bState = !bState;
        }
        // Undefined blocks never reach this line, so their last result keeps its old value.
        m_abLastResult[nIndex] = bResult;
    }
}

void CBoolProcessor::DrivePairs(CControllerMemory& memory) {
    for (int nPair = 0; nPair < Memory::kPairs; ++nPair) {
        const int nInput = memory.m_anHiSpeedInput[nPair];
        const int nOutput = memory.m_anHiSpeedOutput[nPair];
        // 0xFF marks an unset side; a pair drives its output only when both sides are set.
        if (nInput != Memory::kNoPairChannel && nOutput != Memory::kNoPairChannel) {
            memory.m_abChannelState[nOutput] = memory.m_abChannelState[nInput];
        }
    }
}

// Most timers sit idle most of the time: while none is enabled now or was
// at the scan before, a scan only clears their indications, in one pass.
void CBoolProcessor::RunTimers(CControllerMemory& memory, int nElapsedMs) {
    bool* abState = memory.m_abChannelState;
    const bool* abEnable = abState + Memory::TimerChannel(Memory::kTimerEnableLoop, 0);
    // memchr looks for the byte value 1, which is how true is stored. When no timer is enabled now
    // and none was enabled at the last scan, nothing can be counting.
    if (!std::memchr(abEnable, true, Memory::kTimers) &&
        !std::memchr(m_abTimerEnabled, true, Memory::kTimers)) {
        std::fill_n(abState + Memory::TimerChannel(Memory::kTimerDoneLoop, 0), Memory::kTimers,
                    false);
        std::fill_n(abState + Memory::TimerChannel(Memory::kTimerRunningLoop, 0), Memory::kTimers,
                    false);
        return;
    }
    // Otherwise every timer goes through RunTimer, disabled ones included, so their edge memory
    // stays current.
    for (int nTimer = 0; nTimer < Memory::kTimers; ++nTimer) {
        RunTimer(memory, nTimer, nElapsedMs);
    }
}

// A timer counts down from its reload while its enable channel is on; it is
// running while the count is above zero and done when it reaches zero. When
// the enable drops, the timer is reloaded and both indications go off.
void CBoolProcessor::RunTimer(CControllerMemory& memory, int nTimer, int nElapsedMs) {
    bool* abState = memory.m_abChannelState;
    const bool bEnabled = abState[Memory::TimerChannel(Memory::kTimerEnableLoop, nTimer)];
    uint8_t& nCurrent = memory.m_anTimerCurrent[nTimer];
    bool& bDone = abState[Memory::TimerChannel(Memory::kTimerDoneLoop, nTimer)];
    bool& bRunning = abState[Memory::TimerChannel(Memory::kTimerRunningLoop, nTimer)];
    const bool bWasEnabled = m_abTimerEnabled[nTimer];
    m_abTimerEnabled[nTimer] = bEnabled;
    if (!bEnabled) {
        if (bWasEnabled) {
            nCurrent = memory.m_anTimerReload[nTimer];
        }
        bDone = false;
        bRunning = false;
        return;
    }
    int& nElapsed = m_anTimerElapsedMs[nTimer];
    // On the first enabled scan the count is reloaded, and that same scan's time already counts
    // toward it; a reload of 0 is done at once.
    if (!bWasEnabled) {
        nCurrent = memory.m_anTimerReload[nTimer];
        nElapsed = 0;
    }
    const int nUnitMs = Memory::IsFastTimer(nTimer) ? kFastUnitMs : kSlowUnitMs;
    // Leftover milliseconds carry over between scans, so short scans add up to whole units. Once
    // the count is zero, the leftover is held at 0, so a finished timer stores no time.
    nElapsed = nCurrent > 0 ? nElapsed + nElapsedMs : 0;
    // Two and a half units of elapsed time take two off the count and keep half a unit; the count
    // never goes below zero.
    while (nCurrent > 0 && nElapsed >= nUnitMs) {
        --nCurrent;
        nElapsed -= nUnitMs;
    }
    bRunning = nCurrent > 0;
    bDone = nCurrent == 0;
}
