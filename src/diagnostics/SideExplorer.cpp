/*
 * Keeps at most one CLogicView beside the owner through a QPointer. Show makes the view with the
 * maker or brings it forward. Because the view deletes itself on close, the pointer then turns
 * null and the next Show makes a fresh one. Follow and Close touch only an open view, and the
 * destructor closes it.
 */
#include "diagnostics/SideExplorer.h"

#include "diagnostics/LogicView.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A small gap, so the two frames read as two windows.
const int kGap = 8;

} // namespace

CSideExplorer::CSideExplorer(QWidget& owner, Maker maker)
    : m_owner(owner), m_maker(std::move(maker)) {}

CSideExplorer::~CSideExplorer() { Close(); }

void CSideExplorer::Show(short nIndex) {
    if (m_pView) {
        m_pView->ShowChannel(nIndex);
        m_pView->raise();
        m_pView->activateWindow();
        return;
    }
    m_pView = m_maker(m_owner, nIndex);
    if (!m_pView)
        return;
    m_pView->setAttribute(Qt::WA_DeleteOnClose);
    m_pView->setModal(false);
    m_pView->show();
    // Placement comes after show(), from the view's frame size and the owner's frame.
    Place();
}

void CSideExplorer::Follow(short nIndex) {
    if (m_pView)
        m_pView->ShowChannel(nIndex);
}

void CSideExplorer::Close() {
    if (m_pView)
        m_pView->close();
}

void CSideExplorer::Place() {
    const QScreen* pScreen = m_owner.screen();
    const QRect area = pScreen ? pScreen->availableGeometry() : QRect();
    const QPoint target =
        BesidePosition(m_owner.frameGeometry(), m_pView->frameGeometry().size(), area);
    // move() places the frame's corner, which is what the sums are about.
    m_pView->move(target);
}

// Example: the area is 0..1919 by 0..1079, the owner's right edge is 1199 and its top 900, and the
// view is 500 by 400. The top clamps to 1080 - 400 = 680. Right x is 1199 + 1 + 8 = 1208, and 1708
// fits, so the result is (1208, 680). With no screen area, the owner's own top and right side are
// used.
QPoint CSideExplorer::BesidePosition(const QRect& owner, QSize size, const QRect& area) {
    const int nTop = area.isValid()
                         ? std::clamp(owner.top(), area.top(),
                                      std::max(area.top(), area.bottom() + 1 - size.height()))
                         : owner.top();
    const QPoint right(owner.right() + 1 + kGap, nTop);
    if (!area.isValid() || right.x() + size.width() <= area.right() + 1)
        return right;
    const QPoint left(owner.left() - kGap - size.width(), nTop);
    if (left.x() >= area.left())
        return left;
    return {std::max(area.left(), area.right() + 1 - size.width()), nTop};
}
