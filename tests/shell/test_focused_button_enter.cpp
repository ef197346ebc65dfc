/*
 * Checks that Enter in four dialogs runs the button that has focus, and falls to the OK or Close
 * button only when focus is on a control that is not a button. Make builds a dialog from its
 * caption and wires each of its callbacks to write a word into m_strRan. EnterOn focuses one
 * control, presses Return and turns what followed into a word, which the table compares. Two
 * further tests check that the processor button switches state without closing its dialog, and
 * that buttons carry Alt letters and the icon buttons come first in Tab order.
 */
#include "diagnostics/LogicView.h"
#include "diagnostics/LoopStatusController.h"
#include "editors/BooleanEditor.h"
#include "editors/ChannelPicker.h"
#include "shell/FrameFixture.h"
#include "support/Mnemonics.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

namespace {

// What Enter did in a dialog: the action of a button that ran, or the
// dialog's result when it closed.
class FocusedButtonEnterTest : public FrameTest {
protected:
    // Picks the dialog by caption; any caption not matched, such as "loop status controller",
    // falls through to the loop status controller. Each callback only stores a word, so a case can
    // tell which button ran without any real window opening.
    std::unique_ptr<QDialog> Make(const std::string& strDialog) {
        if (strDialog == "SELECT CHANNEL") {
            auto pPicker = std::make_unique<CChannelPicker>(sys, m_types);
            pPicker->SetWhereUsedReport([this](QWidget*) { m_strRan = "where used"; });
            pPicker->SetLogicExplorer([this](QWidget*, short) { m_strRan = "explorer"; });
            return pPicker;
        }
        if (strDialog == "Boolean editor") {
            auto pEditor = std::make_unique<CBooleanEditor>(sys);
            pEditor->SetWhereUsedReport([this](QWidget*) { m_strRan = "where used"; });
            pEditor->SetLogicExplorer([this](QWidget*, short) { m_strRan = "explorer"; });
            return pEditor;
        }
        if (strDialog == "logic explorer") {
            // The logic view is opened on the index built from (0, 0, 0), with no parent.
            auto pView = std::make_unique<CLogicView>(sys, nullptr, CSystem::MakeIndex(0, 0, 0));
            pView->SetEditor([this](QWidget*) { m_strRan = "editor"; });
            return pView;
        }
        auto pMonitor = std::make_unique<CLoopStatusController>(sys, frame, &frame);
        pMonitor->SetBooleanEditor([this](QWidget*) { m_strRan = "editor"; });
        pMonitor->SetWhereUsedReport([this](QWidget*) { m_strRan = "where used"; });
        return pMonitor;
    }
    // Enter on the named control, or on the dialog's OK or Close button.
    std::string EnterOn(QDialog& dialog, const std::string& strControl) {
        // "OK" and "Close" are found through the dialog's button box; any other name is looked up
        // as an object name.
        const auto* pBox = dialog.findChild<QDialogButtonBox*>();
        QWidget* pControl = strControl == "OK" ? pBox->button(QDialogButtonBox::Ok)
                            : strControl == "Close"
                                ? pBox->button(QDialogButtonBox::Close)
                                : dialog.findChild<QWidget*>(QString::fromStdString(strControl));
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void;
        // the empty string returned then fails the caller's comparison.
        EXPECT_NE(pControl, nullptr) << strControl;
        if (!pControl)
            return "";
        // Focus is set first so that Return goes to this control and not to whatever had focus
        // when the dialog opened.
        pControl->setFocus();
        QTest::keyClick(pControl, Qt::Key_Return);
        // The controller's explorer is a window of its own beside it.
        if (auto* pMonitor = qobject_cast<CLoopStatusController*>(&dialog);
            pMonitor && pMonitor->Explorer())
            m_strRan = "explorer";
        // A dialog still showing means Enter ran a button or did nothing; "nothing" tells an
        // inactive key apart from a callback.
        if (dialog.isVisible())
            return m_strRan.empty() ? "nothing" : m_strRan;
        // Once hidden, the result separates OK (accepted) from Close (rejected).
        return dialog.result() == QDialog::Accepted ? "accepted" : "rejected";
    }

    // Written by the callbacks set in Make; the table loop clears it before each case.
    std::string m_strRan;
};

} // namespace

// Table of dialog, focused control and expected outcome; for example radioChannel3 is not a
// button, so Enter reaches OK and the case expects "accepted".
TEST_F(FocusedButtonEnterTest, EnterActsOnTheFocusedButtonAndOnOkOnlyWhenNoButtonHasIt) {
    struct Case {
        const char* szDialog;
        const char* szFocus;
        const char* szDone;
    };
    const Case aCases[] = {
        {"SELECT CHANNEL", "buttonWhereUsed", "where used"},
        {"SELECT CHANNEL", "buttonExplorer", "explorer"},
        {"SELECT CHANNEL", "radioChannel3", "accepted"},
        {"SELECT CHANNEL", "OK", "accepted"},
        {"Boolean editor", "buttonWhereUsed", "where used"},
        {"Boolean editor", "buttonExplorer", "explorer"},
        {"loop status controller", "buttonEditor", "editor"},
        {"loop status controller", "buttonWhereUsed", "where used"},
        {"loop status controller", "buttonExplorer", "explorer"},
        {"loop status controller", "buttonProcessor", "nothing"}, // but its own, below
        {"loop status controller", "comboLoop", "accepted"},
        {"loop status controller", "OK", "accepted"},
        {"logic explorer", "buttonEdit", "editor"},
        {"logic explorer", "Close", "rejected"},
    };
    for (const Case& c : aCases) {
        // The fixture lives across every row, so a word left from the previous row would let a
        // "nothing" row pass as another button.
        m_strRan.clear();
        std::unique_ptr<QDialog> pDialog = Make(c.szDialog);
        pDialog->show();
        pDialog->activateWindow();
        // Focus given by setFocus only takes hold in the active window, so each row waits for
        // activation and stops the test if it never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pDialog.get()));
        // The dialog and control names are streamed so a failure names its row.
        EXPECT_EQ(EnterOn(*pDialog, c.szFocus), c.szDone) << c.szDialog << ", " << c.szFocus;
    }
}

// Enter on buttonProcessor gives "nothing" in the table; here its own effect is checked: the
// processor goes off and the dialog stays open.
TEST_F(FocusedButtonEnterTest, EnterOnTheProcessorButtonSwitchesTheProcessor) {
    CLoopStatusController dialog(sys, frame, &frame);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* pButton = dialog.findChild<QPushButton*>("buttonProcessor");
    pButton->setFocus();
    QTest::keyClick(pButton, Qt::Key_Return);
    EXPECT_TRUE(dialog.IsProcessorOff());
    EXPECT_TRUE(dialog.isVisible());
}

// Each button has an Alt letter of its own, and the Boolean editor's icon
// buttons, which show no text, have names and come first on Tab.
TEST_F(FocusedButtonEnterTest, ButtonsHaveAltLettersAndIconButtonsNamesEarlyInTheTabOrder) {
    // The controller's three tool buttons and its push button must each have a '&' in their text.
    CLoopStatusController monitor(sys, frame, &frame);
    for (const char* szButton : {"buttonEditor", "buttonWhereUsed", "buttonExplorer"})
        EXPECT_TRUE(monitor.findChild<QToolButton*>(szButton)->text().contains('&')) << szButton;
    EXPECT_TRUE(monitor.findChild<QPushButton*>("buttonProcessor")->text().contains('&'));
    // ClashingMnemonics must return an empty string for both dialogs for the test to pass.
    EXPECT_EQ(ClashingMnemonics(monitor), "");
    CBooleanEditor editor(sys);
    EXPECT_EQ(ClashingMnemonics(editor), "");
    const std::pair<const char*, const char*> aIcons[] = {{"buttonWhereUsed", "Where used"},
                                                          {"buttonExplorer", "Logic explorer"}};
    // Starts from the editor itself and walks the focus chain, skipping widgets without Tab focus,
    // so the first icon must be the first Tab stop and the second icon the next.
    QWidget* pStop = &editor;
    for (const auto& [szButton, szName] : aIcons) {
        auto* pButton = editor.findChild<QToolButton*>(szButton);
        EXPECT_EQ(pButton->accessibleName(), szName);
        EXPECT_TRUE(pButton->text().contains('&')) << szButton;
        do
            pStop = pStop->nextInFocusChain();
        while (!(pStop->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(pStop, pButton) << "the icons are the first Tab stops";
    }
}
