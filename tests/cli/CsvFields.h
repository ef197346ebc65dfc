#pragma once

#include <string>
#include <vector>

// The fields of one CSV row: separated by commas, a quoted field's doubled
// quotes made single.
inline std::vector<std::string> CsvFields(const std::string& strRow) {
    std::vector<std::string> astrFields(1);
    bool bQuoted = false;
    for (std::size_t i = 0; i < strRow.size(); ++i) {
        const char c = strRow[i];
        if (c == '"' && bQuoted && i + 1 < strRow.size() && strRow[i + 1] == '"') {
            astrFields.back() += '"';
            ++i;
        } else if (c == '"') {
            bQuoted = !bQuoted;
        } else if (c == ',' && !bQuoted) {
            astrFields.emplace_back();
        } else {
            astrFields.back() += c;
        }
    }
    return astrFields;
}
