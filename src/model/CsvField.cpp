/*
 * Quotes a field only when it holds a comma, quote, CR or LF, doubling each quote: a"b becomes
 * "a""b".
 */
#include "model/CsvField.h"

std::string CsvField(const std::string& strText) {
    if (strText.find_first_of(",\"\r\n") == std::string::npos)
        return strText;
    std::string strQuoted = "\"";
    for (char c : strText) {
        strQuoted += c;
        if (c == '"')
            strQuoted += '"';
    }
    return strQuoted + "\"";
}
