/*
 * Walks a channel's sources breadth-first, one level per pass, and collects each valid source once
 * in the order met.
 */
#include "diagnostics/RecordLoops.h"

#include "model/LogicGraph.h"
#include "model/System.h"

#include <algorithm>

std::vector<short> DrivingChannels(const CLogicGraph& graph, short nIndex, int nLevels) {
    std::vector<short> anFound;
    std::vector<short> anLevel{nIndex};
    auto fnAdd = [&](short nSource, std::vector<short>& anNext) {
        // The start channel and channels already found are skipped, so a cycle in the graph lists
        // no channel twice.
        if (!CSystem::IsValidIndex(nSource) || nSource == nIndex ||
            std::find(anFound.begin(), anFound.end(), nSource) != anFound.end())
            return;
        anFound.push_back(nSource);
        anNext.push_back(nSource);
    };
    // A pass ends early once a level finds nothing new; with nLevels 3 the walk reaches sources of
    // sources of sources.
    for (int nLevel = 0; nLevel < nLevels && !anLevel.empty(); ++nLevel) {
        std::vector<short> anNext;
        for (short nChannel : anLevel) {
            fnAdd(CLogicGraph::TimerEnableOf(nChannel), anNext);
            for (const CLogicTerm& term : graph.Terms(nChannel))
                fnAdd(term.nSource, anNext);
        }
        anLevel = std::move(anNext);
    }
    return anFound;
}
