/*
 * Builds a CLogicFacts whose state callback looks a channel up in the recording at one fixed
 * instant, and whose processor flag is read once, from the processor-off marker lane, when the
 * facts are made.
 */
#include "diagnostics/ReplayFacts.h"

#include "diagnostics/Recording.h"
#include "model/System.h"

CLogicFacts RecordedFacts(const CRecording& recording, std::uint32_t nTimeMs) {
    CLogicFacts facts;
    facts.fnState = [&recording, nTimeMs](short nIndex) {
        // The index splits into its loop and its place within that loop; a channel with no lane,
        // or a state other than On or Off, reads as unknown.
        const int nLane = recording.LaneOf(ELaneKind::Channel, CSystem::LoopOf(nIndex),
                                           static_cast<short>(nIndex % CSystem::kChannelsPerLoop));
        if (nLane == CRecording::kNoLane)
            return ELogicState::Unknown;
        switch (recording.StateAt(nLane, nTimeMs)) {
        case ERecordedState::On:
            return ELogicState::On;
        case ERecordedState::Off:
            return ELogicState::Off;
        default:
            return ELogicState::Unknown;
        }
    };
    const int nProcessor = recording.LaneOf(ELaneKind::ProcessorOff, -1, -1);
    facts.bProcessorOff = nProcessor != CRecording::kNoLane &&
                          recording.StateAt(nProcessor, nTimeMs) == ERecordedState::On;
    return facts;
}
