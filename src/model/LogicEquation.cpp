/*
 * Evaluates an equation with three states: two AND groups joined by OR, with NOTs on terms, on
 * groups and on the whole equation, and each source's state taken from CLogicFacts. Unknown
 * carries through unless a value settles the outcome anyway: an off term settles its AND, and an
 * on group settles the OR. DecidingTerms reruns the same evaluation to pick out the terms that
 * settle the result.
 */
#include "model/LogicEquation.h"

#include "model/ChannelRecord.h"

#include <algorithm>

namespace {

ELogicState Invert(ELogicState state, bool bNot) {
    // NOT of Unknown stays Unknown.
    if (!bNot || state == ELogicState::Unknown)
        return state;
    return state == ELogicState::On ? ELogicState::Off : ELogicState::On;
}

} // namespace

CLogicEquation CLogicEquation::Of(const CLogicGraph& graph, short nIndex) {
    CLogicEquation equation;
    equation.aTerms = graph.Terms(nIndex);
    equation.abGroupNot[0] = graph.IsGroupNot(nIndex, 0);
    equation.abGroupNot[1] = graph.IsGroupNot(nIndex, 1);
    equation.bEquationNot = graph.IsEquationNot(nIndex);
    equation.bLatched = graph.IsLatched(nIndex);
    return equation;
}

CLogicEquation CLogicEquation::Of(const CChannelRecord& record) {
    CLogicEquation equation;
    equation.aTerms = CLogicGraph::ReadTerms(record);
    equation.abGroupNot[0] = record.m_bGroupNotA != 0;
    equation.abGroupNot[1] = record.m_bGroupNotB != 0;
    equation.bEquationNot = record.m_bEquationNot != 0;
    equation.bLatched = record.m_bMomentaryLatch != 0;
    return equation;
}

bool CLogicEquation::HasGroup(short nGroup) const {
    return std::any_of(aTerms.begin(), aTerms.end(),
                       [nGroup](const CLogicTerm& term) { return term.nGroup == nGroup; });
}

ELogicState CLogicEquation::TermValue(const CLogicTerm& term, const CLogicFacts& facts) {
    return Invert(facts.State(term.nSource), term.bNot);
}

ELogicState CLogicEquation::GroupAnd(short nGroup, const CLogicFacts& facts) const {
    // Starts on, as an AND of no terms would, only if the group has terms. Any off term decides at
    // once, even after an unknown one: On, Unknown, Off gives Off, while On, Unknown gives
    // Unknown.
    ELogicState value = HasGroup(nGroup) ? ELogicState::On : ELogicState::Unknown;
    for (const CLogicTerm& term : aTerms) {
        if (term.nGroup != nGroup)
            continue;
        const ELogicState termValue = TermValue(term, facts);
        if (termValue == ELogicState::Off)
            return ELogicState::Off;
        if (termValue == ELogicState::Unknown)
            value = ELogicState::Unknown;
    }
    return value;
}

ELogicState CLogicEquation::GroupValue(short nGroup, const CLogicFacts& facts) const {
    // nGroup indexes abGroupNot, so it must be 0 or 1.
    return Invert(GroupAnd(nGroup, facts), abGroupNot[nGroup]);
}

ELogicState CLogicEquation::Result(const CLogicFacts& facts) const {
    // Starting off makes an equation with no groups read as off. Group values Unknown then On give
    // On; Unknown then Off give Unknown.
    ELogicState value = ELogicState::Off;
    for (short nGroup : {0, 1}) {
        if (!HasGroup(nGroup))
            continue;
        const ELogicState groupValue = GroupValue(nGroup, facts);
        if (groupValue == ELogicState::On) {
            value = ELogicState::On;
            break;
        }
        if (groupValue == ELogicState::Unknown)
            value = ELogicState::Unknown;
    }
    return Invert(value, bEquationNot);
}

std::vector<int> CLogicEquation::DecidingTermsOfGroup(short nGroup,
                                                      const CLogicFacts& facts) const {
    // An AND that is off is off through each of its off terms; one that is
    // on needs every term.
    const bool bOff = GroupAnd(nGroup, facts) == ELogicState::Off;
    std::vector<int> anTerms;
    for (int i = 0; i < static_cast<int>(aTerms.size()); ++i) {
        if (aTerms[i].nGroup != nGroup)
            continue;
        if (!bOff || TermValue(aTerms[i], facts) == ELogicState::Off)
            anTerms.push_back(i);
    }
    return anTerms;
}

std::vector<int> CLogicEquation::DecidingTerms(const CLogicFacts& facts) const {
    std::vector<int> anTerms;
    const ELogicState result = Result(facts);
    if (result == ELogicState::Unknown)
        return anTerms;
    // The OR of the groups is on through each group that is on; off, it
    // needs every group.
    const bool bOrOn = Invert(result, bEquationNot) == ELogicState::On;
    for (short nGroup : {0, 1}) {
        if (!HasGroup(nGroup))
            continue;
        if (bOrOn && GroupValue(nGroup, facts) != ELogicState::On)
            continue;
        const std::vector<int> anGroup = DecidingTermsOfGroup(nGroup, facts);
        // Places are listed with group 0 first, each group's terms in aTerms order.
        anTerms.insert(anTerms.end(), anGroup.begin(), anGroup.end());
    }
    return anTerms;
}
