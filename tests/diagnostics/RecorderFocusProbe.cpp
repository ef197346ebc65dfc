// The main window with the Recorder open over it, on the program's own
// shell and the display the test gives it. Once the Recorder is active it
// presses Record with no loop ticked, so the shell's box says why, closes
// that box as a person would, and prints which window the window manager
// made active afterwards: "active=recorder", or the title of the other.

#include "diagnostics/RecorderWindow.h"
#include "shell/DesktopShell.h"
#include "shell/MainFrame.h"
#include "support/ProbeFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs fnStep from the event loop once fnReady holds.
void When(std::function<bool()> fnReady, std::function<void()> fnStep) {
    QTimer::singleShot(50, [fnReady, fnStep] {
        if (fnReady())
            fnStep();
        else
            When(fnReady, fnStep);
    });
}

void PrintActive(CRecorderWindow& recorder) {
    QWidget* pActive = QApplication::activeWindow();
    if (pActive == &recorder)
        std::printf("active=recorder\n");
    else
        std::printf("active=%s\n", pActive ? qPrintable(pActive->windowTitle()) : "none");
    std::fflush(stdout);
    // Without closing the windows: the main window would ask first.
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CDesktopShell shell;
    CProbeFrame probe(shell);
    CMainFrame& frame = probe.Frame();
    shell.SetMainFrame(&frame);
    frame.show();
    CRecorderWindow& recorder = *frame.OpenRecorder();
    for (int nLoop = 0; nLoop < 6; ++nLoop)
        recorder.LoopBox(nLoop).setChecked(false);
    recorder.activateWindow();

    QElapsedTimer settle;
    When([&] { return QApplication::activeWindow() == &recorder; },
         [&] {
             // The box is modal: it is closed from the event loop it runs.
             When(
                 [] {
                     return QApplication::activeWindow() &&
                            QApplication::activeWindow() == QApplication::activeModalWidget();
                 },
                 [] {
                     if (auto* pBox = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                         pBox->accept();
                 });
             recorder.OnRecord();
             settle.start();
             When(
                 [&] {
                     return QApplication::activeWindow() == &recorder || settle.elapsed() > 3000;
                 },
                 [&] { PrintActive(recorder); });
         });
    int nResult = app.exec();
    shell.SetMainFrame(nullptr);
    return nResult;
}
