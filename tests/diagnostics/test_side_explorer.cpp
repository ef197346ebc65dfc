#include "diagnostics/LampClicks.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/LoopStatusController.h"
#include "diagnostics/SideExplorer.h"
#include "shell/FrameFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// The explorer opened from the loop status controller, over a main window
// whose port is closed.
class SideExplorerTest : public FrameTest {
protected:
    CLoopStatusController& Open() {
        m_pDialog = std::make_unique<CLoopStatusController>(sys, frame, &frame);
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }
    void ClickExplorerIcon() { m_pDialog->findChild<QAbstractButton*>("buttonExplorer")->click(); }

    std::unique_ptr<CLoopStatusController> m_pDialog;
};

} // namespace

TEST(SideExplorerPlace, BesideTheOwnerWhereTheScreenHasRoom) {
    const QRect area(0, 0, 1280, 1000);
    struct Case {
        const char* szWhere;
        QRect owner;
        QSize size;
        QPoint wanted;
    };
    const Case aCases[] = {
        {"on the right", {100, 50, 400, 300}, {500, 400}, {508, 50}},
        {"on the left", {700, 50, 400, 300}, {500, 400}, {192, 50}},
        {"against the right edge", {300, 50, 700, 300}, {500, 400}, {780, 50}},
        {"raised to stay on the screen", {100, 800, 400, 150}, {500, 400}, {508, 600}},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(CSideExplorer::BesidePosition(c.owner, c.size, area), c.wanted) << c.szWhere;
}

// Non-modal, a child window of the controller, beside it, one at a time;
// the controller's lamps stay usable and the explorer follows the channel
// they choose, by mouse, keys and loop.
TEST_F(SideExplorerTest, OpensBesideTheControllerAndFollowsItsChoice) {
    sys.SetCurLoop(0);
    sys.SetCurModule(0);
    sys.SetCurChannel(2);
    CLoopStatusController& dialog = Open();
    ClickExplorerIcon();
    CLogicView* pView = dialog.Explorer();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->isVisible());
    EXPECT_FALSE(pView->isModal());
    EXPECT_EQ(pView->parentWidget(), &dialog);
    EXPECT_TRUE(pView->isWindow());
    // The test screen is too small for the two side by side; the sums of
    // the place are the table's above.
    EXPECT_EQ(pView->pos(),
              CSideExplorer::BesidePosition(dialog.frameGeometry(), pView->frameGeometry().size(),
                                            dialog.screen()->availableGeometry()));
    EXPECT_TRUE(pView->IsReadOnly());
    EXPECT_EQ(pView->Channel(), CSystem::MakeIndex(0, 0, 2));

    ClickLamp(dialog.Column(3), 4);
    EXPECT_EQ(pView->Channel(), CSystem::MakeIndex(0, 3, 4));
    dialog.Lamps().setFocus();
    QTest::keyClick(&dialog.Lamps(), Qt::Key_Right);
    EXPECT_EQ(pView->Channel(), CSystem::MakeIndex(0, 4, 4));
    QTest::keyClick(&dialog.Lamps(), Qt::Key_Space);
    EXPECT_EQ(pView->Channel(), CSystem::MakeIndex(0, 4, 4));
    EXPECT_EQ(sys.GetChannelStateAt(4, 4, 0), 1) << "Space still forces";
    dialog.findChild<QComboBox*>("comboLoop")->setCurrentIndex(2);
    EXPECT_EQ(pView->Channel(), CSystem::MakeIndex(2, 4, 4));

    ClickExplorerIcon();
    EXPECT_EQ(dialog.Explorer(), pView);
    EXPECT_EQ(dialog.findChildren<CLogicView*>().size(), 1u);
}

TEST_F(SideExplorerTest, GoesWithTheControllerAndOpensAgainAfterItsOwnClose) {
    CLoopStatusController& dialog = Open();
    ClickExplorerIcon();
    QPointer<CLogicView> pFirst = dialog.Explorer();
    ASSERT_FALSE(pFirst.isNull());
    pFirst->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pFirst.isNull(); }));
    EXPECT_EQ(dialog.Explorer(), nullptr);

    ClickExplorerIcon();
    QPointer<CLogicView> pSecond = dialog.Explorer();
    ASSERT_FALSE(pSecond.isNull());
    dialog.accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pSecond.isNull(); }));
}
