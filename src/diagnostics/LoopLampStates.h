#pragma once

#include "model/LogicExplanation.h"

class CLampGrid;
class CSystem;

// Shows one loop's channels on a grid of lamps: lit from the states the
// system record holds, marked unknown where the facts do not know a state
// (the port closed, or no report of the loop yet) and forced where a state
// was forced from the PC. A state not known is never also called forced.
void ShowLoopLampStates(CLampGrid& grid, const CSystem& system, short nLoop,
                        const CLogicFacts& facts);
