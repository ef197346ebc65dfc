#include "model/JsonTextPosition.h"

#include <cstring>

std::string CJsonTextPosition::CAt::Text() const {
    return "line " + std::to_string(nLine) + ", column " + std::to_string(nColumn);
}

// A string ends at its first quote that no backslash escapes; a number or a
// literal at the first blank or structural character. The parser reads one
// character past a number, which is one of those and moves no token start.
void CJsonTextPosition::Pass(char c) {
    if (c == '\n') {
        ++m_here.nLine;
        m_here.nColumn = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++m_here.nColumn;
    }
    if (m_bInString) {
        if (m_bEscape)
            m_bEscape = false;
        else if (c == '\\')
            m_bEscape = true;
        else if (c == '"')
            m_bInString = false;
        return;
    }
    if (c == '"') {
        m_bInString = true;
        m_bInScalar = false;
        m_tokenStart = m_here;
    } else if (c == '{' || c == '[') {
        m_bInScalar = false;
        m_openStart = m_here;
    } else if (c != '\0' && std::strchr("]},: \t\r\n", c)) {
        m_bInScalar = false;
    } else if (!m_bInScalar) {
        m_bInScalar = true;
        m_tokenStart = m_here;
    }
}
