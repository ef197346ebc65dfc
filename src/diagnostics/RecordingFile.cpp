/*
 * Chooses the format from the path's extension. A .csv goes through RecordingCsv; anything else
 * becomes a Value Change Dump, made by running the streaming VCD writer into a string-backed sink
 * and writing that string with CDataFile::Write. Reading always goes through the VCD reader. Each
 * path turns failure into one sentence naming the path.
 */
#include "diagnostics/RecordingFile.h"

#include "diagnostics/RecordingCsv.h"
#include "diagnostics/RecordingSink.h"
#include "diagnostics/VcdReader.h"
#include "diagnostics/VcdWriter.h"
#include "model/DataFile.h"
#include "model/System.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Keeps every byte in a string, so the writer used for live files can build a whole file in
// memory; its calls always report success.
class CMemorySink : public CRecordingSink {
public:
    bool Append(const std::string& strBytes) override {
        m_strBytes += strBytes;
        return true;
    }
    bool Rewrite(std::uint64_t nOffset, const std::string& strBytes) override {
        m_strBytes.replace(nOffset, strBytes.size(), strBytes);
        return true;
    }
    std::uint64_t Size() const override { return m_strBytes.size(); }
    const std::string& Bytes() const { return m_strBytes; }

private:
    std::string m_strBytes;
};

bool IsCsv(const std::string& strPath) {
    // Paths shorter than four characters are never .csv; the comparison ignores case, so DATA.CSV
    // matches.
    const std::string strEnd = strPath.size() >= 4 ? strPath.substr(strPath.size() - 4) : "";
    std::string strLower = strEnd;
    std::transform(strEnd.begin(), strEnd.end(), strLower.begin(), ::tolower);
    return strLower == ".csv";
}

// Every change of every lane after the first states, in time order, as the
// writer takes them.
std::string VcdText(const CRecording& recording) {
    CMemorySink sink;
    CVcdWriter writer(sink);
    writer.Begin(recording, CSystem::kVersionText);
    for (const CRecording::CTimedChange& change : recording.ChangesInTimeOrder())
        if (change.nTimeMs > 0)
            writer.Change(change.nLane, change.nTimeMs, change.eState);
    // Finish gets the recording's end and each loop's measured report interval.
    writer.Finish(recording.EndMs(), recording.Header().anReportIntervalMs);
    return sink.Bytes();
}

} // namespace

bool RecordingFile::Read(const std::string& strPath, CRecording& recording, std::string& strError) {
    CVcdReader reader;
    if (reader.ReadFile(strPath, recording))
        return true;
    strError = strPath + " cannot be opened: " + reader.Error() + ".";
    return false;
}

bool RecordingFile::Write(const std::string& strPath, const CRecording& recording,
                          std::string& strError) {
    bool bWritten = false;
    if (IsCsv(strPath)) {
        bWritten = RecordingCsv::Write(recording, strPath);
    } else {
        const std::string strText = VcdText(recording);
        bWritten =
            CDataFile::Write(strPath, std::vector<unsigned char>(strText.begin(), strText.end()));
    }
    if (!bWritten)
        strError = strPath + " cannot be written.";
    return bWritten;
}
