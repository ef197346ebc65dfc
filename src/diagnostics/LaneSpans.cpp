#include "diagnostics/LaneSpans.h"

#include <algorithm>
#include <cmath>

namespace {

using CIter = std::vector<CRecordedChange>::const_iterator;

// The first change at or after the time.
CIter FirstFrom(CIter itBegin, CIter itEnd, double fTimeMs) {
    return std::lower_bound(itBegin, itEnd, fTimeMs,
                            [](const CRecordedChange& c, double t) { return c.nTimeMs < t; });
}

void AddSpan(CLaneDrawing& drawing, int nX0, int nX1, ERecordedState eState) {
    if (nX1 <= nX0)
        return;
    if (!drawing.aSpans.empty() && drawing.aSpans.back().eState == eState &&
        drawing.aSpans.back().nX1 == nX0) {
        drawing.aSpans.back().nX1 = nX1;
        return;
    }
    drawing.aSpans.push_back({nX0, nX1, eState});
}

// Whether the pixels [nX0, nX1) lie inside one run; the ranges asked for
// must come in order, as the runs do.
class CRunCover {
public:
    explicit CRunCover(const std::vector<CBusyRun>& aRuns)
        : m_it(aRuns.begin()), m_end(aRuns.end()) {}
    bool Covers(int nX0, int nX1) {
        while (m_it != m_end && m_it->nX1 < nX1)
            ++m_it;
        return m_it != m_end && m_it->nX0 <= nX0;
    }

private:
    std::vector<CBusyRun>::const_iterator m_it;
    std::vector<CBusyRun>::const_iterator m_end;
};

} // namespace

CLaneDrawing DrawLane(const std::vector<CRecordedChange>& aChanges, const CChartScale& scale,
                      std::uint32_t nEndMs) {
    CLaneDrawing drawing;
    const int nLast = std::min(scale.Width(), static_cast<int>(std::ceil(scale.XOf(nEndMs))));
    if (nLast <= 0)
        return drawing;
    // The state at the left edge is that of the last change before it.
    CIter it = FirstFrom(aChanges.begin(), aChanges.end(), scale.StartMs());
    ERecordedState eState =
        it == aChanges.begin() ? ERecordedState::Unknown : std::prev(it)->eState;
    int nX = 0;
    while (it != aChanges.end()) {
        const int nPixel = static_cast<int>(std::floor(scale.XOf(it->nTimeMs)));
        if (nPixel >= nLast)
            break;
        // The change itself belongs to its pixel however the time rounds.
        const CIter itNext = FirstFrom(std::next(it), aChanges.end(), scale.TimeAt(nPixel + 1));
        AddSpan(drawing, nX, nPixel, eState);
        // The first states at the start are no change.
        if (itNext - it > 1)
            drawing.anBusy.push_back(nPixel);
        else if (it->nTimeMs > 0)
            drawing.anEdges.push_back(nPixel);
        eState = std::prev(itNext)->eState;
        nX = nPixel;
        it = itNext;
    }
    AddSpan(drawing, nX, nLast, eState);
    return drawing;
}

std::vector<CBusyRun> HideUnderBusy(CLaneDrawing& drawing, int nReach) {
    std::vector<CBusyRun> aRuns;
    for (int nX : drawing.anBusy) {
        if (!aRuns.empty() && nX - nReach <= aRuns.back().nX1)
            aRuns.back().nX1 = nX + nReach + 1;
        else
            aRuns.push_back({nX - nReach, nX + nReach + 1});
    }
    CRunCover spanCover(aRuns);
    std::erase_if(drawing.aSpans,
                  [&](const CLaneSpan& span) { return spanCover.Covers(span.nX0, span.nX1 + 1); });
    CRunCover edgeCover(aRuns);
    std::erase_if(drawing.anEdges, [&](int nX) { return edgeCover.Covers(nX, nX + 1); });
    return aRuns;
}
