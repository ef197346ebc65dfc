/*
 * Reads one system's equation channels into a graph of who drives whom and finds the circles in
 * it. Read goes through every equation loop channel in order, storing its flags and terms and
 * working out its drivers and its users. It then runs the circle search once all drivers are
 * known. The circle search is a strongly connected components pass, Visit and CloseComponent,
 * whose ordering arrays and stack are shared in members. IsInverting then checks each circle's NOT
 * parity by two-colouring. The editing constructor reads the editor's record in place of the
 * stored one for a single channel.
 */
#include "model/LogicGraph.h"

#include "model/System.h"

#include <algorithm>
#include <deque>

namespace {

// Loop numbers that identify Virtual, Timer Enable, Timer Done and Timer Running channels in the
// index checks below.
constexpr short kVirtualLoop = 2;
constexpr short kTimerLoop = 3;
constexpr short kTimerDoneLoop = 4;
constexpr short kTimerRunningLoop = 5;

// Looks at three term slots and skips absent ones. A term inverts when its own NOT differs from
// the outer parity: with term, group and equation NOT all set, the outer parity is false, so the
// term inverts.
void AddGroup(std::vector<CLogicTerm>& aTerms, short nGroup, const int16_t* anTerm,
              const int32_t* abNot, bool bOuterInverting) {
    for (int i = 0; i < 3; ++i) {
        if (!CSystem::IsTermPresent(anTerm[i]))
            continue;
        const bool bNot = abNot[i] != 0;
        aTerms.push_back({anTerm[i], nGroup, bNot, bNot != bOuterInverting});
    }
}

} // namespace

CLogicGraph::CLogicGraph(const CSystem& system) { Read(system, nullptr); }

// An index that is invalid or outside the equation loops leaves m_nEdited at -1, so no channel
// matches it and the edited record is never read.
CLogicGraph::CLogicGraph(const CSystem& system, short nEdited, const CChannelRecord& edited)
    : m_nEdited(CSystem::IsValidIndex(nEdited) && CSystem::IsEquationLoop(CSystem::LoopOf(nEdited))
                    ? nEdited
                    : -1) {
    Read(system, &edited);
}

void CLogicGraph::Read(const CSystem& system, const CChannelRecord* pEdited) {
    // Only equation loop indices are read; every other channel keeps its default of no equation
    // and no terms.
    for (short nIndex = 0; nIndex < CSystem::kEquationLoops * CSystem::kChannelsPerLoop; ++nIndex) {
        const CChannelRecord& record =
            nIndex == m_nEdited
                ? *pEdited
                : system.Channel(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex),
                                 CSystem::LoopOf(nIndex));
        // A channel without a defined equation gets no flags, no terms and no drivers, and never
        // becomes a user of another channel.
        if (!CSystem::IsEquationDefined(record))
            continue;
        m_abEquation[nIndex] = true;
        m_abLatched[nIndex] = record.m_bMomentaryLatch != 0;
        m_aabGroupNot[nIndex][0] = record.m_bGroupNotA != 0;
        m_aabGroupNot[nIndex][1] = record.m_bGroupNotB != 0;
        m_abEquationNot[nIndex] = record.m_bEquationNot != 0;
        m_aaTerms[nIndex] = ReadTerms(record);
        // Must follow the latch flag and the terms just stored, since FindDrivers reads both for
        // this channel.
        m_aaDrivers[nIndex] = FindDrivers(nIndex);
        for (const CLogicTerm& term : m_aaTerms[nIndex]) {
            std::vector<short>& anUsers = m_aaUsers[term.nSource];
            // Channels are read in ascending order, so checking only the last entry keeps each
            // user list ascending and stops a repeated source within one equation from being added
            // twice.
            if (anUsers.empty() || anUsers.back() != nIndex)
                anUsers.push_back(nIndex);
        }
    }
    // Circles need every channel's drivers, so they are found only after the loop.
    FindCircles();
}

std::vector<CLogicTerm> CLogicGraph::ReadTerms(const CChannelRecord& record) {
    std::vector<CLogicTerm> aTerms;
    // The whole-equation NOT is folded into each group's outer parity before the terms are added.
    const bool bWholeNot = record.m_bEquationNot != 0;
    AddGroup(aTerms, 0, record.m_anTermA, record.m_abTermNotA,
             (record.m_bGroupNotA != 0) != bWholeNot);
    AddGroup(aTerms, 1, record.m_anTermB, record.m_abTermNotB,
             (record.m_bGroupNotB != 0) != bWholeNot);
    return aTerms;
}

// A group is constant when some source appears in it both with and without NOT.
bool CLogicGraph::IsGroupConstant(short nIndex, short nGroup) const {
    const std::vector<CLogicTerm>& aTerms = m_aaTerms[nIndex];
    for (const CLogicTerm& term : aTerms) {
        if (term.nGroup != nGroup)
            continue;
        auto opposite = [&](const CLogicTerm& other) {
            return other.nGroup == nGroup && other.nSource == term.nSource &&
                   other.bNot != term.bNot;
        };
        if (std::any_of(aTerms.begin(), aTerms.end(), opposite))
            return true;
    }
    return false;
}

bool CLogicGraph::IsNeverDriven(short nIndex) const {
    const short nLoop = CSystem::LoopOf(nIndex);
    // Only Virtual and Timer Enable loop channels qualify, so an input-loop channel without an
    // equation is not counted as never driven.
    return CSystem::IsValidIndex(nIndex) && (nLoop == kVirtualLoop || nLoop == kTimerLoop) &&
           !m_abEquation[nIndex];
}

short CLogicGraph::TimerOf(short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex);
    if (!CSystem::IsValidIndex(nIndex) || nLoop < kTimerLoop || nLoop > kTimerRunningLoop)
        return -1;
    // The Enable, Done and Running channels of one timer share a module and channel, so all three
    // give the same timer number.
    return static_cast<short>(CSystem::ModuleOf(nIndex) * CSystem::kChannelsPerModule +
                              CSystem::ChannelOf(nIndex));
}

short CLogicGraph::TimerDoneOf(short nIndex) {
    // Accepts only a Done or Running channel, so a Timer Enable channel gets -1 here although
    // TimerOf accepts it.
    if (TimerEnableOf(nIndex) < 0)
        return -1;
    return CSystem::MakeIndex(kTimerDoneLoop, CSystem::ModuleOf(nIndex),
                              CSystem::ChannelOf(nIndex));
}

short CLogicGraph::TimerRunningOf(short nIndex) {
    if (TimerEnableOf(nIndex) < 0)
        return -1;
    return CSystem::MakeIndex(kTimerRunningLoop, CSystem::ModuleOf(nIndex),
                              CSystem::ChannelOf(nIndex));
}

// Linear over the circles; the binary search relies on each circle's channels being sorted.
const CLogicCircle* CLogicGraph::CircleOf(short nIndex) const {
    for (const CLogicCircle& circle : m_aCircles) {
        if (std::binary_search(circle.anChannels.begin(), circle.anChannels.end(), nIndex))
            return &circle;
    }
    return nullptr;
}

short CLogicGraph::TimerEnableOf(short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex);
    if (!CSystem::IsValidIndex(nIndex) || (nLoop != kTimerDoneLoop && nLoop != kTimerRunningLoop))
        return -1;
    return CSystem::MakeIndex(kTimerLoop, CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex));
}

std::vector<CLogicGraph::CDriver> CLogicGraph::FindDrivers(short nIndex) const {
    std::vector<CDriver> aDrivers;
    // A latch changes only on a rising result, so it has no drivers and cannot close a circle.
    if (m_abLatched[nIndex])
        return aDrivers;
    const bool abConstant[2] = {IsGroupConstant(nIndex, 0), IsGroupConstant(nIndex, 1)};
    for (const CLogicTerm& term : m_aaTerms[nIndex]) {
        // Terms in a constant group and Done or Running sources cannot pass a change on, so they
        // are left out.
        if (abConstant[term.nGroup] || TimerEnableOf(term.nSource) >= 0)
            continue;
        aDrivers.push_back({term.nSource, term.bInverting});
    }
    return aDrivers;
}

// Tarjan's pass over the drivers: following a channel's drivers walks the
// graph against its edges, which finds the same components.
void CLogicGraph::FindCircles() {
    // -1 marks a channel not yet visited.
    std::fill(std::begin(m_anOrder), std::end(m_anOrder), -1);
    for (short nIndex = 0; nIndex < kChannels; ++nIndex) {
        // Only equation channels start a visit; channels without an equation have no drivers and
        // take part only as sources.
        if (m_abEquation[nIndex] && m_anOrder[nIndex] < 0)
            Visit(nIndex);
    }
    // Sorts by first channel so Circles() and CircleOf go through the circles in ascending order.
    std::sort(m_aCircles.begin(), m_aCircles.end(),
              [](const CLogicCircle& a, const CLogicCircle& b) {
                  return a.anChannels.front() < b.anChannels.front();
              });
}

void CLogicGraph::Visit(short nIndex) {
    // Depth-first, recursing once per driver not yet visited, so the depth can reach the number of
    // channels on one chain of drivers.
    m_anOrder[nIndex] = m_anLow[nIndex] = m_nNextOrder++;
    m_anStack.push_back(nIndex);
    m_abOnStack[nIndex] = true;
    for (const CDriver& driver : m_aaDrivers[nIndex]) {
        if (m_anOrder[driver.nSource] < 0) {
            Visit(driver.nSource);
            m_anLow[nIndex] = std::min(m_anLow[nIndex], m_anLow[driver.nSource]);
        } else if (m_abOnStack[driver.nSource]) {
            // A driver still on the stack belongs to the same unfinished component, so its order
            // number pulls the low link down.
            m_anLow[nIndex] = std::min(m_anLow[nIndex], m_anOrder[driver.nSource]);
        }
    }
    // A channel whose low link is still its own order number is the root of a finished component.
    if (m_anLow[nIndex] == m_anOrder[nIndex])
        CloseComponent(nIndex);
}

void CLogicGraph::CloseComponent(short nRoot) {
    std::vector<short> anComponent;
    short nIndex = -1;
    // Pops the stack down to the root, inclusive, which gives exactly the channels of this
    // component.
    do {
        nIndex = m_anStack.back();
        m_anStack.pop_back();
        m_abOnStack[nIndex] = false;
        anComponent.push_back(nIndex);
    } while (nIndex != nRoot);
    auto drivesItself = [this](short n) {
        const std::vector<CDriver>& aDrivers = m_aaDrivers[n];
        return std::any_of(aDrivers.begin(), aDrivers.end(),
                           [n](const CDriver& d) { return d.nSource == n; });
    };
    // A lone channel is a circle only when it drives itself.
    if (anComponent.size() == 1 && !drivesItself(nRoot))
        return;
    // Sorted so that IsInverting, IsOscillating and CircleOf can search it by binary search.
    std::sort(anComponent.begin(), anComponent.end());
    m_aCircles.push_back({anComponent, IsInverting(anComponent)});
}

// The signed two-colouring: every channel of the component gets a side so
// that each non-inverting edge joins channels of one side and each
// inverting edge channels of opposite sides. It fails exactly when some way
// round the component passes an odd number of NOTs.
bool CLogicGraph::IsInverting(const std::vector<short>& anComponent) const {
    auto inComponent = [&](short n) {
        return std::binary_search(anComponent.begin(), anComponent.end(), n);
    };
    // Sides are -1 for channels not yet coloured; the array covers all channels so source indices
    // can be used directly.
    std::vector<int> anSide(kChannels, -1);
    std::deque<short> anQueue{anComponent.front()};
    anSide[anComponent.front()] = 0;
    // Breadth-first from the first channel along drivers inside the component; the component is
    // strongly connected, so every member is reached.
    while (!anQueue.empty()) {
        const short nIndex = anQueue.front();
        anQueue.pop_front();
        for (const CDriver& driver : m_aaDrivers[nIndex]) {
            if (!inComponent(driver.nSource))
                continue;
            // The driver's wanted side flips when the edge inverts. For example, if A is on side 0
            // and B drives it without NOT, B takes side 0; if A also drives B with NOT, A is
            // wanted on side 1, which clashes, so the circle inverts.
            const int nWanted = anSide[nIndex] ^ (driver.bInverting ? 1 : 0);
            if (anSide[driver.nSource] < 0) {
                anSide[driver.nSource] = nWanted;
                anQueue.push_back(driver.nSource);
            } else if (anSide[driver.nSource] != nWanted) {
                return true;
            }
        }
    }
    return false;
}
