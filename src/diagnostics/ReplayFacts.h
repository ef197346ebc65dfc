#pragma once

#include "model/LogicEquation.h"

#include <cstdint>

class CRecording;

// The facts the logic reads, from what a recording holds at an instant: a
// channel not recorded, or not yet reported then, is unknown; the
// processor is off where its marker lane says so. The recording must
// outlive the facts.
CLogicFacts RecordedFacts(const CRecording& recording, std::uint32_t nTimeMs);
