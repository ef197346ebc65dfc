// The loop status controller on the Blue loop, with port 1 open to whatever
// CORVEL_COM1 names, on the display and the session bus the test gives it.
// Prints "ready" once the controller is shown and runs until the test ends
// it, so a screen reader's view of its lamps can be read from outside.

#include "diagnostics/LoopStatusController.h"
#include "link/ControllerProtocol.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "moduletypes/ModuleTypes.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class CSilentShell : public CShellServices {
public:
    EBoxAnswer MessageBox(const std::string& strText, EBoxButtons, EBoxIcon) override {
        std::fprintf(stderr, "box: %s\n", strText.c_str());
        return EBoxAnswer::Ok;
    }
    EBoxAnswer Ask(const CBoxQuestion& question) override {
        std::fprintf(stderr, "box: %s\n", question.strText.c_str());
        return question.defaultAnswer;
    }
    bool AskFileName(const CFileDialogRequest&, std::string&) override { return false; }
    void SetStatusText(const std::string&) override {}
    void UpdateTitle() override {}
    void Trace(const std::string&) override {}
    void SendChannelState(short, short, short, int) override {}
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("corvel-lamp-probe");
    QTemporaryDir dir;
    const std::string strDir = dir.path().toStdString();
    CSilentShell shell;
    CSystem system(shell, strDir);
    CSettings param(strDir, shell);
    CModuleTypes types(strDir, shell);
    QSettings profile(dir.filePath("profile.ini"), QSettings::IniFormat);
    CControllerProtocol comm(system, shell);
    CMainFrame frame(system, param, types, shell, profile);
    frame.SetLinkControl(&comm);
    frame.SetComm(&comm);
    frame.UseSerialControl();
    frame.Action(ID_PORT_OPEN)->trigger();
    if (!frame.IsPortOpen()) {
        std::fprintf(stderr, "port 1 did not open\n");
        return 1;
    }
    system.SetCurLoop(0);
    CLoopStatusController controller(system, frame, &frame);
    controller.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
