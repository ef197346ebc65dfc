/*
 * Holds the chart's view as a start time and a scale in ms per pixel. Every setter changes these
 * and then calls Clamp, which bounds the scale and pulls the start back inside the recording.
 * While m_bAll is set, SetWidth and SetEnd refit the whole recording first; zooming, panning,
 * ShowEnd, ShowSpan and a Reveal that moves the view clear it.
 */
#include "diagnostics/ChartScale.h"

#include <algorithm>
#include <cmath>

void CChartScale::SetWidth(int nPixels) {
    m_nWidth = std::max(1, nPixels);
    if (m_bAll)
        ShowAll();
    Clamp();
}

void CChartScale::SetEnd(std::uint32_t nEndMs) {
    m_fEndMs = nEndMs;
    if (m_bAll)
        ShowAll();
    Clamp();
}

void CChartScale::ZoomAround(double fX, double fFactor) {
    m_bAll = false;
    // The time under fX is read before rescaling, and the start is then set so that time lands at
    // fX again. For example, start 0 at 1 ms/px with fX 100 is 100 ms; a factor of 0.5 gives 0.5
    // ms/px and a start of 100 − 50 = 50.
    const double fTime = TimeAt(fX);
    m_fMsPerPixel = std::clamp(m_fMsPerPixel * fFactor, kFinestMsPerPixel, CoarsestMsPerPixel());
    m_fStartMs = fTime - fX * m_fMsPerPixel;
    Clamp();
}

void CChartScale::Pan(double fPixels) {
    m_bAll = false;
    m_fStartMs += fPixels * m_fMsPerPixel;
    Clamp();
}

void CChartScale::ShowAll() {
    m_bAll = true;
    // An empty recording counts as 1 ms long, so the scale stays positive.
    m_fMsPerPixel = std::max(kFinestMsPerPixel, std::max(m_fEndMs, 1.0) / m_nWidth);
    m_fStartMs = 0;
    Clamp();
}

void CChartScale::ShowEnd() {
    m_bAll = false;
    m_fStartMs = m_fEndMs - m_fMsPerPixel * m_nWidth;
    Clamp();
}

void CChartScale::ShowSpan(double fMs) {
    m_bAll = false;
    m_fMsPerPixel = fMs / m_nWidth;
    Clamp();
}

void CChartScale::Reveal(double fTimeMs) {
    if (fTimeMs >= m_fStartMs && fTimeMs <= EndMs())
        return;
    m_bAll = false;
    m_fStartMs = fTimeMs - m_fMsPerPixel * m_nWidth / 2;
    Clamp();
}

double CChartScale::TickStep(int nMinPixels) const {
    // For example, 0.3 ms/px with 40 px gives a minimum of 12 ms; the power is 10, 1×10 falls
    // short, so 20 ms is returned.
    const double fMin = std::max(1.0, m_fMsPerPixel * nMinPixels);
    double fPower = std::pow(10.0, std::floor(std::log10(fMin)));
    for (;;) {
        for (double fMantissa : {1.0, 2.0, 5.0})
            if (fMantissa * fPower >= fMin)
                return fMantissa * fPower;
        fPower *= 10;
    }
}

double CChartScale::CoarsestMsPerPixel() const {
    // A 10 s recording on 600 px falls back to twice 30 s, so it allows 100 ms/px at most.
    return std::max(kFinestMsPerPixel, 2 * std::max(m_fEndMs, kShortestOutMs) / m_nWidth);
}

// A recording shorter than the view starts at its left edge; a longer one
// may be scrolled until its end reaches the right edge.
void CChartScale::Clamp() {
    m_fMsPerPixel = std::clamp(m_fMsPerPixel, kFinestMsPerPixel, CoarsestMsPerPixel());
    const double fLatestStart = std::max(0.0, m_fEndMs - m_fMsPerPixel * m_nWidth);
    m_fStartMs = std::clamp(m_fStartMs, 0.0, fLatestStart);
}
