#pragma once

#include <QPointer>
#include <QRect>

#include <functional>

class CLogicView;
class QWidget;

// The logic explorer kept beside a window that chooses channels, such as the
// loop status controller: one explorer at a time, a child window of its
// owner (so a modal owner leaves it usable), placed beside the owner rather
// than over it, showing the owner's chosen channel as the choice moves, and
// closed with the owner.
class CSideExplorer {
public:
    // Makes the explorer window for a channel, as a child of the owner.
    using Maker = std::function<CLogicView*(QWidget& owner, short nIndex)>;

    CSideExplorer(QWidget& owner, Maker maker);
    ~CSideExplorer();
    CSideExplorer(const CSideExplorer&) = delete;
    CSideExplorer& operator=(const CSideExplorer&) = delete;

    // Opens the explorer on the channel, or brings the open one forward.
    void Show(short nIndex);
    // The owner chose another channel: an open explorer follows it.
    void Follow(short nIndex);
    void Close();
    CLogicView* View() const { return m_pView.data(); }

    // Where a window of the given size goes beside the owner's frame: on its
    // right where the screen area has room, else on its left, else against
    // the area's right-hand edge.
    static QPoint BesidePosition(const QRect& owner, QSize size, const QRect& area);

private:
    void Place();

    QWidget& m_owner;
    Maker m_maker;
    QPointer<CLogicView> m_pView;
};
