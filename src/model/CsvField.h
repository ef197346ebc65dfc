#pragma once

#include <string>

// A field of a comma-separated file: quoted when it holds a separator, a
// quote or a line end, its quotes doubled, so a spreadsheet reads it back
// as written.
std::string CsvField(const std::string& strText);
