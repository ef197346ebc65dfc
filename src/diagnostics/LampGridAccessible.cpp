/*
 * Gives Qt's accessibility layer a table interface for a lamp grid, with one child interface per
 * lamp that is made only when first asked for. Install puts the factory in once, then deletes any
 * plain interface Qt already made for the grid, so the next query comes through the factory. child
 * stores each lamp's registry id in m_anLamp, and the destructor deletes every id made.
 * indexOfChild, childAt and focusChild all lead back to child or to those ids.
 */
#include "diagnostics/LampGridAccessible.h"

#include "diagnostics/LampAccessible.h"

namespace {

QAccessibleInterface* MakeForLampGrid(const QString& strClass, QObject* pObject) {
    auto* pGrid = qobject_cast<CLampGrid*>(pObject);
    // Both the class name and the cast must match; returning null leaves the object to other
    // factories or to Qt's own interface.
    if (strClass != QLatin1String("CLampGrid") || !pGrid)
        return nullptr;
    return new CLampGridAccessible(*pGrid);
}

} // namespace

CLampGridAccessible::CLampGridAccessible(CLampGrid& grid)
    : QAccessibleWidget(&grid, QAccessible::Table) {}

CLampGridAccessible::~CLampGridAccessible() {
    // A zero id is a lamp never asked for, so only the lamps actually made are deleted.
    for (QAccessible::Id nId : m_anLamp) {
        if (nId != 0)
            QAccessible::deleteAccessibleInterface(nId);
    }
}

void CLampGridAccessible::Install(CLampGrid& grid) {
    // The static runs the lambda only on the first call, so later grids reuse the one factory.
    static const bool bInstalled = [] {
        QAccessible::installFactory(MakeForLampGrid);
        return true;
    }();
    (void)bInstalled;
    // With a screen reader listening, Qt asks for the widget's interface
    // while it is still being built, when it is no lamp grid yet, and keeps
    // the plain one it made: that one goes, so the next question makes ours.
    QAccessibleInterface* pMade = QAccessible::queryAccessibleInterface(&grid);
    if (pMade && !dynamic_cast<CLampGridAccessible*>(pMade))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pMade));
}

CLampGrid& CLampGridAccessible::Grid() const { return *static_cast<CLampGrid*>(widget()); }

QAccessibleInterface* CLampGridAccessible::child(int nIndex) const {
    if (nIndex < 0 || nIndex >= CLampGrid::kLampCount)
        return nullptr;
    // A reference, so a newly registered id is stored in the mutable cache even from this const
    // method.
    QAccessible::Id& nId = m_anLamp[static_cast<std::size_t>(nIndex)];
    if (nId == 0)
        nId = QAccessible::registerAccessibleInterface(new CLampAccessible(
            Grid(), nIndex / CLampColumn::kLamps, nIndex % CLampColumn::kLamps));
    return QAccessible::accessibleInterface(nId);
}

int CLampGridAccessible::childCount() const { return CLampGrid::kLampCount; }

int CLampGridAccessible::indexOfChild(const QAccessibleInterface* pChild) const {
    for (int nIndex = 0; nIndex < CLampGrid::kLampCount; ++nIndex) {
        const QAccessible::Id nId = m_anLamp[static_cast<std::size_t>(nIndex)];
        // Lamps never made are skipped, so a pointer that is none of this grid's lamps gives -1.
        if (nId != 0 && QAccessible::accessibleInterface(nId) == pChild)
            return nIndex;
    }
    return -1;
}

QAccessibleInterface* CLampGridAccessible::childAt(int nX, int nY) const {
    // The point comes in screen coordinates; whatever index LampAt returns passes child's range
    // check, so one outside the grid gives no child.
    return child(Grid().LampAt(Grid().mapFromGlobal(QPoint(nX, nY))));
}

QAccessibleInterface* CLampGridAccessible::focusChild() const {
    // There is a focused lamp only while the grid itself has keyboard focus.
    if (!Grid().hasFocus())
        return nullptr;
    return child(CLampGrid::LampIndex(Grid().CurrentModule(), Grid().CurrentChannel()));
}
