#include "diagnostics/RecordingCsv.h"

#include "diagnostics/Recording.h"
#include "model/CodePage.h"
#include "model/CsvField.h"
#include "model/DataFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace RecordingCsv {

std::string Text(const CRecording& recording) {
    struct CRow {
        std::uint32_t nTimeMs;
        int nLane;
        ERecordedState eState;
    };
    std::vector<CRow> rows;
    rows.reserve(recording.ChangeCount());
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane)
        for (const CRecordedChange& change : recording.Changes(nLane))
            rows.push_back({change.nTimeMs, nLane, change.eState});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CRow& a, const CRow& b) { return a.nTimeMs < b.nTimeMs; });
    std::string strText = "time_s,designation,label,state\n";
    for (const CRow& row : rows) {
        const CRecordedLane& lane = recording.Lanes()[row.nLane];
        char szTime[32];
        std::snprintf(szTime, sizeof szTime, "%u.%03u", row.nTimeMs / 1000, row.nTimeMs % 1000);
        strText += std::string(szTime) + "," + CsvField(CodePage::ToUtf8(lane.strDesignation)) +
                   "," + CsvField(CodePage::ToUtf8(lane.strLabel)) + "," +
                   RecordedStateWord(row.eState) + "\n";
    }
    return strText;
}

bool Write(const CRecording& recording, const std::string& strPath) {
    const std::string strText = Text(recording);
    return CDataFile::Write(strPath, std::vector<unsigned char>(strText.begin(), strText.end()));
}

} // namespace RecordingCsv
