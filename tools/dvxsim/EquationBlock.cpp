#include "EquationBlock.h"

#include "ControllerMemory.h"

#include <cstdio>

// Field by field, spelt out: the memory file compares every block with a
// fresh one each time it is written, and a loop over the terms would cost a
// count and a bound for each.
bool CEquationBlock::operator==(const CEquationBlock& other) const {
    return m_nFlags0 == other.m_nFlags0 && m_nFlags1 == other.m_nFlags1 &&
           m_nFlags2 == other.m_nFlags2 && m_anTerm[0] == other.m_anTerm[0] &&
           m_anTerm[1] == other.m_anTerm[1] && m_anTerm[2] == other.m_anTerm[2] &&
           m_anTerm[3] == other.m_anTerm[3] && m_anTerm[4] == other.m_anTerm[4] &&
           m_anTerm[5] == other.m_anTerm[5];
}

bool CEquationBlock::IsGroupNot(int nGroup) const {
    return ((nGroup == 0 ? m_nFlags0 : m_nFlags1) & 0x10) != 0;
}

bool CEquationBlock::IsTermNot(int nGroup, int nTerm) const {
    return ((nGroup == 0 ? m_nFlags0 : m_nFlags1) & (0x20 << nTerm)) != 0;
}

bool CEquationBlock::IsTermPr(int nGroup, int nTerm) const {
    return (m_nFlags2 & (1 << (nGroup * 3 + nTerm))) != 0;
}

int CEquationBlock::TermSource(int nGroup, int nTerm) const {
    const int nSource = m_anTerm[nGroup * 3 + nTerm];
    return nSource < CControllerMemory::kChannels ? nSource : -1;
}

bool CEquationBlock::IsGroupPresent(int nGroup) const {
    for (int nTerm = 0; nTerm < 3; ++nTerm) {
        if (TermSource(nGroup, nTerm) >= 0) {
            return true;
        }
    }
    return false;
}

// Asked of every equation at every scan, and most are empty, so the six
// terms cost one test: a source below 960 leaves a negative difference, and
// the differences OR'd together are negative when any one is.
bool CEquationBlock::IsDefined() const {
    constexpr int kEnd = CControllerMemory::kChannels;
    const int nAny = (m_anTerm[0] - kEnd) | (m_anTerm[1] - kEnd) | (m_anTerm[2] - kEnd) |
                     (m_anTerm[3] - kEnd) | (m_anTerm[4] - kEnd) | (m_anTerm[5] - kEnd);
    return IsMomentaryLatch() || nAny < 0;
}

std::string CEquationBlock::Encode() const {
    char szText[40];
    std::snprintf(szText, sizeof szText, "%02X%02X%02X%03X%03X%03X%03X%03X%03X%s", m_nFlags0,
                  m_nFlags1, m_nFlags2, m_anTerm[0], m_anTerm[1], m_anTerm[2], m_anTerm[3],
                  m_anTerm[4], m_anTerm[5], kTail);
    return szText;
}
