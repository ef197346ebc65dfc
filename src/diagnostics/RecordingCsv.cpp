#include "diagnostics/RecordingCsv.h"

#include "diagnostics/Recording.h"
#include "model/CodePage.h"
#include "model/CsvField.h"
#include "model/DataFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace RecordingCsv {

// Builds the whole text in memory from ChangesInTimeOrder, one row per change after a fixed
// heading row. Write then passes the bytes to CDataFile::Write in one call.
std::string Text(const CRecording& recording) {
    std::string strText = "time_s,designation,label,state\n";
    for (const CRecording::CTimedChange& row : recording.ChangesInTimeOrder()) {
        const CRecordedLane& lane = recording.Lanes()[row.nLane];
        char szTime[32];
        // Milliseconds become seconds with three decimals: 12345 becomes 12.345.
        std::snprintf(szTime, sizeof szTime, "%u.%03u", row.nTimeMs / 1000, row.nTimeMs % 1000);
        // Designation and label are converted to UTF-8 before CsvField formats them.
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
