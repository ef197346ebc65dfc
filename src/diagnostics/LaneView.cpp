/*
 * A widget that draws a recording's chosen lanes against a time scale, with a label column on the
 * left and a two-row time axis on top. Its state is the recording pointer, the recording lane
 * indices shown, the scale (as wide as the widget less the label column), the cursor time, the
 * chosen row, the top row and a follow flag. Setters clamp what they get, emit signals for the
 * window, refresh the accessible description and schedule a repaint. Painting turns each visible
 * lane into pixel spans with DrawLane and HideUnderBusy and fills them into a reused strip; mouse
 * and key handlers go through the same setters.
 */
#include "diagnostics/LaneView.h"

#include "diagnostics/LaneSpans.h"
#include "diagnostics/Recording.h"
#include "diagnostics/RecordingTime.h"
#include "model/System.h"
#include "shell/Text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kInk(40, 40, 48);
const QColor kGrid(225, 225, 228);
const QColor kUnknown(150, 150, 150);
const QColor kCursor(210, 30, 30);
const QColor kForcing(235, 130, 20);
const QColor kProcessorOff(200, 40, 40);
// Ticks of the axis stand at least this far apart.
const int kTickPixels = 110;
// Pointer travel that turns a press into a drag.
const int kDragStart = 4;
// A label of 15 characters beside "Yellow P10" and a state word.
const char* const kWidestLabel = "Yellow P10  MMMMMMMMMMMMMMM  off";

// Marker lanes have fixed colours. Other lanes take their loop's colour, with the loop clamped to
// 0..5 so any loop number maps to one of those colours.
QColor BandColour(const CRecordedLane& lane) {
    switch (lane.eKind) {
    case ELaneKind::Forcing:
        return kForcing;
    case ELaneKind::ProcessorOff:
        return kProcessorOff;
    case ELaneKind::LoopUnheard:
        return kUnknown;
    default: {
        const CRgb colour = CSystem::GetLoopColour(std::clamp<short>(lane.nLoop, 0, 5));
        return QColor(colour.r, colour.g, colour.b);
    }
    }
}

} // namespace

CLaneView::CLaneView(QWidget* pParent) : QWidget(pParent) {
    setObjectName("LaneView");
    // Strong focus so the chart takes the arrow, zoom and N/P keys.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(kAccessibleName);
    // paintEvent fills the whole widget with the base colour first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The label column plus 200 pixels of lanes; the axis plus four lanes.
    setMinimumSize(LabelWidth() + 200, AxisHeight() + 4 * LaneHeight());
}

// --- what is shown ---

void CLaneView::SetRecording(const CRecording* pRecording) {
    // Lane indices, the cursor and the selection belong to the old recording, so all are reset.
    // Both signals are emitted even if nothing changed.
    m_pRecording = pRecording;
    m_anLanes.clear();
    m_nSelected = -1;
    m_nTopRow = 0;
    m_nCursorMs = 0;
    // With no recording the scale ends at 0.
    m_scale.SetEnd(pRecording ? pRecording->EndMs() : 0);
    m_scale.ShowAll();
    emit RowsChanged();
    emit CursorMoved();
    UpdateAccessibleText();
    update();
}

// The chosen row number is kept, so the same row of the new list stays chosen.
void CLaneView::SetLanes(std::vector<int> anLanes) {
    m_anLanes.clear();
    AddLanes(anLanes);
}

// A lane shown already stays where it is.
void CLaneView::AddLanes(const std::vector<int>& anLanes) {
    const std::size_t nShown = m_anLanes.size();
    for (int nLane : anLanes) {
        // A lane outside the recording, or any lane while there is no recording, is skipped.
        if (!m_pRecording || nLane < 0 || nLane >= m_pRecording->LaneCount())
            continue;
        // Duplicates are dropped and the order of first appearance is kept.
        if (std::find(m_anLanes.begin(), m_anLanes.end(), nLane) == m_anLanes.end())
            m_anLanes.push_back(nLane);
    }
    // If nothing was added, no signals are sent and no repaint is made.
    if (m_anLanes.size() == nShown)
        return;
    // The first row is chosen only when no row was chosen before.
    if (m_nSelected < 0 && !m_anLanes.empty())
        m_nSelected = 0;
    emit RowsChanged();
    emit SelectionChanged();
    UpdateAccessibleText();
    update();
}

void CLaneView::OnRecordingGrown() {
    if (!m_pRecording)
        return;
    m_scale.SetEnd(m_pRecording->EndMs());
    if (m_bFollow) {
        m_scale.ShowEnd();
        // This moves the cursor to the end as well, which emits CursorMoved on every growth while
        // following.
        SetCursorMs(m_pRecording->EndMs());
    }
    update();
}

// Following starts with the last ten seconds in sight.
void CLaneView::SetFollowing(bool bFollow) {
    m_bFollow = bFollow;
    // The ten-second span is set first; OnRecordingGrown then does the follow step with it.
    if (bFollow)
        m_scale.ShowSpan(kFollowSpanMs);
    OnRecordingGrown();
}

// --- cursor, rows and scale ---

void CLaneView::SetCursorMs(std::uint32_t nMs) {
    // The cursor never passes the recording's end: with an end at 5000, asking for 7000 gives
    // 5000. With no recording it is always 0.
    const std::uint32_t nEnd = m_pRecording ? m_pRecording->EndMs() : 0;
    m_nCursorMs = std::min(nMs, nEnd);
    emit CursorMoved();
    UpdateAccessibleText();
    update();
}

void CLaneView::ShowCursor(std::uint32_t nMs) {
    // Following stops, so the next growth of the recording leaves the cursor where it was put.
    m_bFollow = false;
    m_scale.Reveal(nMs);
    SetCursorMs(nMs);
}

int CLaneView::SelectedLane() const {
    // Also -1 when the chosen row is past the list, as after the lanes are replaced by a shorter
    // list.
    return m_nSelected >= 0 && m_nSelected < static_cast<int>(m_anLanes.size())
               ? m_anLanes[m_nSelected]
               : -1;
}

void CLaneView::SelectRow(int nRow) {
    if (m_anLanes.empty())
        return;
    // Up on row 0 stays at 0, and PageDown near the bottom lands on the last row. SelectionChanged
    // is emitted even when the row does not change.
    m_nSelected = std::clamp(nRow, 0, static_cast<int>(m_anLanes.size()) - 1);
    RevealSelectedRow();
    emit SelectionChanged();
    UpdateAccessibleText();
    update();
}

void CLaneView::SetTopRow(int nRow) {
    // nLatest is the last top row that still fills the view: 12 lanes with 5 visible gives 7. A
    // top row that comes out unchanged sends no signal.
    const int nLatest = std::max(0, static_cast<int>(m_anLanes.size()) - VisibleRows());
    const int nTop = std::clamp(nRow, 0, nLatest);
    if (nTop == m_nTopRow)
        return;
    m_nTopRow = nTop;
    emit RowsChanged();
    update();
}

// At least one row even when the widget is shorter than the axis plus a lane. For example, height
// 100, axis 40 and lanes 24 give 2 rows.
int CLaneView::VisibleRows() const { return std::max(1, (height() - AxisHeight()) / LaneHeight()); }

void CLaneView::RevealSelectedRow() {
    // Scrolls as little as it can: a row above the view becomes the top row, and one below becomes
    // the bottom row. For example, top 0 with 5 visible and row 7 chosen gives top 3.
    if (m_nSelected < m_nTopRow)
        SetTopRow(m_nSelected);
    else if (m_nSelected >= m_nTopRow + VisibleRows())
        SetTopRow(m_nSelected - VisibleRows() + 1);
}

void CLaneView::ZoomIn() {
    // Zooms about the cursor's pixel. Zooming in stops following, while zooming out keeps it.
    m_scale.ZoomAround(m_scale.XOf(m_nCursorMs), 1 / kZoomStep);
    m_bFollow = false;
    update();
}

void CLaneView::ZoomOut() {
    m_scale.ZoomAround(m_scale.XOf(m_nCursorMs), kZoomStep);
    update();
}

void CLaneView::ShowAll() {
    m_scale.ShowAll();
    update();
}

void CLaneView::Pan(double fPixels) {
    // A pan toward earlier time (negative) stops following; a pan forward leaves it on.
    if (fPixels < 0)
        m_bFollow = false;
    m_scale.Pan(fPixels);
    update();
}

bool CLaneView::GoToNextChange() {
    // False with no recording, no chosen lane or no further change. Otherwise the cursor jumps to
    // the change, which stops following.
    const int nLane = SelectedLane();
    if (!m_pRecording || nLane < 0)
        return false;
    const std::optional<std::uint32_t> next = m_pRecording->NextChange(nLane, m_nCursorMs);
    if (next)
        ShowCursor(*next);
    return next.has_value();
}

bool CLaneView::GoToPreviousChange() {
    const int nLane = SelectedLane();
    if (!m_pRecording || nLane < 0)
        return false;
    const std::optional<std::uint32_t> previous = m_pRecording->PreviousChange(nLane, m_nCursorMs);
    if (previous)
        ShowCursor(*previous);
    return previous.has_value();
}

// --- geometry ---

int CLaneView::LabelWidth() const { return fontMetrics().horizontalAdvance(kWidestLabel) + 16; }

// Two text rows, recording time above clock time, each the font height plus 6.
int CLaneView::AxisHeight() const { return 2 * (fontMetrics().height() + 6); }

// Leaves room for the band, which runs 4 pixels below the lane's top to 5 pixels above its bottom.
int CLaneView::LaneHeight() const { return fontMetrics().height() + 10; }

int CLaneView::RowAt(int nY) const {
    if (nY < AxisHeight())
        return -1;
    // For example, axis 40, lanes 24 and top row 2 put y 90 in row 2 + 50/24 = 4.
    const int nRow = m_nTopRow + (nY - AxisHeight()) / LaneHeight();
    return nRow < static_cast<int>(m_anLanes.size()) ? nRow : -1;
}

// Lane x is counted from the right edge of the label column, as the scale counts it.
double CLaneView::TimeAtX(int nX) const { return m_scale.TimeAt(nX - LabelWidth()); }

int CLaneView::XOfTime(double fTimeMs) const {
    // Floored, so a time falls on the same pixel DrawLane gives its change.
    return LabelWidth() + static_cast<int>(std::floor(m_scale.XOf(fTimeMs)));
}

// Called from resizeEvent; the scale never includes the label column.
void CLaneView::UpdateScaleWidth() { m_scale.SetWidth(width() - LabelWidth()); }

// --- texts ---

QString CLaneView::CursorText() const {
    // Empty while there is no recording.
    if (!m_pRecording)
        return QString();
    return QString::fromStdString(RecordingTime::SinceStartText(m_nCursorMs)) + " (" +
           QString::fromStdString(RecordingTime::ClockText(m_pRecording->Header(), m_nCursorMs)) +
           ")";
}

QString CLaneView::LaneName(int nLane) const {
    // Needs a recording and a lane inside it. The label follows after two spaces only when there
    // is one.
    const CRecordedLane& lane = m_pRecording->Lanes()[nLane];
    const QString strName = ToQString(lane.strDesignation);
    return lane.strLabel.empty() ? strName : strName + "  " + ToQString(lane.strLabel);
}

QString CLaneView::StateText(int nLane) const {
    return RecordedStateWord(m_pRecording->StateAt(nLane, m_nCursorMs));
}

QString CLaneView::StatesAtCursor() const {
    QStringList astrStates;
    for (int nLane : m_anLanes)
        astrStates << LaneName(nLane) + ": " + StateText(nLane);
    return astrStates.join("; ");
}

// A screen reader hears the cursor's time and the chosen lane's state.
void CLaneView::UpdateAccessibleText() {
    // Called after each change of cursor, selection or lanes, so the description always matches
    // what is shown.
    const int nLane = SelectedLane();
    QString strText = CursorText();
    if (nLane >= 0)
        strText += ", " + LaneName(nLane) + " " + StateText(nLane);
    setAccessibleDescription(strText);
}

// --- painting ---

void CLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers the whole widget, as the opaque paint attribute requires.
    painter.fillRect(rect(), palette().base());
    PaintAxis(painter);
    if (!m_pRecording)
        return;
    // One row past the visible ones is painted so a partly shown last row appears. For example,
    // top 3 with 5 visible and 20 lanes paints rows 3 to 8.
    const int nRows = std::min(static_cast<int>(m_anLanes.size()), m_nTopRow + VisibleRows() + 1);
    for (int nRow = m_nTopRow; nRow < nRows; ++nRow) {
        PaintLane(painter, nRow);
        PaintLabel(painter, nRow);
    }
    // The cursor is drawn last, over the lanes and labels.
    PaintCursor(painter);
}

void CLaneView::PaintAxis(QPainter& painter) const {
    const int nLeft = LabelWidth();
    const int nRowHeight = AxisHeight() / 2;
    painter.fillRect(QRect(0, 0, width(), AxisHeight()), palette().window());
    painter.setPen(palette().windowText().color());
    painter.drawText(QRect(6, 0, nLeft - 12, nRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     "Recording time");
    painter.drawText(QRect(6, nRowHeight, nLeft - 12, nRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     "Clock time");
    painter.drawLine(0, AxisHeight() - 1, width(), AxisHeight() - 1);
    if (!m_pRecording)
        return;
    const double fStep = m_scale.TickStep(kTickPixels);
    // Steps under a second show milliseconds in both rows.
    const bool bMs = fStep < 1000;
    painter.save();
    // The clip keeps ticks and their texts off the captions in the label column.
    painter.setClipRect(QRect(nLeft, 0, width() - nLeft, height()));
    // The first tick is the first multiple of the step at or after the start: start 2300 with step
    // 1000 gives 3000.
    for (double fTick = std::ceil(m_scale.StartMs() / fStep) * fStep; fTick <= m_scale.EndMs();
         fTick += fStep) {
        const int nX = XOfTime(fTick);
        const auto nMs = static_cast<std::uint64_t>(fTick);
        painter.setPen(kGrid);
        painter.drawLine(nX, AxisHeight(), nX, height());
        painter.setPen(palette().windowText().color());
        painter.drawLine(nX, AxisHeight() - 6, nX, AxisHeight() - 1);
        painter.drawText(nX + 3, nRowHeight - 5,
                         QString::fromStdString(RecordingTime::SinceStartText(nMs, bMs)));
        painter.drawText(
            nX + 3, 2 * nRowHeight - 5,
            QString::fromStdString(RecordingTime::ClockText(m_pRecording->Header(), nMs, bMs)));
    }
    painter.restore();
}

void CLaneView::PaintLane(QPainter& painter, int nRow) {
    const int nLane = m_anLanes[nRow];
    const CRecordedLane& lane = m_pRecording->Lanes()[nLane];
    const QRect area(LabelWidth(), AxisHeight() + (nRow - m_nTopRow) * LaneHeight(),
                     width() - LabelWidth(), LaneHeight());
    // The highlight shows through wherever the strip stays transparent.
    if (nRow == m_nSelected)
        painter.fillRect(area, palette().alternateBase());
    CLaneDrawing drawing = DrawLane(m_pRecording->Changes(nLane), m_scale, m_pRecording->EndMs());
    // Copied before HideUnderBusy drops edges under busy runs, so a forcing change alone in its
    // pixel keeps its triangle even inside a busy block. Pixels with several changes get no
    // triangle.
    const std::vector<int> anForcedAt =
        lane.eKind == ELaneKind::Forcing ? drawing.anEdges : std::vector<int>();
    // A reach of 1 makes each busy mark 3 pixels wide.
    const std::vector<CBusyRun> aBusy = HideUnderBusy(drawing, 1);
    // The strip's own coordinates: the band from nHigh to nLow.
    const int nHigh = 4;
    const int nLow = LaneHeight() - 5;
    const QColor band = BandColour(lane);
    // Loop-unheard lanes show their on spans hatched in the band colour instead of filled.
    const bool bHatchedBand = lane.eKind == ELaneKind::LoopUnheard;
    QVector<QRect> aHatched;
    QVector<QRect> aUnknown;
    // The strip has the lane area's size, with its origin at the area's top-left; the rectangles
    // for QPainter are moved by that offset.
    m_strip.Begin(area.size(), devicePixelRatioF());
    for (const CLaneSpan& span : drawing.aSpans) {
        const QRect spanBand(span.nX0, nHigh, span.nX1 - span.nX0, nLow - nHigh);
        if (span.eState == ERecordedState::On) {
            if (bHatchedBand)
                aHatched << spanBand.translated(area.topLeft());
            else
                m_strip.Fill(spanBand, band);
            // The line is one pixel longer than the band, so both ends are drawn and it meets the
            // edge at the next change.
            m_strip.Fill(QRect(span.nX0, nHigh, span.nX1 - span.nX0 + 1, 1), kInk);
        } else if (span.eState == ERecordedState::Off) {
            m_strip.Fill(QRect(span.nX0, nLow, span.nX1 - span.nX0 + 1, 1), kInk);
        } else {
            aUnknown << spanBand.translated(area.topLeft());
        }
    }
    for (int nX : drawing.anEdges)
        m_strip.Fill(QRect(nX, nHigh, 1, nLow - nHigh + 1), kInk);
    for (const CBusyRun& run : aBusy)
        m_strip.Fill(QRect(run.nX0, nHigh, run.nX1 - run.nX0, nLow - nHigh + 1), kInk);
    // Hatching needs QPainter's pattern brush. It goes down before the strip image so the strip's
    // ink lies on top, and it shows through where the strip is transparent.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(band, Qt::BDiagPattern));
    painter.drawRects(aHatched);
    painter.setBrush(QBrush(kUnknown, Qt::BDiagPattern));
    painter.drawRects(aUnknown);
    painter.drawImage(area.topLeft(), m_strip.Image());
    // Drawn after the image: each triangle is 8 wide and 6 deep, points down from the lane's top
    // and is centred on the change's pixel.
    painter.setBrush(kForcing);
    for (int nX : anForcedAt) {
        const int nX0 = area.left() + nX;
        const QPoint aTriangle[] = {
            {nX0 - 4, area.top()}, {nX0 + 4, area.top()}, {nX0, area.top() + 6}};
        painter.drawPolygon(aTriangle, 3);
    }
}

void CLaneView::PaintLabel(QPainter& painter, int nRow) const {
    const int nLane = m_anLanes[nRow];
    const QRect area(0, AxisHeight() + (nRow - m_nTopRow) * LaneHeight(), LabelWidth(),
                     LaneHeight());
    const bool bSelected = nRow == m_nSelected;
    // The chosen row uses the highlight colours; the name is drawn on the left and the state on
    // the right in the same rectangle.
    painter.fillRect(area, bSelected ? palette().highlight() : palette().window());
    painter.setPen(bSelected ? palette().highlightedText().color()
                             : palette().windowText().color());
    const QRect text = area.adjusted(6, 0, -8, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, LaneName(nLane));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignRight, StateText(nLane));
    painter.setPen(kGrid);
    // The separator crosses the lanes too, under each row.
    painter.drawLine(0, area.bottom(), width(), area.bottom());
}

void CLaneView::PaintCursor(QPainter& painter) const {
    const int nX = XOfTime(m_nCursorMs);
    // Nothing is drawn when the cursor's time is off the visible lane area.
    if (nX < LabelWidth() || nX >= width())
        return;
    painter.setPen(QPen(kCursor, 1));
    painter.drawLine(nX, 0, nX, height());
}

// --- input ---

void CLaneView::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    // The width is set first, so ShowEnd and the row clamp work on the new size. SetTopRow then
    // clamps the top row to the new count of visible rows. RowsChanged goes out regardless, since
    // that count can change while the top row stays put.
    UpdateScaleWidth();
    if (m_bFollow)
        m_scale.ShowEnd();
    SetTopRow(m_nTopRow);
    emit RowsChanged();
}

void CLaneView::wheelEvent(QWheelEvent* pEvent) {
    const int nDelta = pEvent->angleDelta().y();
    if (nDelta == 0)
        return;
    const double fX = pEvent->position().x() - LabelWidth();
    // Only the sign counts: one zoom step per wheel event, about the pointer's x, taken as 0 over
    // the labels. Scrolling away zooms in and stops following.
    m_scale.ZoomAround(std::max(0.0, fX), nDelta > 0 ? 1 / kZoomStep : kZoomStep);
    if (nDelta > 0)
        m_bFollow = false;
    update();
    pEvent->accept();
}

void CLaneView::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton)
        return;
    // Selection and cursor wait for the release, so a drag changes neither.
    m_pressAt = pEvent->position().toPoint();
    m_fDragX = pEvent->position().x();
    m_bPressed = true;
    m_bDragging = false;
}

void CLaneView::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!m_bPressed)
        return;
    const double fX = pEvent->position().x();
    // Only horizontal travel of at least kDragStart pixels starts a drag. After that, each move
    // pans by the pointer's travel since the last event, so moving 10 pixels right pans -10.
    if (!m_bDragging && std::abs(fX - m_pressAt.x()) < kDragStart)
        return;
    m_bDragging = true;
    setCursor(Qt::ClosedHandCursor);
    Pan(m_fDragX - fX);
    m_fDragX = fX;
}

void CLaneView::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (!m_bPressed || pEvent->button() != Qt::LeftButton)
        return;
    m_bPressed = false;
    unsetCursor();
    if (m_bDragging)
        return;
    // The press point decides, not the release point. A row is chosen anywhere on it, but the
    // cursor is placed only right of the label column.
    const int nRow = RowAt(m_pressAt.y());
    if (nRow >= 0)
        SelectRow(nRow);
    if (m_pressAt.x() >= LabelWidth() && m_pRecording) {
        m_bFollow = false;
        // Rounded to whole milliseconds and kept at or above 0; SetCursorMs then holds it to the
        // end.
        SetCursorMs(static_cast<std::uint32_t>(std::max(0.0, std::round(TimeAtX(m_pressAt.x())))));
    }
}

void CLaneView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    const int nRow = RowAt(pEvent->position().toPoint().y());
    if (nRow < 0)
        return;
    SelectRow(nRow);
    // The row is chosen first, so the signal carries that row's lane.
    emit ExplainRequested(SelectedLane());
}

void CLaneView::keyPressEvent(QKeyEvent* pEvent) {
    // An arrow key pans a tenth of the lane width: 60 pixels on a 600-pixel scale.
    const double fPage = m_scale.Width() * kPanShare;
    switch (pEvent->key()) {
    case Qt::Key_Plus:
    // Equal as well, so the key that carries + works without Shift.
    case Qt::Key_Equal:
        ZoomIn();
        return;
    case Qt::Key_Minus:
        ZoomOut();
        return;
    case Qt::Key_Left:
        Pan(-fPage);
        return;
    case Qt::Key_Right:
        Pan(fPage);
        return;
    case Qt::Key_Up:
        // With no row chosen (-1), Up asks for -2 and lands on row 0.
        SelectRow(m_nSelected - 1);
        return;
    case Qt::Key_Down:
        SelectRow(m_nSelected + 1);
        return;
    case Qt::Key_PageUp:
        SelectRow(m_nSelected - VisibleRows());
        return;
    case Qt::Key_PageDown:
        SelectRow(m_nSelected + VisibleRows());
        return;
    case Qt::Key_N:
        GoToNextChange();
        return;
    case Qt::Key_P:
        GoToPreviousChange();
        return;
    case Qt::Key_Home:
        // Home and End go to 0 and to the recording's end, stop following and bring the time into
        // view.
        ShowCursor(0);
        return;
    case Qt::Key_End:
        ShowCursor(m_pRecording ? m_pRecording->EndMs() : 0);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (SelectedLane() >= 0)
            emit ExplainRequested(SelectedLane());
        return;
    default:
        // Other keys go to QWidget's handler, which leaves them to the parent.
        QWidget::keyPressEvent(pEvent);
    }
}
