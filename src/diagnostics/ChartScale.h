#pragma once

#include <cstdint>

// Where the timing chart's time meets its pixels: the time at the left
// edge and the milliseconds one pixel spans. Zooming keeps the time under
// the pointer where it is; the view never leaves the recording, so there
// is always something of it in sight.
class CChartScale {
public:
    // Twenty pixels to the millisecond, the recording's own resolution made
    // plain; zooming out stops where the whole recording fits twice, or a
    // short one's first minute.
    static constexpr double kFinestMsPerPixel = 0.05;
    static constexpr double kShortestOutMs = 30000;

    void SetWidth(int nPixels);
    // The recording's length: the view stays within it.
    void SetEnd(std::uint32_t nEndMs);

    double StartMs() const { return m_fStartMs; }
    double EndMs() const { return m_fStartMs + m_fMsPerPixel * m_nWidth; }
    double MsPerPixel() const { return m_fMsPerPixel; }
    int Width() const { return m_nWidth; }

    double XOf(double fTimeMs) const { return (fTimeMs - m_fStartMs) / m_fMsPerPixel; }
    double TimeAt(double fX) const { return m_fStartMs + fX * m_fMsPerPixel; }

    // fFactor below 1 zooms in, above 1 out; the time at fX stays at fX.
    void ZoomAround(double fX, double fFactor);
    void Pan(double fPixels);
    // The whole recording, kept whole as the width or the end changes
    // until the view is zoomed or panned.
    void ShowAll();
    // The latest time at the right edge, as while recording.
    void ShowEnd();
    // The view spans the time given (as far as zooming goes).
    void ShowSpan(double fMs);
    // Brings the time into sight, centred, unless it is in sight already.
    void Reveal(double fTimeMs);

    // The time between two ticks of the axis: 1, 2 or 5 times a power of
    // ten milliseconds, at least nMinPixels apart and at least 1 ms.
    double TickStep(int nMinPixels) const;

private:
    double CoarsestMsPerPixel() const;
    void Clamp();

    int m_nWidth = 1;
    double m_fEndMs = 0;
    double m_fStartMs = 0;
    double m_fMsPerPixel = 1;
    bool m_bAll = true;
};
