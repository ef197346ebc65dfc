#pragma once

#include "diagnostics/ChartScale.h"
#include "diagnostics/Recording.h"

#include <vector>

// What one lane shows in the chart's visible time range, in pixels: the
// spans of each state and the changes between them. Changes are looked up
// by binary search, and several inside one pixel make one busy mark, so a
// lane costs the pixels in sight, not the changes recorded.
struct CLaneSpan {
    int nX0;
    int nX1; // one past the last pixel
    ERecordedState eState;
};

struct CLaneDrawing {
    std::vector<CLaneSpan> aSpans;
    // A single change at the pixel.
    std::vector<int> anEdges;
    // More than one change inside the pixel.
    std::vector<int> anBusy;
};

// A block of busy marks drawn as one: pixels [nX0, nX1).
struct CBusyRun {
    int nX0;
    int nX1;
};

// The lane's changes over the scale's width; nothing past the recording's
// end, which the last state lasts until.
CLaneDrawing DrawLane(const std::vector<CRecordedChange>& aChanges, const CChartScale& scale,
                      std::uint32_t nEndMs);

// Busy marks are drawn nReach pixels either side of their own pixel, over
// the band's whole height. Marks whose blocks touch become one run, and the
// spans (a band or line from nX0 to nX1, both ends drawn) and edges that a
// run hides wholly are dropped: zoomed out over a dense lane, the chart
// draws a few blocks and what shows between them, not a shape a pixel.
std::vector<CBusyRun> HideUnderBusy(CLaneDrawing& drawing, int nReach);
