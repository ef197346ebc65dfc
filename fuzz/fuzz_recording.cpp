#include "diagnostics/RecordedFacts.h"
#include "diagnostics/RecordingCsv.h"
#include "diagnostics/VcdReader.h"

#include <cstdint>
#include <string>

// Reads the input as a recording from memory and, when it is one, asks it
// what the chart and the explanation ask: states at instants, the changes
// around them and its CSV.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CRecording recording;
    CVcdReader reader;
    if (!reader.Read(std::string(reinterpret_cast<const char*>(pData), nSize), recording))
        return 0;
    const std::uint32_t nEnd = recording.EndMs();
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane) {
        recording.StateAt(nLane, nEnd / 2);
        recording.NextChange(nLane, nEnd / 3);
        recording.PreviousChange(nLane, nEnd);
    }
    const CRecordedFacts facts(recording, nEnd / 2);
    for (short nIndex = 0; nIndex < 960; nIndex += 37)
        facts.IsForced(nIndex);
    RecordingCsv::Text(recording);
    return 0;
}
