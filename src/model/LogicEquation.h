#pragma once

#include "model/LogicGraph.h"

#include <functional>
#include <vector>

struct CChannelRecord;

// A channel's state as the PC knows it: Unknown until its loop's report has
// come (or while the port is closed), never taken for off.
enum class ELogicState { Unknown, Off, On };

// What is known of the channels beyond their equations. Only the state is
// needed; the rest is empty or false when nobody knows better.
struct CLogicFacts {
    std::function<ELogicState(short)> fnState;
    // The state was forced from the loop status controller.
    std::function<bool(short)> fnForced;
    // A compare found the controller's equation to differ from the PC's.
    std::function<bool(short)> fnDiffers;
    bool bProcessorOff = false;

    ELogicState State(short nIndex) const {
        return fnState ? fnState(nIndex) : ELogicState::Unknown;
    }
    bool IsForced(short nIndex) const { return fnForced && fnForced(nIndex); }
    bool Differs(short nIndex) const { return fnDiffers && fnDiffers(nIndex); }
};

// One equation in canonical form as the logic reads it:
//   Q = [NOT] ( [NOT] (A1 AND A2 AND A3) OR [NOT] (B1 AND B2 AND B3) )
struct CLogicEquation {
    std::vector<CLogicTerm> aTerms;
    bool abGroupNot[2] = {};
    bool bEquationNot = false;
    bool bLatched = false;

    static CLogicEquation Of(const CLogicGraph& graph, short nIndex);
    // The editor's working copy, before it is stored.
    static CLogicEquation Of(const CChannelRecord& record);

    bool HasGroup(short nGroup) const;
    // A term's value: its source's state through the term's own NOT.
    static ELogicState TermValue(const CLogicTerm& term, const CLogicFacts& facts);
    // A group's value after its NOT; Unknown for a group without terms.
    ELogicState GroupValue(short nGroup, const CLogicFacts& facts) const;
    // As the controller computes it: no group at all reads as off before
    // the whole-equation NOT.
    ELogicState Result(const CLogicFacts& facts) const;
    // The terms (places in aTerms) that decide the result: in each group
    // that decides, the terms whose value gives the group its value; none
    // while the result is unknown.
    std::vector<int> DecidingTerms(const CLogicFacts& facts) const;

private:
    // A group before its NOT: the AND of its terms.
    ELogicState GroupAnd(short nGroup, const CLogicFacts& facts) const;
    std::vector<int> DecidingTermsOfGroup(short nGroup, const CLogicFacts& facts) const;
};
