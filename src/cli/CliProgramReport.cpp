/*
 * Holds the whole report text in memory and rewrites the file through CDataFile::Write after every
 * change. The constructor chooses JSON lines when the path ends in ".jsonl", and CSV with the
 * header row otherwise. Start writes the initial text. Each Add appends one row or line, then
 * writes the whole file again. CsvRow and JsonLine format one unit with the fields in the header's
 * order.
 */
#include "cli/CliProgramReport.h"

#include "model/CsvField.h"
#include "model/DataFile.h"

#include <nlohmann/json.hpp>

namespace {

// Parts are joined with "; ": {"a","b"} gives "a; b" and no parts give "". A separator is added
// only once the text is non-empty, so {"", "b"} gives "b".
std::string Joined(const std::vector<std::string>& astrParts) {
    std::string strText;
    for (const std::string& strPart : astrParts)
        strText += (strText.empty() ? "" : "; ") + strPart;
    return strText;
}

} // namespace

CCliProgramReport::CCliProgramReport(std::string strPath)
    : m_strPath(std::move(strPath)), m_bJson(m_strPath.ends_with(".jsonl")) {
    if (!m_bJson)
        m_strText = std::string(kCsvHeader) + "\n";
}

bool CCliProgramReport::Start(std::error_code& error) { return Write(error); }

bool CCliProgramReport::Add(const CCliUnitRow& row, std::error_code& error) {
    // The text grows by one row per unit, so every write carries all rows so far. If the write
    // fails, the row stays in the text for the next write.
    m_strText += (m_bJson ? JsonLine(row) : CsvRow(row)) + "\n";
    return Write(error);
}

bool CCliProgramReport::Write(std::error_code& error) const {
    return CDataFile::Write(m_strPath,
                            std::vector<unsigned char>(m_strText.begin(), m_strText.end()), error);
}

std::string CCliProgramReport::CsvRow(const CCliUnitRow& row) {
    const std::string astrFields[] = {
        row.strStart,
        row.strPort,
        row.strFile,
        row.strSha256,
        std::to_string(row.nFrames),
        CCliUnitRow::SecondsText(row.dSeconds),
        CCliUnitRow::ResultName(row.result),
        std::to_string(row.nDifferences),
        Joined(row.astrFirstDifferences),
        row.strDetail,
    };
    std::string strRow;
    for (const std::string& strField : astrFields)
        strRow += (strRow.empty() ? "" : ",") + CsvField(strField);
    return strRow;
}

// Names that are not UTF-8 (a device path is whatever bytes it is) get the
// replacement character rather than breaking the line.
std::string CCliProgramReport::JsonLine(const CCliUnitRow& row) {
    // ordered_json keeps the keys in insertion order, which matches the CSV columns. Seconds go
    // through Tenths and are divided by 10, so 632 tenths gives 63.2.
    const nlohmann::ordered_json line = {
        {"start", row.strStart},
        {"port", row.strPort},
        {"file", row.strFile},
        {"sha256", row.strSha256},
        {"frames", row.nFrames},
        {"seconds", static_cast<double>(CCliUnitRow::Tenths(row.dSeconds)) / 10},
        {"result", CCliUnitRow::ResultName(row.result)},
        {"differences", row.nDifferences},
        {"first_differences", row.astrFirstDifferences},
        {"detail", row.strDetail},
    };
    // An indent of -1 puts the object on one line, and ensure_ascii false writes non-ASCII UTF-8
    // as it is rather than escaped.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
