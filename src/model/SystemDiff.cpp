/*
 * Compares two systems item by item and returns the items whose texts differ, each with its name,
 * both texts and an information flag. Both sides of every item are first turned into display text,
 * and only differing texts become entries. Compare walks the modules, then the system labels, the
 * timers, sleep mode and the high speed pairs, so the list always comes in that order. Equations
 * are compared in a canonical form built from source designations rather than labels, so renaming
 * a source shows up only as a label item. EquationChannels then maps differing equation and latch
 * entries back to channel indices.
 */
#include "model/SystemDiff.h"

#include "model/ChannelNames.h"
#include "model/System.h"
#include "model/TimerCount.h"

#include <algorithm>

#include <cstdio>

namespace {

using Diffs = std::vector<CSystemDifference>;

// Values are compared only as rendered text, so two values that render alike are never reported.
// Entries marked as information are skipped by CountDifferences.
void Add(Diffs& aDiffs, const std::string& strItem, const std::string& strLeft,
         const std::string& strRight, bool bInformation = false) {
    if (strLeft != strRight)
        aDiffs.push_back({strItem, strLeft, strRight, bInformation});
}

std::string YesNo(bool bOn) { return bOn ? "yes" : "no"; }

// One decimal place with a unit, e.g. 0.3 becomes "0.3 s".
std::string Seconds(double fSeconds) {
    char szText[32];
    std::snprintf(szText, sizeof szText, "%.1f s", fSeconds);
    return szText;
}

// Uses the loop short name and index designation, never the label, so the canonical equation stays
// the same when only a source's label changes.
std::string SourceName(short nSource) {
    return CSystem::GetLoopShortName(CSystem::LoopOf(nSource)) + " " +
           CSystem::IndexDesignation(nSource);
}

// A group as the canonical form reads it: only present terms count, and the
// group NOT only when the group has a term.
std::string GroupText(const int32_t* abNot, const int16_t* anTerm, const int32_t* abPr,
                      bool bGroupNot) {
    std::string strText;
    for (int i = 0; i < 3; ++i) {
        if (!CSystem::IsTermPresent(anTerm[i]))
            continue;
        // The first present term opens the group, with "!(" when the group NOT is set; each later
        // one closes the previous term and opens the next. Example: present terms X in slot 0 and
        // Y in slot 2 with group NOT give "!(X)*(Y".
        strText += strText.empty() ? (bGroupNot ? "!(" : "(") : ")*(";
        strText += abNot[i] ? "!" : "";
        strText += abPr[i] ? "Pr_" : "";
        strText += SourceName(anTerm[i]);
    }
    // With no present term the group yields an empty string, so a group NOT on an empty group
    // leaves no trace.
    return strText.empty() ? strText : strText + ")";
}

std::string ChannelName(short nModule, short nChannel, short nLoop) {
    return CSystem::GetLoopName(nLoop) + " " + CSystem::ChannelDesignation(nModule, nChannel);
}

std::string ModuleName(short nModule, short nLoop) {
    return CSystem::GetLoopName(nLoop) + " module " + CSystem::ModuleLetter(nModule);
}

// nLabel indexes kNames directly, so it must lie in 0..kSysLabels-1; CompareSysLabels keeps it
// there. An empty entry leaves only the number.
std::string SysLabelName(short nLabel) {
    static const char* const kNames[CSystem::kSysLabels] = {" (Vehicle Model)",
                                                            " (Author)",
                                                            " (Revision Date)",
                                                            " (program version)",
                                                            "",
                                                            " (File Name)",
                                                            "",
                                                            "",
                                                            "",
                                                            ""};
    return "System label " + std::to_string(nLabel) + kNames[nLabel];
}

std::string PairSide(short nIndex) {
    // Every invalid index renders as "none", so two unset pair sides compare equal whatever
    // invalid values they hold.
    if (!CSystem::IsValidIndex(nIndex))
        return "none";
    return CSystem::GetLoopName(CSystem::LoopOf(nIndex)) + " " + CSystem::IndexDesignation(nIndex);
}

// An empty label stands for the default one: the controller answers it so,
// and files written elsewhere may hold either.
std::string ChannelLabel(const CSystem& sys, short nModule, short nChannel, short nLoop) {
    const std::string strLabel = sys.GetChannelLabel(nModule, nChannel, nLoop);
    return strLabel.empty() ? CSystem::DefaultChannelLabel(nModule, nChannel, nLoop) : strLabel;
}

std::string ModuleLabel(const CSystem& sys, short nModule, short nLoop) {
    const std::string strLabel = sys.GetModuleLabel(nModule, nLoop);
    return strLabel.empty() ? CSystem::DefaultModuleLabel(nModule, nLoop) : strLabel;
}

// Against a controller, a flag of a channel without an equation was never
// sent (its flags travel inside the equation), so its absence there is
// information, not a difference.
void AddFlag(Diffs& aDiffs, const std::string& strItem, int32_t bLeft, int32_t bRight,
             bool bNeverSent) {
    // Only the case left on and right off becomes information; right on with left off, or both in
    // any other mix, is still a real difference.
    if (bNeverSent && bLeft && !bRight)
        aDiffs.push_back({strItem, YesNo(true), CSystemDiff::kFlagNotSentText, true});
    else
        Add(aDiffs, strItem, YesNo(bLeft), YesNo(bRight));
}

void CompareChannel(Diffs& aDiffs, const CSystem& left, const CSystem& right, short nModule,
                    short nChannel, short nLoop, CSystemDiff::EScope scope) {
    std::string strName = ChannelName(nModule, nChannel, nLoop);
    // Equations and their flags are compared across all loops for two files, but against a
    // controller only in equation loops; labels are compared in every loop.
    bool bEquations = scope == CSystemDiff::EScope::Files || CSystem::IsEquationLoop(nLoop);
    if (bEquations) {
        const CChannelRecord& a = left.Channel(nModule, nChannel, nLoop);
        const CChannelRecord& b = right.Channel(nModule, nChannel, nLoop);
        // Whether a flag was never sent depends on the left side having no defined equation.
        const bool bNeverSent = scope == CSystemDiff::EScope::Controller &&
                                !left.IsEquationDefined(nModule, nChannel, nLoop);
        // Canonical text is used instead of the displayed equation so that label edits do not
        // appear as equation changes.
        Add(aDiffs, strName + " equation",
            CSystemDiff::CanonicalEquation(left, nModule, nChannel, nLoop),
            CSystemDiff::CanonicalEquation(right, nModule, nChannel, nLoop));
        AddFlag(aDiffs, strName + " on at power up", a.m_bPowerUpOn, b.m_bPowerUpOn, bNeverSent);
        AddFlag(aDiffs, strName + " output channel", a.m_bOutput, b.m_bOutput, bNeverSent);
        AddFlag(aDiffs, strName + " momentary switch latch", a.m_bMomentaryLatch,
                b.m_bMomentaryLatch, bNeverSent);
    }
    Add(aDiffs, strName + " label", ChannelLabel(left, nModule, nChannel, nLoop),
        ChannelLabel(right, nModule, nChannel, nLoop));
}

void CompareModules(Diffs& aDiffs, const CSystem& left, const CSystem& right,
                    CSystemDiff::EScope scope) {
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
            std::string strName = ModuleName(nModule, nLoop);
            Add(aDiffs, strName + " label", ModuleLabel(left, nModule, nLoop),
                ModuleLabel(right, nModule, nLoop));
            // Module types are compared only between two files.
            if (scope == CSystemDiff::EScope::Files)
                Add(aDiffs, strName + " type", std::to_string(left.GetModuleType(nModule, nLoop)),
                    std::to_string(right.GetModuleType(nModule, nLoop)));
            for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
                CompareChannel(aDiffs, left, right, nModule, nChannel, nLoop, scope);
        }
    }
}

void CompareSysLabels(Diffs& aDiffs, const CSystem& left, const CSystem& right) {
    for (short nLabel = 0; nLabel < CSystem::kSysLabels; ++nLabel)
        Add(aDiffs, SysLabelName(nLabel), left.GetSysLabel(nLabel), right.GetSysLabel(nLabel),
            nLabel == CSystem::SysLabelRevisionDate);
}

// The value shown is the count in seconds, as the controller will hold it;
// a value it cannot count is shown as stored, so it never passes for the
// count it would be sent as.
std::string TimerText(const CTimerCount& count, float fSeconds, short nTimer) {
    if (!count.IsCountable())
        return Seconds(fSeconds);
    // A fast timer counts in 0.1 s steps, others in 10 s steps: a fast count of 25 shows as "2.5
    // s", a slow count of 3 as "30.0 s".
    return Seconds(count.Nearest() * (CSystem::IsFastTimer(nTimer) ? 0.1 : 10.0));
}

std::string ReloadText(const CSystem& system, short nTimer) {
    const float fSeconds = system.GetTimerReload(nTimer);
    return TimerText(CTimerCount::Reload(fSeconds, CSystem::IsFastTimer(nTimer)), fSeconds, nTimer);
}

std::string CurrentText(const CSystem& system, short nTimer) {
    const float fSeconds = system.GetTimerCurrent(nTimer);
    return TimerText(CTimerCount::Current(fSeconds, CSystem::IsFastTimer(nTimer)), fSeconds,
                     nTimer);
}

// Timer setup shows a module's timers by their rows, so the row finds it.
void CompareTimers(Diffs& aDiffs, const CSystem& left, const CSystem& right) {
    // All reload items come before all current items; current values are information only.
    for (short nTimer = 0; nTimer < CSystem::kTimers; ++nTimer)
        Add(aDiffs, ChannelNames::TimerWithRow(nTimer) + " reload", ReloadText(left, nTimer),
            ReloadText(right, nTimer));
    for (short nTimer = 0; nTimer < CSystem::kTimers; ++nTimer)
        Add(aDiffs, ChannelNames::TimerWithRow(nTimer) + " current", CurrentText(left, nTimer),
            CurrentText(right, nTimer), true);
}

void CompareSleepMode(Diffs& aDiffs, const CSystem& left, const CSystem& right) {
    Add(aDiffs, "Sleep mode", CSystem::GetEnabledText(left.GetSleepEnabled()),
        CSystem::GetEnabledText(right.GetSleepEnabled()));
    // The inactivity value is held in tens of seconds, so a stored 3 shows as "30 s"; the wake-up
    // value is shown as stored, in seconds.
    Add(aDiffs, "Sleep inactivity interval", std::to_string(left.GetSleepInactivity() * 10) + " s",
        std::to_string(right.GetSleepInactivity() * 10) + " s");
    Add(aDiffs, "Sleep wake-up interval", std::to_string(left.GetSleepWakeUp()) + " s",
        std::to_string(right.GetSleepWakeUp()) + " s");
}

void CompareHiSpeedPairs(Diffs& aDiffs, const CSystem& left, const CSystem& right) {
    for (short nPair = 0; nPair < CSystem::kHiSpeedPairs; ++nPair) {
        // Pairs are numbered from 1 in their item names.
        std::string strName = "High speed pair " + std::to_string(nPair + 1);
        Add(aDiffs, strName + " input", PairSide(left.GetHiSpeedInput(nPair)),
            PairSide(right.GetHiSpeedInput(nPair)));
        Add(aDiffs, strName + " output", PairSide(left.GetHiSpeedOutput(nPair)),
            PairSide(right.GetHiSpeedOutput(nPair)));
    }
}

} // namespace

// The order of these calls fixes the order of the returned list.
std::vector<CSystemDifference> CSystemDiff::Compare(const CSystem& left, const CSystem& right,
                                                    EScope scope) {
    Diffs aDiffs;
    CompareModules(aDiffs, left, right, scope);
    CompareSysLabels(aDiffs, left, right);
    CompareTimers(aDiffs, left, right);
    CompareSleepMode(aDiffs, left, right);
    CompareHiSpeedPairs(aDiffs, left, right);
    return aDiffs;
}

// Counts only entries not marked as information, so an all-information list counts as zero
// differences.
int CSystemDiff::CountDifferences(const std::vector<CSystemDifference>& aDiffs) {
    int nCount = 0;
    for (const CSystemDifference& diff : aDiffs)
        nCount += diff.bInformation ? 0 : 1;
    return nCount;
}

// A record with no present terms and no equation NOT reads "no equation"; one with only the
// equation NOT reads "Q=![]". Example: group A (a), group B (b)*(c) give "Q=(a)+(b)*(c)". The
// latch flag plays no part here, which is why EquationChannels also looks at the latch item.
std::string CSystemDiff::CanonicalEquation(const CSystem& system, short nModule, short nChannel,
                                           short nLoop) {
    const CChannelRecord& r = system.Channel(nModule, nChannel, nLoop);
    std::string strA = GroupText(r.m_abTermNotA, r.m_anTermA, r.m_abTermPrA, r.m_bGroupNotA);
    std::string strB = GroupText(r.m_abTermNotB, r.m_anTermB, r.m_abTermPrB, r.m_bGroupNotB);
    if (strA.empty() && strB.empty() && !r.m_bEquationNot)
        return "no equation";
    std::string strBody = strA + (!strA.empty() && !strB.empty() ? "+" : "") + strB;
    return r.m_bEquationNot ? "Q=![" + strBody + "]" : "Q=" + strBody;
}

std::vector<short> CSystemDiff::EquationChannels(const std::vector<CSystemDifference>& aDiffs) {
    std::vector<short> anChannels;
    // Walks every index of the equation loops and rebuilds the item names exactly as
    // CompareChannel writes them; a change to either naming breaks this match. Each index scans
    // the whole list.
    for (short nIndex = 0; nIndex < CSystem::kEquationLoops * CSystem::kChannelsPerLoop; ++nIndex) {
        const std::string strName = ChannelName(
            CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex), CSystem::LoopOf(nIndex));
        const bool bDiffers =
            std::any_of(aDiffs.begin(), aDiffs.end(), [&](const CSystemDifference& diff) {
                return !diff.bInformation && (diff.strItem == strName + " equation" ||
                                              diff.strItem == strName + " momentary switch latch");
            });
        if (bDiffers)
            anChannels.push_back(nIndex);
    }
    return anChannels;
}
