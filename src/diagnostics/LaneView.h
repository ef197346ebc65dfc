#pragma once

#include "diagnostics/ChartScale.h"
#include "diagnostics/LaneStrip.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class CRecording;

// The timing chart: one lane per recorded channel or marker, in the style
// of a logic analyzer. On is a filled band, off a line along the bottom,
// unknown hatched, so the states read by shape as well as colour; marker
// lanes (a state forced from Corvel, the processor off, a loop not heard)
// show their spans the same way in colours of their own, each forcing
// also as a triangle. Above the lanes the time since the start and the
// clock time; left of them each lane's name and its state at the cursor.
//
// Wheel, + and - zoom; dragging and the arrow keys pan; a click puts the
// cursor and chooses the lane; Up and Down choose the lane; N and P (or
// the buttons of the window) move the cursor to the chosen lane's next
// and previous change; Enter or a double click asks why the lane's
// channel was in its state at the cursor.
class CLaneView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kAccessibleName = "Timing chart";
    // The share of the view an arrow key pans, and one zoom step.
    static constexpr double kPanShare = 0.1;
    static constexpr double kZoomStep = 1.5;
    static constexpr double kFollowSpanMs = 10000;

    explicit CLaneView(QWidget* pParent = nullptr);

    // The recording must outlive the view, or be replaced first.
    void SetRecording(const CRecording* pRecording);
    const CRecording* Recording() const { return m_pRecording; }
    // The lanes shown, by their place in the recording.
    void SetLanes(std::vector<int> anLanes);
    void AddLanes(const std::vector<int>& anLanes);
    const std::vector<int>& Lanes() const { return m_anLanes; }
    // The recording grew: a view following the present moves with it.
    void OnRecordingGrown();
    void SetFollowing(bool bFollow);
    bool IsFollowing() const { return m_bFollow; }

    CChartScale& Scale() { return m_scale; }
    const CChartScale& Scale() const { return m_scale; }
    std::uint32_t CursorMs() const { return m_nCursorMs; }
    void SetCursorMs(std::uint32_t nMs);
    // The chosen row and its lane in the recording (-1 for none).
    int SelectedRow() const { return m_nSelected; }
    int SelectedLane() const;
    void SelectRow(int nRow);
    int TopRow() const { return m_nTopRow; }
    void SetTopRow(int nRow);
    int VisibleRows() const;

    void ZoomIn();
    void ZoomOut();
    void ShowAll();
    bool GoToNextChange();
    bool GoToPreviousChange();

    // Geometry, for input and for tests.
    int LabelWidth() const;
    int AxisHeight() const;
    int LaneHeight() const;
    int RowAt(int nY) const;
    // The time under an x inside the lanes' area.
    double TimeAtX(int nX) const;
    int XOfTime(double fTimeMs) const;

    // "0:00:12.250 (12:03:14.250)".
    QString CursorText() const;
    // "Blue A3 DOME LAMP: on" for each lane, as a screen reader hears them.
    QString StatesAtCursor() const;

signals:
    void CursorMoved();
    void SelectionChanged();
    void RowsChanged();
    void ExplainRequested(int nLane);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void PaintAxis(class QPainter& painter) const;
    void PaintLane(QPainter& painter, int nRow);
    void PaintLabel(QPainter& painter, int nRow) const;
    void PaintCursor(QPainter& painter) const;
    void UpdateScaleWidth();
    void Pan(double fPixels);
    void RevealSelectedRow();
    void ShowCursor(std::uint32_t nMs);
    QString LaneName(int nLane) const;
    QString StateText(int nLane) const;
    void UpdateAccessibleText();

    const CRecording* m_pRecording = nullptr;
    std::vector<int> m_anLanes;
    CChartScale m_scale;
    std::uint32_t m_nCursorMs = 0;
    int m_nSelected = -1;
    int m_nTopRow = 0;
    bool m_bFollow = false;
    // Reused by each lane as it is painted.
    CLaneStrip m_strip;
    // A press becomes a drag once the pointer has moved a few pixels.
    QPoint m_pressAt;
    double m_fDragX = 0;
    bool m_bPressed = false;
    bool m_bDragging = false;
};
