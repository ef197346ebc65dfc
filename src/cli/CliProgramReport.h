#pragma once

#include "cli/CliUnitRow.h"

#include <string>
#include <system_error>
#include <vector>

// The report of a program run: a row for every unit, CSV with a header row
// or JSON lines by the file's extension. The file is written whole again as
// each unit ends, so a run that dies keeps every row already done and never
// leaves half a row.
class CCliProgramReport {
public:
    static constexpr const char* kCsvHeader = "start,port,file,sha256,frames,seconds,result,"
                                              "differences,first_differences,detail";

    explicit CCliProgramReport(std::string strPath);

    // Writes the empty report (the CSV header alone); false when the file
    // cannot be written.
    bool Start(std::error_code& error);
    bool Add(const CCliUnitRow& row, std::error_code& error);

    static std::string CsvRow(const CCliUnitRow& row);
    static std::string JsonLine(const CCliUnitRow& row);

private:
    bool Write(std::error_code& error) const;

    std::string m_strPath;
    bool m_bJson;
    std::string m_strText;
};
