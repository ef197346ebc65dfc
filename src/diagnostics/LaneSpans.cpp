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
