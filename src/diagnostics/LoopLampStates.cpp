/*
 * Fills each module column of one loop's lamp grid. Lamp values come from the system's module
 * state bits, while per-lamp unknown and forced masks are built from the facts.
 */
#include "diagnostics/LoopLampStates.h"

#include "controls/LampColumn.h"
#include "diagnostics/LampGrid.h"
#include "model/System.h"

void ShowLoopLampStates(CLampGrid& grid, const CSystem& system, short nLoop,
                        const CLogicFacts& facts) {
    for (short nModule = 0; nModule < CLampGrid::kColumns; ++nModule) {
        int32_t nUnknown = 0;
        int32_t nForced = 0;
        for (short nChannel = 0; nChannel < CLampColumn::kLamps; ++nChannel) {
            const short nIndex = CSystem::MakeIndex(nLoop, nModule, nChannel);
            // Bit n of each mask stands for lamp n, so unknown channels 0 and 3 give 9.
            if (facts.State(nIndex) == ELogicState::Unknown)
                nUnknown |= 1 << nChannel;
            else if (facts.IsForced(nIndex))
                nForced |= 1 << nChannel;
        }
        CLampColumn& column = grid.Column(nModule);
        column.SetValue(system.GetModuleStateBits(nModule, nLoop));
        column.SetUnknown(nUnknown);
        column.SetForced(nForced);
    }
}
