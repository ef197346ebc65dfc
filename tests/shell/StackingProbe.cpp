// A main window with the serial viewer, the please-wait indicator, the
// Blue loop's status viewer and the Recorder open, on the display the test
// gives it. Prints the five X window ids as
// "main=ID viewer=ID wait=ID loop=ID recorder=ID" once all are
// shown and runs until the test ends it, so the test can click, minimise and
// read the window manager's stacking order from outside.

#include "diagnostics/LoopStatusViewer.h"
#include "diagnostics/RecorderWindow.h"
#include "link/SerialView.h"
#include "link/WaitIndicator.h"
#include "model/ShellServices.h"
#include "shell/MainFrame.h"
#include "support/ProbeFrame.h"

#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <vector>

namespace {

class CSilentShell : public CShellServices {
public:
    EBoxAnswer MessageBox(const std::string&, EBoxButtons, EBoxIcon) override {
        return EBoxAnswer::Ok;
    }
    EBoxAnswer Ask(const CBoxQuestion& question) override { return question.defaultAnswer; }
    bool AskFileName(const CFileDialogRequest&, std::string&) override { return false; }
    void SetStatusText(const std::string&) override {}
    void UpdateTitle() override {}
    void Trace(const std::string&) override {}
    void SendChannelState(short, short, short, int) override {}
};

// Prints the window ids once every window has been exposed: the window
// manager has mapped it by then, so the test finds it in the stacking order.
class CExposedPrinter : public QObject {
public:
    explicit CExposedPrinter(std::vector<QWidget*> apWindows) : m_apWindows(std::move(apWindows)) {
        for (QWidget* pWindow : m_apWindows) {
            pWindow->winId();
            pWindow->windowHandle()->installEventFilter(this);
        }
        PrintWhenAllExposed();
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Expose)
            PrintWhenAllExposed();
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    void PrintWhenAllExposed() {
        if (m_bPrinted)
            return;
        for (QWidget* pWindow : m_apWindows) {
            if (!pWindow->windowHandle()->isExposed())
                return;
        }
        m_bPrinted = true;
        std::printf("main=%llu viewer=%llu wait=%llu loop=%llu recorder=%llu\n", Id(0), Id(1),
                    Id(2), Id(3), Id(4));
        std::fflush(stdout);
    }
    unsigned long long Id(std::size_t i) const {
        return static_cast<unsigned long long>(m_apWindows[i]->winId());
    }

    std::vector<QWidget*> m_apWindows;
    bool m_bPrinted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CSilentShell shell;
    CProbeFrame probe(shell);
    CMainFrame& frame = probe.Frame();
    frame.show();
    frame.OnSerialViewer();
    frame.StartWaitIndicator("Transmitting Booleans to DVX CPU ...");
    frame.OpenLoopStatusViewer(0);
    frame.OpenRecorder();

    CExposedPrinter printer({&frame, frame.SerialView(), frame.WaitIndicator(),
                             frame.LoopStatusViewer(0), frame.Recorder()});
    return app.exec();
}
