#pragma once

#include "model/StoredSystem.h"

#include <cstdint>

// The system as an undo step keeps it: every value of the system file and
// the modified flag. The live channel states, the current module and
// channel and the channels' run-time marks are not part of it; they stay
// zero here, so two snapshots are equal exactly when their stored fields
// are.
struct CSystemSnapshot {
    CStoredSystem m_stored;
    int32_t m_bModified = 0;
};
