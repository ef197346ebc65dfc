/*
 * A table of named screenshot builders, each taking the shared scene and returning the widget to
 * photograph. Simple entries construct one dialog over the scene's system, types, shell or
 * profile. Others first change the system to show a chosen state, or open several windows from a
 * main frame that lives on the stack and flatten them with ComposeWindows before that frame is
 * destroyed. AllShots builds the list once and hands back the same static vector on each call.
 */
#include "ShotTable.h"

#include "ShotComposite.h"
#include "ShotScene.h"
#include "controls/Animation.h"
#include "controls/LampColumn.h"
#include "diagnostics/LampGrid.h"
#include "diagnostics/LaneView.h"
#include "diagnostics/LiveLogic.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/LoopStatusController.h"
#include "diagnostics/LoopStatusViewer.h"
#include "diagnostics/RecorderWindow.h"
#include "diagnostics/Recording.h"
#include "diagnostics/RecordingFile.h"
#include "editors/BooleanCopyDlg.h"
#include "editors/BooleanEditor.h"
#include "editors/ChannelLabelDlg.h"
#include "editors/ChannelNumberDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/FindBox.h"
#include "editors/HiSpeedDlg.h"
#include "editors/ModuleLabelDlg.h"
#include "editors/ModulePicker.h"
#include "editors/ObjectGroupDlg.h"
#include "editors/SelectLoop.h"
#include "editors/SleepModeDlg.h"
#include "editors/SystemLabelDlg.h"
#include "editors/TimerDlg.h"
#include "link/CompareDlg.h"
#include "link/PortSettingsDlg.h"
#include "link/SerialView.h"
#include "link/TransferCommands.h"
#include "link/WaitIndicator.h"
#include "moduletypes/AssignModuleTypeDlg.h"
#include "moduletypes/ModuleTypeDlg.h"
#include "moduletypes/ModuleTypePreferencesDlg.h"
#include "moduletypes/PickModuleTypeDlg.h"
#include "reports/SystemCheckDlg.h"
#include "reports/WhereUsedDlg.h"
#include "shell/AboutDlg.h"
#include "shell/DataFiles.h"
#include "shell/DesktopShell.h"
#include "shell/MainFrame.h"
#include "shell/TipDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <chrono>

namespace {

using Shot = std::unique_ptr<QWidget>;

// The main window alone, owned by the returned pointer.
Shot MainFrame(CShotScene& s) {
    auto pFrame = std::make_unique<CMainFrame>(s.sys, s.param, s.types, s.shell, s.profile);
    pFrame->resize(900, 560);
    return pFrame;
}

// Five outbound frames and four replies; every reply after the first begins with a newline before
// its OK.
void FillSerialView(CSerialView& view) {
    for (const char* szFrame : {":E0\r", ":E0\r", ":I0\r", ":CA\r", ":X01\r"})
        view.AddOutboundLine(szFrame);
    for (const char* szLine : {"OK\r", "\nOK\r", "\nOK\r", "\nOK\r"})
        view.AddInboundLine(szLine);
}

Shot SerialViewer(CShotScene&) {
    auto pView = std::make_unique<CSerialView>();
    FillSerialView(*pView);
    return pView;
}

// The dialog is initialised by hand and given its status line but no progress, unlike the next
// shot.
Shot WaitIndicator(CShotScene& s) {
    auto pWait = std::make_unique<CWaitIndicator>(s.sys.GetLaunchDir(), s.shell);
    pWait->OnInitDialog();
    pWait->TextLine().setText("Transmitting Booleans to DVX CPU ...");
    return pWait;
}

// A system transfer a third of the way through.
Shot WaitIndicatorWithProgress(CShotScene& s) {
    auto pWait = std::make_unique<CWaitIndicator>(s.sys.GetLaunchDir(), s.shell);
    pWait->OnInitDialog();
    pWait->TextLine().setText("Transmitting timers to DVX CPU ...");
    // 412 of 1189 is about 35 percent, the third of the way the header describes.
    pWait->SetProgress(412, 1189, std::chrono::seconds(97));
    return pWait;
}

Shot HiSpeed(CShotScene& s) {
    // Fills high-speed pair 0 with an input and an output so the dialog shows a set pair; its
    // callback does nothing.
    s.sys.SetHiSpeedInput(0, CSystem::MakeIndex(0, 0, 6));
    s.sys.SetHiSpeedOutput(0, CSystem::MakeIndex(0, 0, 0));
    return std::make_unique<CHiSpeedDlg>(s.sys, s.types, s.shell, [](short, short) {});
}

Shot Compare(CShotScene& s) {
    const std::vector<CSystemDifference> aDiffs = {
        {"BLUE LOOP A1 label", "HEADLIGHTS LEFT", "Blue_Chl_A1", false},
        {"BLUE LOOP A3 equation", "A1 + A2", "A1", false},
        {"Timer B2 (FAST 2) reload", "4.5 s", "10.0 s", false},
        {"Timer B2 (FAST 2) current", "0.0 s", "3.2 s", true},
        {"High speed pair 1 input", "A7", "_", false},
    };
    // Each difference carries a name, two values and a flag; only the current timer value has the
    // flag set.
    return std::make_unique<CCompareDlg>(aDiffs, s.shell);
}

// The sample system with what a hurried edit leaves: two Virtual channels
// flipping each other, a lamp over a Virtual channel nobody drives, a
// timer never enabled and a label given twice.
Shot SystemCheck(CShotScene& s) {
    // Gives a channel a single A term, inverted when asked, and marks the channel as an output.
    auto equation = [&s](short nIndex, short nSource, bool bNot) {
        CChannelRecord& record = s.sys.Channel(CSystem::ModuleOf(nIndex),
                                               CSystem::ChannelOf(nIndex), CSystem::LoopOf(nIndex));
        record.m_anTermA[0] = nSource;
        record.m_abTermNotA[0] = bNot;
        record.m_bOutput = 1;
    };
    // These two channels take each other as source, the second inverted, so each flips the other.
    equation(CSystem::MakeIndex(2, 4, 0), CSystem::MakeIndex(2, 4, 1), false);
    equation(CSystem::MakeIndex(2, 4, 1), CSystem::MakeIndex(2, 4, 0), true);
    equation(CSystem::MakeIndex(0, 6, 2), CSystem::MakeIndex(2, 9, 9), false);
    equation(CSystem::MakeIndex(1, 3, 0), CSystem::MakeIndex(4, 7, 3), false);
    // Module 6 channels 2 and 3 of loop 0 get the same label, the duplicate the check reports.
    s.sys.StoreChannelLabel(6, 2, 0, "WIPER");
    s.sys.StoreChannelLabel(6, 3, 0, "WIPER");
    s.sys.StoreChannelLabel(4, 0, 2, "Door logic");
    // The openers are empty callbacks, so nothing opens from the dialog.
    return std::make_unique<CSystemCheckDlg>(s.sys, s.types, s.shell,
                                             CSystemCheckDlg::COpeners{[] {}, [] {}, [] {}});
}

// Three viewers side by side over the main window, lamps lit.
Shot LoopViewers(CShotScene& s) {
    // The frame lives on the stack, so the viewers it opens must be composed before the function
    // returns.
    CMainFrame frame(s.sys, s.param, s.types, s.shell, s.profile);
    frame.resize(1280, 560);
    s.FillSystem();
    // Each loop lights every (3+loop)th module on channel (module+loop) mod 10: loop 2 lights
    // modules 0, 5, 10 and 15 on channels 2, 7, 2 and 7.
    for (short nLoop : {0, 1, 2})
        for (short nModule = 0; nModule < 16; nModule += 3 + nLoop)
            s.sys.SetChannelStateAt(nModule, static_cast<short>((nModule + nLoop) % 10), nLoop, 1);
    std::vector<CPlacedWindow> aWindows{{&frame, {0, 0}}};
    // Viewers run left to right 20 pixels apart, each 30 pixels lower than the last; a viewer's x
    // depends on the width of the one before after adjustSize.
    int nX = 30;
    for (short nLoop : {0, 1, 2}) {
        frame.OpenLoopStatusViewer(nLoop);
        CLoopStatusViewer& viewer = *frame.LoopStatusViewer(nLoop);
        viewer.RefreshDisplay();
        viewer.adjustSize();
        aWindows.push_back({&viewer, {nX, 110 + 30 * nLoop}});
        nX += viewer.width() + 20;
    }
    // The picture is a standalone label, so it outlives the frame and viewers destroyed on return.
    return ComposeWindows(aWindows);
}

// The serial viewer beside the wait indicator while a system goes to the
// controller.
Shot SerialViewerDuringTransfer(CShotScene& s) {
    CMainFrame frame(s.sys, s.param, s.types, s.shell, s.profile);
    frame.resize(900, 560);
    // The serial viewer and wait indicator are opened through the frame, then filled as in the
    // single-window shots.
    frame.OnSerialViewer();
    FillSerialView(*frame.SerialView());
    frame.StartWaitIndicator("Transmitting timers to DVX CPU ...");
    // Same progress as the single wait indicator shot.
    frame.WaitIndicator()->SetProgress(412, 1189, std::chrono::seconds(97));
    frame.WaitIndicator()->adjustSize();
    // Composed in the given order, so the wait indicator is drawn last, on top.
    return ComposeWindows(
        {{&frame, {0, 0}}, {frame.SerialView(), {440, 90}}, {frame.WaitIndicator(), {30, 260}}});
}

Shot LoopController(CShotScene& s) {
    CMainFrame frame(s.sys, s.param, s.types, s.shell, s.profile);
    s.FillSystem();
    // Lights channels 0 and 2 of module 0 in loop 0, after the fill.
    s.sys.SetChannelStateAt(0, 0, 0, 1);
    s.sys.SetChannelStateAt(0, 2, 0, 1);
    // The controller gets the frame both as a reference and as a pointer.
    CLoopStatusController monitor(s.sys, frame, &frame);
    monitor.adjustSize();
    return ComposeWindows({{&monitor, {0, 0}}});
}

// A dome lamp on while the door is open and the ignition off, and for a
// while after the door closes, explained with the door closed and the
// ignition on.
Shot LogicView(CShotScene& s) {
    CSystem& sys = s.sys;
    const short kDoorSwitch = 10, kIgnition = 11, kDomeLamp = 2, kDoorOpen = 320;
    const short kDelayEnable = 480, kDelayRunning = 800;
    const std::pair<short, const char*> aLabels[] = {
        {kDoorSwitch, "DOOR SWITCH"}, {kIgnition, "IGNITION"},       {kDomeLamp, "DOME LAMP"},
        {kDoorOpen, "DOOR OPEN"},     {kDelayEnable, "DOOR CLOSED"}, {kDelayRunning, "DOME DELAY"}};
    // Each flat index is split into module, channel and loop before its label is stored.
    for (const auto& [nIndex, szLabel] : aLabels)
        sys.StoreChannelLabel(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex),
                              CSystem::LoopOf(nIndex), szLabel);
    CChannelRecord& doorOpen = sys.Channel(0, 0, 2);
    // The door-open channel copies the door switch; the delay channel below takes its inverse.
    doorOpen.m_anTermA[0] = kDoorSwitch;
    CChannelRecord& delay = sys.Channel(0, 0, 3);
    delay.m_anTermA[0] = kDoorSwitch;
    delay.m_abTermNotA[0] = 1;
    // Timer 0 reloads at 20 seconds, the while the lamp stays on after the door closes.
    sys.SetTimerReload(0, 20.0f);
    CChannelRecord& lamp = sys.Channel(0, 2, 0);
    // The A terms read the door open and the ignition inverted; the B term is the running delay.
    lamp.m_anTermA[0] = kDoorOpen;
    lamp.m_anTermA[1] = kIgnition;
    lamp.m_abTermNotA[1] = 1;
    lamp.m_anTermB[0] = kDelayRunning;
    lamp.m_bOutput = 1;
    // The two states the scene is explained in; every other input stays as the system left it.
    sys.SetChannelStateAt(1, 1, 0, 1);
    sys.SetChannelStateAt(0, 0, 3, 1);
    // Every loop counts as reported: each question finds a line more.
    CLoopReports::CActions actions;
    // The lambda owns its counter: the first call returns 1, the next 2, and so on.
    actions.fnLinesReceived = [nLines = 0L](short) mutable { return ++nLines; };
    CLiveLogic live(sys, std::move(actions), [] { return true; });
    // The view explains the dome lamp; its editor callback does nothing, so no editor opens from
    // the picture.
    CLogicView view(sys, &live, kDomeLamp);
    view.SetEditor([](QWidget*) {});
    view.resize(940, 460);
    // States are read after the view is sized and the live logic is set up.
    view.RefreshStates();
    return ComposeWindows({{&view, {0, 0}}});
}

// A minute recorded from dvxsim (tools/shots/record-dome-lamp.sh): the
// dome lamp drops out with its worn door switch while the door-open sensor
// says the door stayed open; the cursor stands in the drop-out.
Shot Recorder(CShotScene& s) {
    auto pRec = std::make_unique<CRecording>();
    std::string strError;
    // A failed read only prints a warning; the shot goes on, and lanes the file lacks are left out
    // below.
    if (!RecordingFile::Read(CORVEL_SHOTS_RECORDING, *pRec, strError))
        qWarning("%s", strError.c_str());
    auto pWindow = std::make_unique<CRecorderWindow>(s.sys, nullptr);
    pWindow->resize(1100, 560);
    std::vector<int> anLanes;
    // A lane is kept only when the recording has it, so kNoLane never reaches the chart.
    for (const char* szLane : {"Blue A3", "Blue B1", "Blue B2", "Yellow A5", "Yellow A6"})
        if (const int nLane = pRec->LaneOf(szLane); nLane != CRecording::kNoLane)
            anLanes.push_back(nLane);
    // The lamp goes on, drops out and comes back: the cursor goes between.
    const int nLamp = pRec->LaneOf("Blue A3");
    std::uint32_t nCursorMs = 0;
    if (nLamp != CRecording::kNoLane) {
        const std::vector<CRecordedChange>& aChanges = pRec->Changes(nLamp);
        const auto itOn = std::find_if(aChanges.begin(), aChanges.end(), [](const auto& change) {
            return change.eState == ERecordedState::On;
        });
        // At least the On change and two more must remain; with no On found the difference is 0
        // and the cursor stays at 0.
        if (aChanges.end() - itOn > 2)
            nCursorMs = (itOn[1].nTimeMs + itOn[2].nTimeMs) / 2;
    }
    // Lanes and cursor are worked out before this, since pRec is empty once moved.
    pWindow->ShowRecording(std::move(pRec));
    // The chart is set up only after the recording is in the window.
    pWindow->Chart().SetLanes(anLanes);
    pWindow->Chart().SelectRow(0);
    pWindow->Chart().SetCursorMs(nCursorMs);
    return pWindow;
}

// Every look a lamp can have, in every loop's colour: on and off in modules
// A and B, stored on and off but not reported in C and D, forced on and off
// in E and F, and the chosen lamp B5.
Shot LampStates(CShotScene&) {
    auto pPanel = std::make_unique<QWidget>();
    auto* pLayout = new QGridLayout(pPanel.get());
    // One grid per loop, owned by the panel through its Qt parent.
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        auto* pGrid = new CLampGrid(pPanel.get());
        const CRgb colour = CSystem::GetLoopColour(nLoop);
        pGrid->SetOnColor(CLampColumn::ColorRef(colour.r, colour.g, colour.b));
        pGrid->ShowSelection(true);
        // Every other lamp of ten: even modules take this pattern and odd ones its complement, so
        // neighbouring columns alternate.
        const int32_t nHalf = 0b1010101010;
        for (int nModule = 0; nModule < CLampGrid::kColumns; ++nModule)
            pGrid->Column(nModule).SetValue(nModule % 2 == 0 ? nHalf : ~nHalf);
        // 0x3FF covers all ten lamps of the module.
        for (int nModule : {2, 3})
            pGrid->Column(nModule).SetUnknown(0x3FF);
        for (int nModule : {4, 5})
            pGrid->Column(nModule).SetForced(0x3FF);
        // The chosen lamp the header calls B5.
        pGrid->SetCurrentLamp(1, 4);
        // Three grids per row: loop 4 lands in row 1, column 1.
        pLayout->addWidget(pGrid, nLoop / 3, nLoop % 3);
    }
    pPanel->resize(1200, 520);
    pPanel->setWindowTitle("Lamp states");
    return pPanel;
}

// The sample system searched for "head": the relay with the word first,
// the two headlights whose labels start with it, then the seat heater by
// its letters in order.
Shot FindBox(CShotScene& s) {
    // Labels that meet "head" in the different ways the header lists.
    s.sys.StoreChannelLabel(0, 2, 0, "HEAD LAMP RELAY");
    s.sys.StoreChannelLabel(0, 1, 2, "HEATED SEAT");
    // No openers are given, so a result opens nothing.
    auto pBox = std::make_unique<CFindBox>(s.sys, &s.types, CFindBox::COpeners{});
    // Only the search text is set; the box shows whatever it finds for it.
    pBox->TextField().setText("head");
    return pBox;
}

Shot Box(const char* szText, EBoxButtons buttons, EBoxIcon icon) {
    // The same box builder the desktop shell uses, with no parent.
    return CDesktopShell::MakeBox(szText, buttons, icon, nullptr);
}

} // namespace

// Built on the first call and kept for the program's life; each entry pairs a shot name with its
// builder.
const std::vector<CShot>& AllShots() {
    static const std::vector<CShot> kShots = {
        {"MainFrame", MainFrame},
        {"AboutDlg", [](CShotScene&) -> Shot { return std::make_unique<CAboutDlg>(); }},
        {"TipDlg",
         [](CShotScene& s) -> Shot {
             // The tips file is looked up from the launch directory.
             return std::make_unique<CTipDlg>(
                 s.profile, FindDataFile(s.sys.GetLaunchDir(), "tips.txt"), s.shell);
         }},
        {"BooleanEditor",
         [](CShotScene& s) -> Shot { return std::make_unique<CBooleanEditor>(s.sys); }},
        {"ChannelPicker",
         [](CShotScene& s) -> Shot { return std::make_unique<CChannelPicker>(s.sys, s.types); }},
        {"ModulePicker",
         [](CShotScene& s) -> Shot { return std::make_unique<CModulePicker>(s.sys, s.types); }},
        {"ChannelNumberDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CChannelNumberDlg>(s.sys); }},
        {"ObjectGroupDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CObjectGroupDlg>(s.sys); }},
        {"SelectLoop",
         [](CShotScene& s) -> Shot { return std::make_unique<CSelectLoop>(s.sys, nullptr); }},
        {"ModuleTypeDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CModuleTypeDlg>(s.types, s.shell); }},
        {"PickModuleTypeDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CPickModuleTypeDlg>(s.types); }},
        {"AssignModuleTypeDlg",
         [](CShotScene& s) -> Shot {
             // Built over the scene's system and module types only.
             return std::make_unique<CAssignModuleTypeDlg>(s.sys, s.types);
         }},
        {"ModuleTypePreferencesDlg",
         [](CShotScene& s) -> Shot {
             // Takes the module types alone.
             return std::make_unique<CModuleTypePreferencesDlg>(s.types);
         }},
        {"PortSettingsDlg",
         [](CShotScene& s) -> Shot {
             // Port settings come from the shell and the stored profile.
             return std::make_unique<CPortSettingsDlg>(s.shell, s.profile);
         }},
        {"SerialView", SerialViewer},
        {"WaitIndicator", WaitIndicator},
        {"WaitIndicatorProgress", WaitIndicatorWithProgress},
        {"SerialViewDuringTransfer", SerialViewerDuringTransfer},
        {"HiSpeedDlg", HiSpeed},
        {"TimerDlg",
         [](CShotScene& s) -> Shot {
             // A reload between two steps shows what the controller runs.
             s.sys.SetTimerReload(1, 0.35f);
             // Both callbacks are empty, so the dialog's actions change nothing outside it.
             return std::make_unique<CTimerDlg>(
                 s.sys, s.shell, [] {}, [] {});
         }},
        {"SleepModeDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CSleepModeDlg>(s.sys, s.shell); }},
        {"ChannelLabelDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CChannelLabelDlg>(s.sys, s.shell); }},
        {"ModuleLabelDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CModuleLabelDlg>(s.sys, s.shell); }},
        {"SystemLabelDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CSystemLabelDlg>(s.sys); }},
        {"BooleanCopyDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CBooleanCopyDlg>(s.sys, s.types); }},
        {"LoopStatusController", LoopController},
        {"LogicView", LogicView},
        {"RecorderWindow", Recorder},
        {"LoopStatusViewer", LoopViewers},
        {"LampStates", LampStates},
        {"CompareDlg", Compare},
        {"SystemCheckDlg", SystemCheck},
        {"FindBox", FindBox},
        {"WhereUsedDlg",
         [](CShotScene& s) -> Shot { return std::make_unique<CWhereUsedDlg>(s.sys); }},
        {"BoxResult",
         [](CShotScene&) {
             // A one-button result box.
             return Box("UPLOAD SUCCESSFUL", EBoxButtons::Ok, EBoxIcon::Information);
         }},
        {"BoxQuestion",
         [](CShotScene&) {
             // A yes/no question as the shell would ask it.
             return Box("Changes have been made. Do you wish to save?", EBoxButtons::YesNo,
                        EBoxIcon::Question);
         }},
        {"BoxTransferErrors",
         [](CShotScene&) -> Shot {
             // The fuller form also gives No as default and an extra button with the check-system
             // text.
             return CDesktopShell::MakeBox(
                 {"THE SYSTEM HAS 2 ERRORS (Utility > Check system). TRANSFER ANYWAY?",
                  EBoxButtons::YesNo, EBoxIcon::Exclamation, EBoxAnswer::No,
                  CTransferCommands::kCheckSystemButtonText},
                 nullptr);
         }},
        {"BoxRefusal",
         [](CShotScene&) {
             // A refusal with an exclamation icon.
             return Box("COM PORT NOT OPEN.", EBoxButtons::Ok, EBoxIcon::Exclamation);
         }},
        {"BoxFailure",
         [](CShotScene&) {
             // A failure with the stop icon.
             return Box("Could not open/create data file FIRE TRUCK 12.DVX", EBoxButtons::Ok,
                        EBoxIcon::Stop);
         }},
    };
    // The same vector is returned on each call.
    return kShots;
}
