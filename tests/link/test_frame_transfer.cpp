/*
 * Drives the main window's controller commands by their command ids against a scripted controller,
 * then checks the frames the host received, the boxes shown and the state left behind. The pickers
 * are modal, so CModalAnswers serves them from a 5 ms timer that fires inside each dialog's own
 * event loop and uses up its answers in the order given. The first test runs on the plain
 * FrameTest fixture with no protocol object. The rest use FrameTransferTest, whose port is open to
 * a scripted controller and whose shell accepts OK boxes.
 */
#include "link/LinkedFrameFixture.h"
#include "shell/CommandIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <deque>
#include <functional>

namespace {

using Frames = std::vector<std::string>;

// Answers the modal dialogs a command opens, in order: each answer checks
// the dialog's caption, then clicks the named button (if any) and accepts
// the dialog, or rejects it.
class CModalAnswers {
public:
    // One expected dialog. strCaption must equal the window title for the dialog to be accepted.
    // strButton is the object name of a child button to click first, or empty for none. bAccept
    // set to false rejects the dialog even when the caption matches.
    struct Answer {
        QString strCaption;
        QString strButton;
        bool bAccept = true;
    };

    // The timer starts at once, so the object must exist before the command that opens the first
    // dialog. It keeps polling for as long as the object lives and does nothing once every answer
    // is used.
    CModalAnswers(std::initializer_list<Answer> aAnswers) : m_aAnswers(aAnswers) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerActive(); });
        m_timer.start(5);
    }
    QStringList m_astrCaptions;

private:
    void AnswerActive() {
        // A poll with no modal QDialog up, such as one between two pickers, returns without using
        // an answer.
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDialog || m_aAnswers.empty())
            return;
        Answer answer = m_aAnswers.front();
        m_aAnswers.pop_front();
        // The caption is recorded before any check, so a test sees every dialog that came up,
        // including one that was then rejected.
        m_astrCaptions << pDialog->windowTitle();
        if (!answer.strButton.isEmpty())
            pDialog->findChild<QAbstractButton*>(answer.strButton)->click();
        // A dialog whose title differs from the expected caption is rejected rather than accepted,
        // so an answer never confirms the wrong picker.
        if (pDialog->windowTitle() != answer.strCaption || !answer.bAccept)
            pDialog->reject();
        else
            pDialog->accept();
    }

    std::deque<Answer> m_aAnswers;
    QTimer m_timer;
};

// The main window over a protocol object whose port is open to a scripted
// controller.
class FrameTransferTest : public ScriptedFrameTest {
protected:
    FrameTransferTest() { m_shell.AllowOkBoxes(); }
};

} // namespace

// Four boxes are expected. Transfer, retrieve and compare each report the closed port, start and
// stop link show none, and the processor time box shows zero. The loop checks the icon of the
// first three only.
TEST_F(FrameTest, WithoutAProtocolObjectTheControllerCommandsActAsWithThePortClosed) {
    m_shell.ExpectBox("COM PORT NOT OPEN.");
    Trigger(ID_TRANSFER_TO_CPU);
    m_shell.ExpectBox("COM PORT NOT OPEN.");
    Trigger(ID_RETRIEVE_FROM_CPU);
    m_shell.ExpectBox("COM PORT NOT OPEN.");
    Trigger(ID_COMPARE_WITH_CPU);
    Trigger(ID_START_DVX_LINK);
    Trigger(ID_STOP_DVX_LINK);
    m_shell.ExpectBox("Boolean processor time 0.000000");
    Trigger(ID_CPU_PROCESSING_TIME);
    ASSERT_EQ(m_shell.m_aBoxes.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_shell.m_aBoxes[i].icon, EBoxIcon::Exclamation) << i;
}

TEST_F(FrameTransferTest, SystemTransferRunsThroughTheScopePicker) {
    // The caption has two spaces between words, as the picker's title does; any other text would
    // reject the picker instead of confirming it.
    CModalAnswers answers{{"SELECT  OBJECT  GROUP", "radioGroup2"}};
    Trigger(ID_TRANSFER_TO_CPU);
    EXPECT_EQ(answers.m_astrCaptions, QStringList{"SELECT  OBJECT  GROUP"});
    // The sum comes to 348 frames in all. The clear frame ':CA' is fourth, at index 3, after the
    // two pause frames and one more frame.
    EXPECT_EQ(host.m_astrFrames.size(), 2u + 1 + 1 + 3 + 10 + 320 + 8 + 2 + 1);
    EXPECT_EQ(host.m_astrFrames[3], ":CA\r");
    EXPECT_EQ(m_shell.BoxTexts(), Frames{"UPLOAD SUCCESSFUL"});
    EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FrameTransferTest, ChannelRetrieveRunsThroughTheThreePickers) {
    // An empty button name accepts the module selector with whatever it has chosen.
    CModalAnswers answers{{"SELECT  OBJECT  GROUP", "radioGroup0"},
                          {"DVX  MODULE  SELECTOR", ""},
                          {"DVX  CHANNEL  SELECTOR", "radioChannel1"}};
    Trigger(ID_RETRIEVE_FROM_CPU);
    EXPECT_EQ(answers.m_astrCaptions.size(), 3);
    // The pause frame ':E0' and the continue frame ':E1' each go twice. Between them come ':I0',
    // the channel reads ':B000' and ':K000', and ':I0' again.
    EXPECT_EQ(host.m_astrFrames,
              (Frames{":E0\r", ":E0\r", ":I0\r", ":B000\r", ":K000\r", ":I0\r", ":E1\r", ":E1\r"}));
    EXPECT_TRUE(m_shell.BoxTexts().empty());
}

TEST_F(FrameTransferTest, LinkCommandsAndProcessorTimeFromTheMenus) {
    Trigger(ID_START_DVX_LINK);
    EXPECT_TRUE(sys.IsLinkActive());
    // Every frame is now answered '1F'. Read as hex that is 31, and the box shows it as 0.031000.
    host.m_fnAnswer = [](const std::string&) { return std::string("1F\r\n"); };
    m_shell.ExpectBox("Boolean processor time 0.031000");
    Trigger(ID_CPU_PROCESSING_TIME);
    // ':I1' is the frame of the start-link command and ':J' is the processor time query.
    EXPECT_EQ(host.m_astrFrames, (Frames{":I1\r", ":J\r"}));
}

TEST_F(FrameTransferTest, SystemRetrieveStopsWhenTheSaveAfterYesFails) {
    sys.SetModuleLabel(0, 0, "KEEP ME");
    sys.SetModified();
    StartHistoryHere();
    m_shell.ExpectBox("Changes have been made. Do you wish to save?", EBoxAnswer::Yes);
    // The file is placed in a folder that does not exist, so the save chosen with Yes fails. The
    // retrieve then sends no reads at all, only the pause frames, two ':I0' and the continue
    // frames, and the label and the modified flag stay as they were.
    m_shell.AnswerFile(m_dir.File("no-such-folder/BUS1"));
    CModalAnswers answers{{"SELECT  OBJECT  GROUP", "radioGroup2"}};
    Trigger(ID_RETRIEVE_FROM_CPU);
    EXPECT_EQ(host.m_astrFrames, (Frames{":E0\r", ":E0\r", ":I0\r", ":I0\r", ":E1\r", ":E1\r"}));
    EXPECT_EQ(sys.GetModuleLabel(0, 0), "KEEP ME");
    EXPECT_TRUE(sys.IsModified());
    EXPECT_EQ(m_shell.BoxTexts().size(), 2u) << "the question and the failed write";
}
