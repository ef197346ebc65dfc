#pragma once

#include <array>
#include <vector>

class CLogicGraph;
class CSystem;

// Which loops a recording takes when nobody chooses: every loop with an
// equation, and the Timer Done and Timer Running loops when one of their
// channels is a term, since those are the loops whose changes explain an
// output.
using CRecordLoopSet = std::array<bool, 6>;

CRecordLoopSet DefaultRecordLoops(const CSystem& system);

// Every channel in a channel's driven-by tree down to nLevels levels: the
// sources of its terms, theirs, and so on, with a timer's channel followed
// to its enable channel, in the order met, each once, the channel itself
// left out.
std::vector<short> DrivingChannels(const CLogicGraph& graph, short nIndex, int nLevels);
