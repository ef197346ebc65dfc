#pragma once

#include <array>
#include <vector>

class CLogicGraph;

// The loops a recording takes, by number.
using CRecordLoopSet = std::array<bool, 6>;

// Every channel in a channel's driven-by tree down to nLevels levels: the
// sources of its terms, theirs, and so on, with a timer's channel followed
// to its enable channel, in the order met, each once, the channel itself
// left out.
std::vector<short> DrivingChannels(const CLogicGraph& graph, short nIndex, int nLevels);
