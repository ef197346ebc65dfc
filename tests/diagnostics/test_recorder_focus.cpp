#include "support/ManagedDisplay.h"

// The shell's boxes belong to the main window, and the window manager
// gives the keyboard to it when a box closes; the Recorder takes it back,
// so its Alt letters (Stop is Alt+S) work at once after Record's file
// dialog or a box it showed.
class RecorderFocus : public ManagedDisplayTest {};

TEST_F(RecorderFocus, TheRecorderIsActiveAgainOnceItsBoxCloses) {
    m_probe.start(RECORDER_FOCUS_PROBE_PATH, {});
    ASSERT_TRUE(m_probe.waitForFinished(60000)) << "the probe did not finish";
    EXPECT_EQ(QString(m_probe.readAllStandardOutput()).trimmed(), "active=recorder")
        << m_probe.readAllStandardError().toStdString();
}
