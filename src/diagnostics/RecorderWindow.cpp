/*
 * A window that records through a recording source, opens and saves files through injected
 * callbacks, and shows one recording at a time in a lane chart. The chart points either at the
 * source's live recording or at m_pOpened, an opened file the window owns, and Shown() reads back
 * from the chart which one it is. While recording, a timer drives OnRefresh, which ticks the
 * source and grows the chart until the recording ends. A selected channel lane can pull in its
 * driving channels, or open a logic view that replays the recording's facts at the chart's cursor.
 */
#include "diagnostics/RecorderWindow.h"

#include "diagnostics/LaneView.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/RecordedFacts.h"
#include "diagnostics/Recorder.h"
#include "diagnostics/Recording.h"
#include "diagnostics/RecordingSource.h"
#include "link/TransferCommands.h"
#include "model/ChannelNames.h"
#include "model/LogicGraph.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "shell/HelpRouter.h"
#include "shell/Text.h"

#include "ui_RecorderWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

CRecorderWindow::CRecorderWindow(CSystem& system, CRecordingSource* pSource, QWidget* pParent)
    : QWidget(pParent, kWindowFlags), m_system(system), m_pSource(pSource),
      m_ui(std::make_unique<Ui::CRecorderWindow>()) {
    m_ui->setupUi(this);
    setObjectName("RecorderWindow");
    setProperty(CHelpRouter::kSectionProperty, "recorder");
    m_ui->scrollLanes->setAccessibleName("Lanes");
    // The chart takes whatever height the window has; the texts keep theirs.
    m_ui->layoutMain->setStretchFactor(m_ui->layoutLanes, 1);
    for (QLabel* pLabel :
         {m_ui->labelCursor, m_ui->labelSampling, m_ui->labelIntervals, m_ui->labelNote})
        pLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The loop boxes start at the recorder's default loops; toggling one only reworks the sampling
    // text.
    const CRecordLoopSet abLoops = CRecorder::DefaultLoops(system);
    for (int nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        LoopBox(nLoop).setChecked(abLoops[nLoop]);
        connect(&LoopBox(nLoop), &QCheckBox::toggled, this, [this] { UpdateTexts(); });
    }
    // Pairs of button and member-function pointer let every button be connected in one loop.
    const std::pair<QPushButton*, void (CRecorderWindow::*)()> aButtons[] = {
        {m_ui->buttonRecord, &CRecorderWindow::OnRecord},
        {m_ui->buttonStop, &CRecorderWindow::OnStop},
        {m_ui->buttonOpen, &CRecorderWindow::OnOpen},
        {m_ui->buttonSaveAs, &CRecorderWindow::OnSaveAs},
        {m_ui->buttonAddLanes, &CRecorderWindow::OnAddLanes},
        {m_ui->buttonAddDrivers, &CRecorderWindow::OnAddDrivers},
        {m_ui->buttonExplain, &CRecorderWindow::OnExplain},
    };
    for (const auto& [pButton, pHandler] : aButtons)
        connect(pButton, &QPushButton::clicked, this, pHandler);
    CLaneView& chart = Chart();
    connect(m_ui->buttonZoomIn, &QPushButton::clicked, &chart, &CLaneView::ZoomIn);
    connect(m_ui->buttonZoomOut, &QPushButton::clicked, &chart, &CLaneView::ZoomOut);
    connect(m_ui->buttonWhole, &QPushButton::clicked, &chart, &CLaneView::ShowAll);
    connect(m_ui->buttonNext, &QPushButton::clicked, &chart, &CLaneView::GoToNextChange);
    connect(m_ui->buttonPrevious, &QPushButton::clicked, &chart, &CLaneView::GoToPreviousChange);
    // Moving the cursor changes the instant the explorer reads, so the explorer is refreshed as
    // well.
    connect(&chart, &CLaneView::CursorMoved, this, [this] {
        m_ui->labelCursor->setText("Cursor: " + Chart().CursorText());
        UpdateExplorer();
    });
    connect(&chart, &CLaneView::SelectionChanged, this, [this] { UpdateControls(); });
    connect(&chart, &CLaneView::RowsChanged, this, &CRecorderWindow::UpdateScrollBar);
    connect(&chart, &CLaneView::ExplainRequested, this, &CRecorderWindow::OnExplain);
    connect(m_ui->scrollLanes, &QScrollBar::valueChanged, &chart, &CLaneView::SetTopRow);
    // The timer starts only in OnRecord and stops in OnRefresh once recording has ended.
    m_timer.setInterval(kRefreshPeriod);
    connect(&m_timer, &QTimer::timeout, this, &CRecorderWindow::OnRefresh);
    UpdateControls();
    UpdateTexts();
    chart.setFocus();
}

// A window that goes away while recording leaves its file whole.
CRecorderWindow::~CRecorderWindow() {
    if (IsRecording())
        m_pSource->Stop();
    delete m_pExplorer.data();
}

CLaneView& CRecorderWindow::Chart() const { return *m_ui->laneView; }

const CRecording* CRecorderWindow::Shown() const { return Chart().Recording(); }

CLogicView* CRecorderWindow::Explorer() const { return m_pExplorer.data(); }

QCheckBox& CRecorderWindow::LoopBox(int nLoop) const {
    QCheckBox* const apBoxes[] = {m_ui->checkLoop0, m_ui->checkLoop1, m_ui->checkLoop2,
                                  m_ui->checkLoop3, m_ui->checkLoop4, m_ui->checkLoop5};
    // nLoop is expected in 0..5, one for each of the six boxes.
    return *apBoxes[nLoop];
}

CRecordLoopSet CRecorderWindow::ChosenLoops() const {
    CRecordLoopSet abLoops{};
    for (int nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
        abLoops[nLoop] = LoopBox(nLoop).isChecked();
    return abLoops;
}

bool CRecorderWindow::IsRecording() const { return m_pSource && m_pSource->IsRecording(); }

QString CRecorderWindow::CursorText() const { return m_ui->labelCursor->text(); }

QString CRecorderWindow::SamplingText() const { return m_ui->labelSampling->text(); }

QString CRecorderWindow::IntervalsText() const { return m_ui->labelIntervals->text(); }

QString CRecorderWindow::NoteText() const { return m_ui->labelNote->text(); }

void CRecorderWindow::Tell(const std::string& strText) {
    m_system.Shell().MessageBox(strText);
    TakeKeyboardBack();
}

// The shell's boxes and file dialogs belong to the main window, which is
// the active one once they close: the Recorder takes the keyboard back, so
// Stop (Alt+S) works right after Record's file dialog.
void CRecorderWindow::TakeKeyboardBack() {
    if (isVisible())
        activateWindow();
}

bool CRecorderWindow::AskFile(const CFileDialogRequest& request, std::string& strPath) {
    const bool bChosen = m_system.Shell().AskFileName(request, strPath);
    TakeKeyboardBack();
    return bChosen;
}

// --- recording ---

void CRecorderWindow::OnRecord() {
    if (IsRecording())
        return;
    const CRecordLoopSet abLoops = ChosenLoops();
    // With no loop chosen there would be nothing to record, so the user is told before any file is
    // asked for.
    if (std::none_of(abLoops.begin(), abLoops.end(), [](bool b) { return b; })) {
        Tell(kNoLoopsText);
        return;
    }
    // Without a source there is no link to record from.
    if (!m_pSource) {
        Tell(CTransferCommands::kPortNotOpenText);
        return;
    }
    std::string strPath;
    if (!AskWhereToSave(kFilter, strPath))
        return;
    std::string strError;
    if (!m_pSource->Start(abLoops, strPath, strError)) {
        Tell(strError);
        return;
    }
    // Starting drops any opened file; the chart now shows the live recording and follows its end.
    m_pOpened.reset();
    Chart().SetRecording(&m_pSource->Recording());
    Chart().SetFollowing(true);
    if (m_pExplorer)
        m_pExplorer->SetReplayWarning(SystemWarning());
    m_timer.start();
    UpdateControls();
    UpdateTexts();
}

void CRecorderWindow::OnStop() {
    if (!IsRecording())
        return;
    m_pSource->Stop();
    // One last refresh shows the final state, and because recording has ended it also stops the
    // timer and ends following.
    OnRefresh();
}

// While recording: the chart follows the present and shows each lane once
// it has changed; a recording that stopped by itself says why.
void CRecorderWindow::OnRefresh() {
    // The refresh does nothing while the chart shows an opened file instead of the live recording.
    if (!m_pSource || Shown() != &m_pSource->Recording())
        return;
    m_pSource->Tick();
    AddChangedLanes();
    Chart().OnRecordingGrown();
    // The reason is read after Tick, which may have stopped the recording; its box comes last, so
    // the window is already up to date behind it.
    const std::string strReason = m_pSource->TakeStopReason();
    if (!IsRecording()) {
        m_timer.stop();
        Chart().SetFollowing(false);
    }
    UpdateControls();
    UpdateTexts();
    UpdateExplorer();
    if (!strReason.empty())
        Tell(strReason);
}

// --- files ---

void CRecorderWindow::SetFiles(CRecordingFiles files) {
    m_files = std::move(files);
    UpdateControls();
}

void CRecorderWindow::OnOpen() {
    // Opening needs a reader callback and no recording running.
    if (IsRecording() || !m_files.fnRead)
        return;
    CFileDialogRequest request;
    request.strDefExt = "vcd";
    request.strFilter = kFilter;
    request.nFlags = kFileHideReadOnly;
    std::string strPath;
    if (!AskFile(request, strPath))
        return;
    auto pRecording = std::make_unique<CRecording>();
    std::string strError;
    // The new recording is shown only if reading worked; on failure the recording already shown
    // stays.
    if (!m_files.fnRead(strPath, *pRecording, strError)) {
        Tell(strError);
        return;
    }
    ShowRecording(std::move(pRecording));
}

bool CRecorderWindow::AskWhereToSave(const char* szFilter, std::string& strPath) {
    CFileDialogRequest request;
    request.bOpen = false;
    request.strDefExt = "vcd";
    request.strFileName = "recording.vcd";
    request.strFilter = szFilter;
    request.nFlags = kFileHideReadOnly | kFileOverwritePrompt;
    return AskFile(request, strPath);
}

void CRecorderWindow::OnSaveAs() {
    if (IsRecording() || !Shown() || !m_files.fnWrite)
        return;
    std::string strPath;
    if (!AskWhereToSave(kSaveFilter, strPath))
        return;
    std::string strError;
    if (!m_files.fnWrite(strPath, *Shown(), strError))
        Tell(strError);
}

// --- showing a recording ---

void CRecorderWindow::ShowRecording(std::unique_ptr<CRecording> pRecording) {
    // Replacing m_pOpened frees the previously opened recording, and the chart is pointed at the
    // new one on the next line.
    m_pOpened = std::move(pRecording);
    Chart().SetRecording(m_pOpened.get());
    ShowLanes(*m_pOpened);
    UpdateControls();
    UpdateTexts();
    if (m_pExplorer)
        m_pExplorer->SetReplayWarning(SystemWarning());
}

// Lanes that never change say little; the markers and the channels that
// changed come first.
void CRecorderWindow::ShowLanes(const CRecording& recording) {
    std::vector<int> anLanes;
    // Marker lanes are always shown; channel lanes follow through AddChangedLanes.
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane)
        if (recording.Lanes()[nLane].eKind != ELaneKind::Channel)
            anLanes.push_back(nLane);
    Chart().SetLanes(anLanes);
    AddChangedLanes();
}

void CRecorderWindow::AddChangedLanes() {
    const CRecording* pRecording = Shown();
    if (!pRecording)
        return;
    std::vector<int> anChanged;
    // More than one change means the channel moved after its first state; a lane holding only its
    // first Off stays hidden.
    for (int nLane = 0; nLane < pRecording->LaneCount(); ++nLane)
        if (pRecording->Lanes()[nLane].eKind == ELaneKind::Channel &&
            pRecording->Changes(nLane).size() > 1)
            anChanged.push_back(nLane);
    Chart().AddLanes(anChanged);
}

// --- lanes ---

short CRecorderWindow::SelectedChannel() const {
    const int nLane = Chart().SelectedLane();
    if (!Shown() || nLane < 0)
        return -1;
    const CRecordedLane& lane = Shown()->Lanes()[nLane];
    if (lane.eKind != ELaneKind::Channel)
        return -1;
    // The index is rebuilt from the lane as loop * kChannelsPerLoop + channel.
    return static_cast<short>(lane.nLoop * CSystem::kChannelsPerLoop + lane.nChannel);
}

void CRecorderWindow::OnAddLanes() {
    // Once m_picker returns true, the chosen channel is read as the system's current index.
    if (!Shown() || !m_picker || !m_picker(this))
        return;
    const short nIndex = m_system.GetCurIndex();
    const int nLane = Shown()->LaneOf(ELaneKind::Channel, CSystem::LoopOf(nIndex),
                                      static_cast<short>(nIndex % CSystem::kChannelsPerLoop));
    // A channel whose loop was not recorded has no lane, so the user is told instead.
    if (nLane == CRecording::kNoLane) {
        Tell(QString(kNotRecordedText).arg(ToQString(ChannelNames::Channel(nIndex))).toStdString());
        return;
    }
    Chart().AddLanes({nLane});
    Chart().SelectRow(static_cast<int>(Chart().Lanes().size()) - 1);
}

void CRecorderWindow::OnAddDrivers() {
    const short nIndex = SelectedChannel();
    if (nIndex < 0) {
        Tell(kNoChannelText);
        return;
    }
    const CLogicGraph graph(m_system);
    std::vector<int> anLanes;
    // Drivers come from up to three levels back, and those whose loops were not recorded are
    // skipped.
    for (short nDriver : DrivingChannels(graph, nIndex, 3)) {
        const int nLane = Shown()->LaneOf(ELaneKind::Channel, CSystem::LoopOf(nDriver),
                                          static_cast<short>(nDriver % CSystem::kChannelsPerLoop));
        if (nLane != CRecording::kNoLane)
            anLanes.push_back(nLane);
    }
    Chart().AddLanes(anLanes);
}

// --- why at the cursor ---

void CRecorderWindow::OnExplain() {
    const short nIndex = SelectedChannel();
    if (nIndex < 0) {
        Tell(kNoChannelText);
        return;
    }
    // There is only one explorer: a later request points it at the new channel and brings it to
    // the front.
    if (m_pExplorer) {
        m_pExplorer->ShowChannel(nIndex);
        UpdateExplorer();
        m_pExplorer->raise();
        m_pExplorer->activateWindow();
        return;
    }
    auto* pView = new CLogicView(m_system, nullptr, nIndex, this);
    pView->setAttribute(Qt::WA_DeleteOnClose);
    pView->setWindowFlag(Qt::Window);
    pView->setModal(false);
    m_pExplorer = pView;
    CLogicReplay replay;
    // The facts are rebuilt from the shown recording at the cursor each time the view asks;
    // m_pFacts keeps the object alive because the returned callbacks read it.
    replay.fnFacts = [this] {
        m_pFacts = std::make_unique<CRecordedFacts>(*Shown(), Chart().CursorMs());
        return m_pFacts->Facts();
    };
    replay.fnLine = [this](const CLogicGraph& graph, const CLogicFacts& facts, short nChannel) {
        return ExplainAt(m_system, graph, *Shown(), facts, Chart().CursorMs(), nChannel);
    };
    replay.strWarning = SystemWarning();
    pView->SetReplay(std::move(replay));
    pView->show();
}

// The explorer reads the recording the chart shows at the cursor.
void CRecorderWindow::UpdateExplorer() {
    if (m_pExplorer && Shown())
        m_pExplorer->RefreshStates();
}

std::string CRecorderWindow::SystemWarning() const {
    const std::string& strRecorded = Shown()->Header().strSystemSha256;
    // No warning is given when the recording names no system hash, when no current hash can be
    // had, or when the two match.
    if (strRecorded.empty() || !m_fnSystemSha256 || strRecorded == m_fnSystemSha256())
        return std::string();
    return kOtherSystemText;
}

// --- the state of the window ---

void CRecorderWindow::UpdateControls() {
    const bool bRecording = IsRecording();
    const bool bShown = Shown() != nullptr;
    const bool bChannel = SelectedChannel() >= 0;
    m_ui->buttonRecord->setEnabled(!bRecording);
    m_ui->buttonStop->setEnabled(bRecording);
    m_ui->buttonOpen->setEnabled(!bRecording && m_files.fnRead);
    m_ui->buttonSaveAs->setEnabled(bShown && !bRecording && m_files.fnWrite);
    m_ui->groupLoops->setEnabled(!bRecording);
    for (QPushButton* pButton : {m_ui->buttonZoomIn, m_ui->buttonZoomOut, m_ui->buttonWhole,
                                 m_ui->buttonPrevious, m_ui->buttonNext, m_ui->buttonAddLanes})
        pButton->setEnabled(bShown);
    m_ui->buttonAddDrivers->setEnabled(bChannel);
    m_ui->buttonExplain->setEnabled(bChannel);
}

void CRecorderWindow::UpdateTexts() {
    const CRecordLoopSet abLoops = ChosenLoops();
    // The sampling text uses the checked boxes: with 3 loops, each loop is heard about every 3 ×
    // kLineMs ms. With none checked, 1 loop is assumed.
    const int nLoops = static_cast<int>(std::count(abLoops.begin(), abLoops.end(), true));
    m_ui->labelSampling->setText(
        QString("Sampling limit: a status line takes about %1 ms at 9600 baud, so with %2 "
                "loop(s) reporting each loop is heard about every %3 ms; a drop-out shorter "
                "than that cannot be seen.")
            .arg(kLineMs)
            .arg(std::max(nLoops, 1))
            .arg(std::max(nLoops, 1) * kLineMs));
    const CRecording* pRecording = Shown();
    QStringList astrIntervals;
    QStringList astrNotes;
    if (pRecording) {
        const CRecordingHeader& header = pRecording->Header();
        // Loop names come from the boxes' texts with the mnemonic & removed; loops with no
        // measured interval (0) are left out.
        for (int nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
            if (header.anReportIntervalMs[nLoop] > 0)
                astrIntervals << QString("%1 %2 ms")
                                     .arg(LoopBox(nLoop).text().remove('&'))
                                     .arg(header.anReportIntervalMs[nLoop]);
        if (!header.strNote.empty())
            astrNotes << ToQString(header.strNote);
        // The size is estimated from the change count, and that estimate decides whether the
        // large-file note appears.
        if (pRecording->ChangeCount() * kBytesPerChange > kLargeBytes)
            astrNotes << kLargeText;
    }
    m_ui->labelIntervals->setText("Measured report interval: " + (astrIntervals.isEmpty()
                                                                      ? QString("not measured yet")
                                                                      : astrIntervals.join(", ")));
    m_ui->labelNote->setText(astrNotes.join(" "));
    m_ui->labelNote->setVisible(!astrNotes.isEmpty());
}

void CRecorderWindow::UpdateScrollBar() {
    const int nRows = static_cast<int>(Chart().Lanes().size());
    QScrollBar& bar = *m_ui->scrollLanes;
    // Signals are blocked so that setting the range and value does not feed back into SetTopRow.
    const QSignalBlocker block(bar);
    bar.setRange(0, std::max(0, nRows - Chart().VisibleRows()));
    bar.setPageStep(Chart().VisibleRows());
    bar.setValue(Chart().TopRow());
}

void CRecorderWindow::closeEvent(QCloseEvent* pEvent) {
    // Closing stops a running recording first (OnStop does nothing otherwise) and closes the
    // explorer with the window.
    OnStop();
    if (m_pExplorer)
        m_pExplorer->close();
    QWidget::closeEvent(pEvent);
}
