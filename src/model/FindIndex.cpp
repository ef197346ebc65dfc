/*
 * Builds a system's search index once. It holds an entry per channel, then per timer, per module,
 * and per system label that differs from its default. Each entry carries the fields a technician
 * may type and the text shown for a hit. The index also records, from the logic graph, which
 * equation channels use each channel. Search ranks every entry against the query through
 * FindRanking. A query starting with "uses" instead ranks the channel entries against the rest of
 * the query and reports the equations that use them.
 */
#include "model/FindIndex.h"

#include "model/ChannelNames.h"
#include "model/FindText.h"
#include "model/LogicGraph.h"
#include "model/System.h"
#include "moduletypes/ModuleTypeTexts.h"

namespace {

// The system labels the System labels editor lets a technician set.
const struct {
    short nLabel;
    const char* szName;
} kSystemLabels[] = {
    {CSystem::SysLabelVehicleModel, "Vehicle Model"},
    {CSystem::SysLabelAuthor, "Author"},
    {CSystem::SysLabelRevisionDate, "Revision Date"},
    {CSystem::SysLabelFileName, "File Name"},
};

// Gives the label only when it is custom. A default label gives "", which adds no field, so
// default names are never matched.
std::string CustomLabel(const CSystem& system, short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex), nModule = CSystem::ModuleOf(nIndex),
                nChannel = CSystem::ChannelOf(nIndex);
    return system.IsChannelLabelCustom(nModule, nChannel, nLoop)
               ? system.GetChannelLabel(nModule, nChannel, nLoop)
               : std::string();
}

std::string EquationText(CSystem& system, short nIndex) {
    return system.GetEquationText(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex),
                                  CSystem::LoopOf(nIndex));
}

// Only labels and type names get letters-in-order matching, and an empty one adds no field.
void AddLabelField(CFindEntry& entry, const char* szWhat, const std::string& strLabel) {
    if (!strLabel.empty())
        entry.aFields.emplace_back(szWhat, strLabel, CFindField::EMatch::LettersInOrder);
}

// A module type's name; "" for none (the library names those a space).
std::string TypeName(const CSystem& system, const CModuleTypeTexts* pTypes, short nModule,
                     short nLoop) {
    const short nType = system.GetModuleType(nModule, nLoop);
    // No library, or a type number of 0 or less, gives no name.
    if (!pTypes || nType <= 0)
        return {};
    const std::string strName = pTypes->GetNameById(nType);
    // A name with no words, such as a blank one, counts as none.
    return FindText::Words(strName).empty() ? std::string() : strName;
}

} // namespace

CFindIndex::CFindIndex(CSystem& system, const CModuleTypeTexts* pTypes) {
    // Reserves room for every possible entry; the system labels may fall short of their four.
    m_aEntries.reserve(CSystem::kChannels + CSystem::kTimers +
                       CSystem::kLoops * CSystem::kModulesPerLoop + std::size(kSystemLabels));
    // Channels must be added first, because SearchEquations reads channel n at entry n.
    AddChannels(system);
    AddTimers(system);
    AddModules(system, pTypes);
    AddSystemLabels(system);
    FindUsers(system);
}

CFindIndex::~CFindIndex() = default;

void CFindIndex::AddChannels(CSystem& system) {
    for (short nIndex = 0; nIndex < CSystem::kChannels; ++nIndex) {
        CFindEntry entry;
        entry.shown.kind = CFindResult::EKind::Channel;
        entry.shown.nTarget = nIndex;
        entry.shown.strDesignation = ChannelNames::Channel(nIndex);
        entry.shown.strLabel = CustomLabel(system, nIndex);
        entry.shown.strEquation = EquationText(system, nIndex);
        entry.aFields.emplace_back("designation", entry.shown.strDesignation);
        AddLabelField(entry, "label", entry.shown.strLabel);
        // The address lets CFindQuery::Names tell whether a typed designation names this entry.
        entry.nLoop = CSystem::LoopOf(nIndex);
        entry.nModule = CSystem::ModuleOf(nIndex);
        entry.nChannel = CSystem::ChannelOf(nIndex);
        m_aEntries.push_back(std::move(entry));
    }
}

void CFindIndex::AddTimers(CSystem& system) {
    for (short nTimer = 0; nTimer < CSystem::kTimers; ++nTimer) {
        CFindEntry entry;
        entry.shown.kind = CFindResult::EKind::Timer;
        entry.shown.nTarget = nTimer;
        // A timer shows the label and equation of its enable channel, as found by
        // CFindResult::Channel.
        const short nEnable = entry.shown.Channel();
        entry.shown.strDesignation = ChannelNames::TimerWithRow(nTimer);
        entry.shown.strLabel = CustomLabel(system, nEnable);
        entry.shown.strEquation = EquationText(system, nEnable);
        entry.aFields.emplace_back("timer", ChannelNames::TimerTitle(nTimer));
        entry.aFields.emplace_back("Timer setup row", ChannelNames::TimerRow(nTimer));
        entry.aFields.emplace_back("reload",
                                   ChannelNames::ReloadText(system.GetTimerReload(nTimer)));
        AddLabelField(entry, "label", entry.shown.strLabel);
        // nLoop is not set here; Names tells timers from channels by a negative nLoop.
        entry.nModule = CSystem::ModuleOf(nEnable);
        entry.nChannel = CSystem::ChannelOf(nEnable);
        m_aEntries.push_back(std::move(entry));
    }
}

void CFindIndex::AddModules(const CSystem& system, const CModuleTypeTexts* pTypes) {
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
            CFindEntry entry;
            entry.shown.kind = CFindResult::EKind::Module;
            // Modules are numbered across loops: loop 1, module 2 becomes 1 × kModulesPerLoop + 2.
            entry.shown.nTarget = static_cast<short>(nLoop * CSystem::kModulesPerLoop + nModule);
            entry.shown.strDesignation = ChannelNames::Module(nLoop, nModule);
            if (system.IsModuleLabelCustom(nModule, nLoop))
                entry.shown.strLabel = system.GetModuleLabel(nModule, nLoop);
            entry.aFields.emplace_back("designation", entry.shown.strDesignation);
            AddLabelField(entry, "module label", entry.shown.strLabel);
            AddLabelField(entry, "module type", TypeName(system, pTypes, nModule, nLoop));
            entry.nLoop = nLoop;
            // nChannel is not set here; Names takes an entry with a negative nChannel as a module.
            entry.nModule = nModule;
            m_aEntries.push_back(std::move(entry));
        }
    }
}

void CFindIndex::AddSystemLabels(const CSystem& system) {
    for (const auto& label : kSystemLabels) {
        const std::string strText = system.GetSysLabel(label.nLabel);
        // A label with no words, or one still at its default, is left out.
        if (FindText::Words(strText).empty() || strText == CSystem::DefaultSysLabel(label.nLabel))
            continue;
        CFindEntry entry;
        entry.shown.kind = CFindResult::EKind::SystemLabel;
        entry.shown.nTarget = label.nLabel;
        entry.shown.strDesignation = label.szName;
        entry.shown.strLabel = strText;
        AddLabelField(entry, "system label", strText);
        m_aEntries.push_back(std::move(entry));
    }
}

void CFindIndex::FindUsers(const CSystem& system) {
    const CLogicGraph graph(system);
    m_aanUsers.resize(CSystem::kChannels);
    // graph.Users gives the equation channels that have a term on this channel.
    for (short nIndex = 0; nIndex < CSystem::kChannels; ++nIndex)
        m_aanUsers[nIndex] = graph.Users(nIndex);
}

std::vector<CFindResult> CFindIndex::Search(const std::string& strQuery) const {
    std::vector<std::string> astrWords = FindText::Words(strQuery);
    // "uses" needs at least one word after it; on its own it is searched as an ordinary word.
    if (astrWords.size() > 1 && astrWords.front() == kUsesWord)
        return SearchEquations(CFindQuery({astrWords.begin() + 1, astrWords.end()}));
    const CFindQuery query(astrWords);
    std::vector<CFindResult> aResults;
    CFindResult result;
    // result is reused, and it is pushed only when Rank has filled it.
    for (const CFindEntry& entry : m_aEntries)
        if (FindRanking::Rank(entry, query, result))
            aResults.push_back(result);
    FindRanking::Sort(aResults);
    return aResults;
}

// Each equation once, for the best of the channels it uses that the rest
// of the query names.
std::vector<CFindResult> CFindIndex::SearchEquations(const CFindQuery& target) const {
    std::vector<CFindResult> aResults;
    // anAt holds, per equation channel, its slot in aResults, or -1 before it has one.
    std::vector<int> anAt(CSystem::kChannels, -1);
    CFindResult used;
    for (short nIndex = 0; nIndex < CSystem::kChannels; ++nIndex) {
        // Only the channel entries, the first kChannels, are ranked against the rest of the query.
        const CFindEntry& entry = m_aEntries[static_cast<std::size_t>(nIndex)];
        if (!FindRanking::Rank(entry, target, used))
            continue;
        for (short nUser : m_aanUsers[nIndex]) {
            int& nAt = anAt[nUser];
            // An equation keeps its best-scoring used channel. If one equation uses channels
            // scoring 2995 and 3998, it ends with 3998 and a reason naming the second.
            if (nAt >= 0 && aResults[static_cast<std::size_t>(nAt)].nScore >= used.nScore)
                continue;
            // The hit shows the equation channel's own entry, with the used channel's score and a
            // reason naming that channel and its label.
            CFindResult result = m_aEntries[static_cast<std::size_t>(nUser)].shown;
            result.kind = CFindResult::EKind::Equation;
            result.nScore = used.nScore;
            result.strWhy = std::string(kUsesWord) + " " + used.strDesignation +
                            (used.strLabel.empty() ? "" : " \"" + used.strLabel + "\"");
            if (nAt < 0) {
                nAt = static_cast<int>(aResults.size());
                aResults.push_back(std::move(result));
            } else {
                aResults[static_cast<std::size_t>(nAt)] = std::move(result);
            }
        }
    }
    FindRanking::Sort(aResults);
    return aResults;
}
