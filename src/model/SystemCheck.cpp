/*
 * Checks a system's equations and settings and builds a list of findings, each with a severity, an
 * id, the channels involved and a message. Run clears the previous findings and passes every
 * channel index of the equation loops through the per-channel checks. It then runs the circle,
 * timer, high speed pair and label checks and sorts the result. The logic graph built from the
 * system supplies equation terms, undriven sources and circles, and the module types supply each
 * type's channel roles. Every check appends through Add; some then adjust m_aFindings.back(), so
 * nothing may be added between that call and those lines.
 */
#include "model/SystemCheck.h"

#include "model/ChannelNames.h"
#include "model/CountRangeText.h"
#include "model/System.h"
#include "moduletypes/ModuleTypes.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr short kTimerLoop = 3;
constexpr short kYellowLoop = 1;
// Index of the first channel of the timer loop; timer nTimer's findings are attached to the
// channel at this index plus nTimer.
constexpr short kTimerEnableA1 = kTimerLoop * CSystem::kChannelsPerLoop;

constexpr const char* kPowerUpNotSentText =
    " has CHANNEL ON AT POWER UP set but no equation: a channel without an equation keeps no "
    "flags in the DVX CPU, so it is not sent.";

const char* GroupName(short nGroup) { return nGroup == 0 ? "Group A" : "Group B"; }

// Equation types outside 0 to 3 are treated as type 0.
short TypeOf(const CChannelRecord& record) {
    return record.m_nEquationType >= 0 && record.m_nEquationType <= 3 ? record.m_nEquationType : 0;
}

} // namespace

CSystemCheck::CSystemCheck(const CSystem& system, const CModuleTypes& types)
    : m_system(system), m_types(types), m_graph(system) {}

std::vector<CSystemFinding> CSystemCheck::Run() {
    m_aFindings.clear();
    for (short nIndex = 0; nIndex < CSystem::kEquationLoops * CSystem::kChannelsPerLoop; ++nIndex) {
        CheckEquation(nIndex);
        CheckFlagsWithoutEquation(nIndex);
        CheckOutputWithoutEquation(nIndex);
    }
    CheckCircles();
    CheckTimers();
    CheckHiSpeedPairs();
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
        CheckLabels(nLoop);
    // The stable sort orders findings by the severity enum's values, then by first channel index,
    // and keeps the order checks added them in among equal ones. Both this comparison and Add read
    // the first channel, so every finding needs at least one.
    std::stable_sort(m_aFindings.begin(), m_aFindings.end(),
                     [](const CSystemFinding& a, const CSystemFinding& b) {
                         if (a.severity != b.severity)
                             return a.severity < b.severity;
                         return a.aChannels.front().nIndex < b.aChannels.front().nIndex;
                     });
    return m_aFindings;
}

int CSystemCheck::Count(const std::vector<CSystemFinding>& aFindings, ESeverity severity) {
    return static_cast<int>(
        std::count_if(aFindings.begin(), aFindings.end(),
                      [severity](const CSystemFinding& f) { return f.severity == severity; }));
}

// Pluralises each count separately; for example one error, no warnings and two notes give "1
// error, 0 warnings, 2 notes".
std::string CSystemCheck::CountsText(const std::vector<CSystemFinding>& aFindings) {
    auto counted = [&](ESeverity severity, const char* szOne, const char* szMany) {
        const int nCount = Count(aFindings, severity);
        return std::to_string(nCount) + " " + (nCount == 1 ? szOne : szMany);
    };
    return counted(ESeverity::Error, "error", "errors") + ", " +
           counted(ESeverity::Warning, "warning", "warnings") + ", " +
           counted(ESeverity::Note, "note", "notes");
}

// The four checks below run only for channels that the graph reports as having an equation.
void CSystemCheck::CheckEquation(short nIndex) {
    if (!m_graph.HasEquation(nIndex))
        return;
    CheckSources(nIndex);
    CheckGroups(nIndex);
    CheckOutputFlags(nIndex);
    CheckModuleType(nIndex);
}

// A source without an equation is never switched by the controller: a
// Virtual or Timer Enable channel stays as it powered up, and a timer whose
// enable channel has none never starts.
void CSystemCheck::CheckSources(short nIndex) {
    std::set<short> anSeen;
    for (const CLogicTerm& term : m_graph.Terms(nIndex)) {
        const short nSource = term.nSource;
        // A source appearing in several terms is reported once per equation.
        if (!anSeen.insert(nSource).second)
            continue;
        // A negative result is treated as the source having no timer enable channel.
        const short nEnable = CLogicGraph::TimerEnableOf(nSource);
        if (m_graph.IsNeverDriven(nSource)) {
            Add(ESeverity::Warning, "never-driven", {nIndex, nSource},
                Name(nSource) + " has no equation, so its term in " + Name(nIndex) +
                    " never changes.");
            // Opening this finding goes to the source that lacks an equation, not to the channel
            // that uses it, which Add chose by default.
            m_aFindings.back().nOpen = nSource;
        } else if (nEnable >= 0 && !m_graph.HasEquation(nEnable)) {
            // The timer number is the source's position within its loop.
            const short nTimer = static_cast<short>(nSource % CSystem::kChannelsPerLoop);
            Add(ESeverity::Warning, "timer-never-runs", {nIndex, nEnable},
                ChannelNames::TimerTitle(nTimer) + " never runs: its enable channel " +
                    Name(nEnable) + " has no equation, so the " + Name(nSource) + " term in " +
                    Name(nIndex) + " never changes.");
            m_aFindings.back().strTimer = ChannelNames::Timer(nTimer);
            // Opening this finding goes to the enable channel that needs an equation.
            m_aFindings.back().nOpen = nEnable;
        }
    }
}

// How the editor presents the group decides what the technician sees: an
// AND group of x and NOT x is always false, an OR group of them always true.
void CSystemCheck::CheckGroups(short nIndex) {
    const CChannelRecord& record = m_system.Channel(
        CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex), CSystem::LoopOf(nIndex));
    // Whether groups combine as AND or OR follows from the channel's equation type, and decides
    // whether a contradictory group reads as always false or always true.
    const bool bAndGroups = !CSystem::IsTermNotInverted(TypeOf(record));
    const std::vector<CLogicTerm>& aTerms = m_graph.Terms(nIndex);
    std::set<std::pair<short, short>> aSeen;
    for (const CLogicTerm& term : aTerms) {
        // Each group and source pair is examined once; the inner loop counts its plain and NOT
        // occurrences. For example, x and NOT x in Group A give counts 1 and 1, so the group is
        // constant, while x twice gives 2 and 0, a repeated term.
        if (!aSeen.insert({term.nGroup, term.nSource}).second)
            continue;
        int anCount[2] = {0, 0};
        for (const CLogicTerm& other : aTerms) {
            if (other.nGroup == term.nGroup && other.nSource == term.nSource)
                ++anCount[other.bNot ? 1 : 0];
        }
        const std::string strWhere = std::string(GroupName(term.nGroup)) + " of " + Name(nIndex) +
                                     " holds " + Name(term.nSource);
        if (anCount[0] > 0 && anCount[1] > 0)
            Add(ESeverity::Warning, "group-constant", {nIndex},
                strWhere + " with and without NOT, so the group is always " +
                    (bAndGroups ? "false." : "true."));
        else if (anCount[0] + anCount[1] > 1)
            Add(ESeverity::Note, "repeated-term", {nIndex},
                strWhere + " twice with the same NOT; one of the terms does nothing.");
    }
}

void CSystemCheck::CheckOutputFlags(short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex);
    const CChannelRecord& record =
        m_system.Channel(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex), nLoop);
    // Only the loops up to kYellowLoop are checked; either flag counts as driving something.
    if (nLoop > kYellowLoop || record.m_bOutput || record.m_bMomentaryLatch)
        return;
    Add(ESeverity::Warning, "drives-nothing", {nIndex},
        Name(nIndex) + " has an equation but neither OUTPUT CHANNEL nor MOMENTARY SWITCH LATCH, "
                       "so it switches nothing.");
}

// Only a defined equation is sent, and its flags travel inside it: a channel
// without one keeps none of them in the controller. A latch makes an
// equation defined, and OUTPUT alone is the output-without-equation
// finding's business, so this is about ON AT POWER UP.
void CSystemCheck::CheckFlagsWithoutEquation(short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex);
    const short nModule = CSystem::ModuleOf(nIndex);
    const short nChannel = CSystem::ChannelOf(nIndex);
    // Decided by the system's own defined-equation test, not by the graph; only ON AT POWER UP
    // triggers this finding.
    if (m_system.IsEquationDefined(nModule, nChannel, nLoop) ||
        !m_system.Channel(nModule, nChannel, nLoop).m_bPowerUpOn)
        return;
    Add(ESeverity::Warning, "flags-not-sent", {nIndex}, Name(nIndex) + kPowerUpNotSentText);
}

// A vehicle channel marked as an output is switched by its equation alone:
// without one the controller keeps it off. A high speed pair drives its
// output without an equation.
void CSystemCheck::CheckOutputWithoutEquation(short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex);
    const short nModule = CSystem::ModuleOf(nIndex);
    const short nChannel = CSystem::ChannelOf(nIndex);
    // Channels that are the output of a high speed pair are exempt, since the pair drives them.
    if (nLoop > kYellowLoop || !m_system.Channel(nModule, nChannel, nLoop).m_bOutput ||
        m_system.IsEquationDefined(nModule, nChannel, nLoop) || IsHiSpeedOutput(nIndex))
        return;
    Add(ESeverity::Warning, "output-without-equation", {nIndex},
        Name(nIndex) + " has OUTPUT CHANNEL set but no equation, so it is always off.");
}

bool CSystemCheck::IsHiSpeedOutput(short nIndex) const {
    for (short nPair = 0; nPair < CSystem::kHiSpeedPairs; ++nPair) {
        if (m_system.GetHiSpeedOutput(nPair) == nIndex)
            return true;
    }
    return false;
}

// A count the controller cannot hold would be sent as another one.
void CSystemCheck::CheckTimers() {
    for (short nTimer = 0; nTimer < CSystem::kTimers; ++nTimer) {
        // An empty text means the value is countable; the reload and the current value are checked
        // separately, so one timer can yield two errors.
        for (const std::string& strText : {CountRangeText::TimerReload(m_system, nTimer),
                                           CountRangeText::TimerCurrent(m_system, nTimer)}) {
            if (strText.empty())
                continue;
            Add(ESeverity::Error, "timer-not-countable",
                {static_cast<short>(kTimerEnableA1 + nTimer)}, strText);
            m_aFindings.back().strTimer = ChannelNames::Timer(nTimer);
            // Marks the finding as one to show in the timer setup rather than in an equation.
            m_aFindings.back().bInTimerSetup = true;
        }
    }
}

// Equations the editors would refuse today: a file written elsewhere, or
// before the module's type changed, can still hold them.
void CSystemCheck::CheckModuleType(short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex);
    const short nModule = CSystem::ModuleOf(nIndex);
    const short nChannel = CSystem::ChannelOf(nIndex);
    const short nType = m_system.GetModuleType(nModule, nLoop);
    const ModuleType* pType = m_types.FindById(nType);
    // A module type id with no definition produces no finding.
    if (!pType)
        return;
    const std::string strType = "module type \"" + pType->m_strName + "\"";
    // The type's channel numbers are 1-based, hence nChannel + 1.
    if (!m_types.ChannelMayCarryBoolean(nType, nChannel + 1)) {
        Add(ESeverity::Warning, "not-an-output", {nIndex},
            Name(nIndex) + " carries an equation, but " + strType +
                " marks the channel neither as an output nor as a momentary switch latch.");
        return;
    }
    if (!m_system.Channel(nModule, nChannel, nLoop).m_bMomentaryLatch)
        return;
    // Only a latch on a channel the type marks as an output and not as a switch gets this note.
    if (pType->m_abOutput[nChannel] && !pType->m_abSwitch[nChannel])
        Add(ESeverity::Note, "latch-not-allowed", {nIndex},
            Name(nIndex) + " has MOMENTARY SWITCH LATCH set, but " + strType +
                " marks the channel as an output, not as a momentary switch latch.");
}

void CSystemCheck::CheckCircles() {
    for (const CLogicCircle& circle : m_graph.Circles()) {
        // Only inverting circles are reported; a circle of one channel gets a message naming it.
        if (!circle.bInverting)
            continue;
        const std::string strText =
            circle.anChannels.size() == 1
                ? Name(circle.anChannels.front()) +
                      " switches itself through an odd number of NOTs, so it flips on every scan."
                : "These channels switch each other in a circle through an odd number of NOTs, "
                  "so they flip on every scan.";
        Add(ESeverity::Error, "oscillating-loop", circle.anChannels, strText);
    }
}

void CSystemCheck::CheckHiSpeedPairs() {
    // Shared across all pairs, so a channel used in several pairs or in both roles is reported
    // once, under the first pair that holds it; invalid indices such as unset pairs are skipped.
    std::set<short> anSeen;
    for (short nPair = 0; nPair < CSystem::kHiSpeedPairs; ++nPair) {
        for (short nIndex : {m_system.GetHiSpeedInput(nPair), m_system.GetHiSpeedOutput(nPair)}) {
            if (!CSystem::IsValidIndex(nIndex) || !anSeen.insert(nIndex).second ||
                !m_system.IsEquationDefined(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex),
                                            CSystem::LoopOf(nIndex)))
                continue;
            Add(ESeverity::Error, "high-speed-equation", {nIndex},
                Name(nIndex) + " belongs to high speed pair " + std::to_string(nPair + 1) +
                    " but carries an equation; the pair drives the channel.");
            m_aFindings.back().nPair = nPair + 1;
        }
    }
}

void CSystemCheck::CheckLabels(short nLoop) {
    // Only custom, non-empty labels are grouped, per loop, so default labels never count as
    // duplicates; the map orders these findings by label before Run sorts them.
    std::map<std::string, std::vector<short>> aaByLabel;
    for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
        for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel) {
            if (!m_system.IsChannelLabelCustom(nModule, nChannel, nLoop))
                continue;
            const std::string strLabel = m_system.GetChannelLabel(nModule, nChannel, nLoop);
            if (!strLabel.empty())
                aaByLabel[strLabel].push_back(CSystem::MakeIndex(nLoop, nModule, nChannel));
        }
    }
    for (const auto& [strLabel, anChannels] : aaByLabel) {
        if (anChannels.size() > 1)
            Add(ESeverity::Note, "duplicate-label", anChannels,
                "These channels of the " + CSystem::GetLoopName(nLoop) + " all carry the label \"" +
                    strLabel + "\".");
    }
}

// The first channel becomes the one a finding opens; callers override nOpen on the finding
// afterwards when another channel should open.
void CSystemCheck::Add(ESeverity severity, const char* szId, std::vector<short> anChannels,
                       const std::string& strText) {
    CSystemFinding finding;
    finding.severity = severity;
    finding.strId = szId;
    for (short nIndex : anChannels)
        finding.aChannels.push_back(Channel(nIndex));
    finding.nOpen = anChannels.front();
    finding.strText = strText;
    m_aFindings.push_back(finding);
}

CFindingChannel CSystemCheck::Channel(short nIndex) const {
    const short nLoop = CSystem::LoopOf(nIndex);
    const short nModule = CSystem::ModuleOf(nIndex);
    const short nChannel = CSystem::ChannelOf(nIndex);
    CFindingChannel channel{nIndex, CSystem::GetLoopShortName(nLoop),
                            CSystem::ChannelDesignation(nModule, nChannel), ""};
    if (m_system.IsChannelLabelCustom(nModule, nChannel, nLoop))
        channel.strLabel = m_system.GetChannelLabel(nModule, nChannel, nLoop);
    return channel;
}

// A channel's name in messages is its loop's short name, a space, and its index designation.
std::string CSystemCheck::Name(short nIndex) const {
    return CSystem::GetLoopShortName(CSystem::LoopOf(nIndex)) + " " +
           CSystem::IndexDesignation(nIndex);
}
