/*
 * Keeps one line of state per port and draws the lines on the error stream. AddPort appends in
 * call order, so a port's index is its position, and SetPhase, SetFrames and SetResult update that
 * line. When shown (a terminal and not quiet), Redraw moves the cursor up over the lines it drew
 * last and rewrites each one, cut to the width. Phase and result changes redraw at once, while
 * frame updates redraw at most every 200 ms. Off a terminal only phase changes print, one plain
 * line each. Hide erases the drawn lines, and the next Redraw draws them below whatever was
 * written meanwhile.
 */
#include "cli/CliProgramBoard.h"

#include "cli/CliProgress.h"

namespace {

// This throttles only SetFrames; phase and result changes always redraw at once.
constexpr auto kRedrawPeriod = std::chrono::milliseconds(200);

} // namespace

void CCliProgramBoard::AddPort(const std::string& strName) {
    // A new port shows "starting", with no frame count and no result, until its first phase.
    m_aLines.push_back({strName, "starting", 0, 0, {}, {}});
}

void CCliProgramBoard::SetPhase(int nPort, const std::string& strPhase) {
    // nPort must be an index that AddPort handed out, because operator[] does not check it.
    CPortLine& line = m_aLines[nPort];
    line.strPhase = strPhase;
    // The counts are cleared because SetFrames keeps the largest total, and a new phase must not
    // inherit the last one's.
    line.nDone = line.nTotal = 0;
    line.timeLeft = {};
    if (m_bQuiet)
        return;
    if (!m_bTerminal) {
        m_err << line.strName << ": " << strPhase << "\n" << std::flush;
        return;
    }
    Redraw();
}

void CCliProgramBoard::SetFrames(int nPort, int nDone, int nTotal,
                                 std::chrono::milliseconds timeLeft) {
    CPortLine& line = m_aLines[nPort];
    line.nDone = nDone;
    // The total never shrinks within a phase: 2037 followed by a report of 1500 still shows 2037.
    line.nTotal = std::max(line.nTotal, nTotal);
    line.timeLeft = timeLeft;
    // With updates every 50 ms, roughly every fourth update draws.
    if (IsShown() && Clock::now() - m_lastDraw >= kRedrawPeriod)
        Redraw();
}

void CCliProgramBoard::SetResult(int nPort, const std::string& strResult) {
    CPortLine& line = m_aLines[nPort];
    line.strResult = strResult;
    // Clearing the counts hides the frame figure, so the line reads "done; last unit ..." until
    // the next phase.
    line.strPhase = "done";
    line.nDone = line.nTotal = 0;
    if (IsShown())
        Redraw();
}

std::string CCliProgramBoard::LineText(int nPort) const {
    const CPortLine& line = m_aLines[nPort];
    std::string strText = line.strName + ": " + line.strPhase;
    // The frame figure appears only once a total is known.
    if (line.nTotal > 0)
        strText += ", " + CCliProgress::Text(line.nDone, line.nTotal, line.timeLeft);
    if (!line.strResult.empty())
        strText += "; last unit " + line.strResult;
    return strText;
}

void CCliProgramBoard::Hide() {
    if (!IsShown() || m_nDrawn == 0)
        return;
    // ANSI cursor-up over the drawn lines, a carriage return, then erase to the end of the screen;
    // the cursor is left where the first line stood.
    m_err << "\x1b[" << m_nDrawn << "A\r\x1b[J" << std::flush;
    m_nDrawn = 0;
}

void CCliProgramBoard::Redraw() {
    if (!IsShown())
        return;
    // Returning to the first drawn line makes the rewrite overwrite in place; on the first draw
    // nothing is moved.
    if (m_nDrawn > 0)
        m_err << "\x1b[" << m_nDrawn << "A";
    for (std::size_t i = 0; i < m_aLines.size(); ++i) {
        std::string strLine = LineText(static_cast<int>(i));
        // A width of 80 cuts an 80-character line to 79, so it never reaches the last column and
        // wraps. A width of 0 or 1 cuts nothing.
        if (m_nWidth > 1 && strLine.size() >= m_nWidth)
            strLine.resize(m_nWidth - 1);
        // Erase-to-end-of-line removes what is left of a longer previous text.
        m_err << "\r" << strLine << "\x1b[K\n";
    }
    m_err << std::flush;
    // Hide and the next Redraw move up by this count.
    m_nDrawn = static_cast<int>(m_aLines.size());
    m_lastDraw = Clock::now();
}
