#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

// The progress of a program run on the error stream, a line per port: its
// name, what it is doing, the frames done of the sequence's total and the
// time left, and the result of its last unit. On a terminal the lines stay
// in place and are redrawn; elsewhere (a log, a pipe) a port gets a line
// whenever it moves on to another phase.
class CCliProgramBoard {
public:
    using Clock = std::chrono::steady_clock;

    // A line longer than nWidth (0: no limit) is cut, so that none wraps
    // and the lines can be redrawn where they stand.
    CCliProgramBoard(std::ostream& err, bool bTerminal, bool bQuiet, std::size_t nWidth = 0)
        : m_err(err), m_bTerminal(bTerminal), m_bQuiet(bQuiet), m_nWidth(nWidth) {}

    void AddPort(const std::string& strName);
    void SetPhase(int nPort, const std::string& strPhase);
    void SetFrames(int nPort, int nDone, int nTotal, std::chrono::milliseconds timeLeft);
    void SetResult(int nPort, const std::string& strResult);
    // Takes the lines off the terminal so other output can go where they
    // stood; the next redraw puts them back below it.
    void Hide();
    void Redraw();

    // "COM1: transfer, 12 of 2037 frames, about 1:05 left; last unit ok"
    std::string LineText(int nPort) const;

private:
    struct CPortLine {
        std::string strName;
        std::string strPhase;
        int nDone = 0;
        int nTotal = 0;
        std::chrono::milliseconds timeLeft{0};
        std::string strResult;
    };
    bool IsShown() const { return m_bTerminal && !m_bQuiet; }

    std::ostream& m_err;
    bool m_bTerminal;
    bool m_bQuiet;
    std::size_t m_nWidth;
    std::vector<CPortLine> m_aLines;
    int m_nDrawn = 0;
    Clock::time_point m_lastDraw;
};
