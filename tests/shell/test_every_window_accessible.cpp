#include "ShotComposite.h"
#include "ShotScene.h"
#include "ShotTable.h"
#include "support/Mnemonics.h"

#include <QAccessible>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a screen reader cannot say of a window: the focusable controls it
// would read out as no more than "button" or "edit", and the Alt letters
// that reach only one of the controls carrying them.
void Check(const QString& strShot, QWidget& window, QStringList& astrFindings) {
    for (QWidget* pControl : window.findChildren<QWidget*>()) {
        if (!(pControl->focusPolicy() & Qt::TabFocus) || !pControl->isVisibleTo(&window) ||
            pControl->window() != &window)
            continue;
        const QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pControl);
        if (pAccessible && !pAccessible->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        astrFindings << QString("%1: %2 %3 has no name")
                            .arg(strShot, pControl->metaObject()->className(),
                                 pControl->objectName());
    }
    const QString strClashes = ClashingMnemonics(window);
    if (!strClashes.isEmpty())
        astrFindings << QString("%1: Alt letters carried twice: %2").arg(strShot, strClashes);
}

} // namespace

// Every window and dialog of the screenshot table, set up as its picture
// shows it, windows of a composed picture included.
TEST(EveryWindowAccessible, FocusableControlsHaveNamesAndNoAltLetterIsCarriedTwice) {
    QStringList astrFindings;
    for (const CShot& shot : AllShots()) {
        QTemporaryDir launchDir;
        ASSERT_TRUE(launchDir.isValid());
        CShotScene scene(QDir(launchDir.path()).absolutePath().toStdString());
        SetComposedWindowWatcher(
            [&](QWidget& window) { Check(shot.szName, window, astrFindings); });
        std::unique_ptr<QWidget> pWindow = shot.make(scene);
        pWindow->show();
        Check(shot.szName, *pWindow, astrFindings);
    }
    SetComposedWindowWatcher(nullptr);
    EXPECT_EQ(astrFindings.join('\n').toStdString(), "");
}
