/*
 * The dialog edits the current channel's six-term equation. The constructor finds each term's
 * controls by object name and wires them, then RefreshFromSystem loads the channel record into the
 * members through the type's presentation and shows them with DoDataExchange(false). Every user
 * change reads the fields back with DoDataExchange(true), which validates the channel numbers, and
 * then WriteEquation fills the system's preview record, from which the equation text and the lamps
 * are redrawn. StoreToSystem writes the same members into the current record instead. The lamp
 * timer runs only after SetLiveLogic, and done stops it before the dialog closes.
 */
#include "editors/BooleanEditor.h"

#include "diagnostics/LogicView.h"
#include "diagnostics/TermLamps.h"
#include "editors/FieldColour.h"
#include "editors/FocusRing.h"
#include "editors/ModuleLetterValidator.h"
#include "editors/SteppingBar.h"
#include "editors/TermScroll.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "reports/WhereUsedDlg.h"
#include "shell/FocusedButtonEnter.h"
#include "shell/HelpRouter.h"
#include "shell/Text.h"

#include "ui_BooleanEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace {

// Suffixes of the controls' and lamps' object names, for example "comboLoopA1". Index 0 to 2 is
// group A and 3 to 5 is group B, the split every loop below relies on.
const char* const kTermNames[CBooleanEditor::kTerms] = {"A1", "A2", "A3", "B1", "B2", "B3"};
const CRgb kAndColour{0, 255, 128};
const CRgb kOrColour{128, 255, 255};

// The presentation flips a stored flag where the type says so; the same flip
// brings a shown box back to the stored flag.
bool Present(bool bFlag, bool bInverted) { return bInverted ? !bFlag : bFlag; }

// Names and paints one operator label; the colour tells AND from OR at a glance.
void ShowOperator(QLabel& label, bool bAnd) {
    label.setText(bAnd ? "AND" : "OR");
    PaintField(label, bAnd ? kAndColour : kOrColour);
}

} // namespace

// The default callbacks run the where-used report and a read-only explorer with no live logic, on
// the equation being edited; the Set functions replace them.
CBooleanEditor::CBooleanEditor(CSystem& sys, QWidget* pParent)
    : QDialog(pParent), m_sys(sys), m_ui(std::make_unique<Ui::CBooleanEditor>()),
      m_whereUsed([&sys](QWidget* pParent) { ShowWhereUsedReport(sys, pParent); }),
      m_explorer([&sys](QWidget* pParent, short nIndex) {
          ShowLogicView(sys, nullptr, nIndex, pParent, {}, kReadOnlyText, true);
      }) {
    m_ui->setupUi(this);
    setProperty(CHelpRouter::kSectionProperty, "boolean-editor");
    // findChild returns null for a name the form lacks, so each of the seven names must exist for
    // every term.
    for (int i = 0; i < kTerms; ++i) {
        const QString strName = kTermNames[i];
        m_aTerm[i] = {findChild<QComboBox*>("comboLoop" + strName),
                      findChild<QCheckBox*>("checkNot" + strName),
                      findChild<QCheckBox*>("checkPr" + strName),
                      findChild<QLineEdit*>("editModule" + strName),
                      findChild<QLineEdit*>("editChannel" + strName),
                      findChild<QScrollBar*>("scroll" + strName),
                      findChild<QLineEdit*>("editTermLabel" + strName)};
        CFocusRing::Attach(*m_aTerm[i].pScroll);
        // The validator asks the term's loop box for its index on each check, so the accepted
        // letters follow a loop chosen after construction; it is parented to the field, which
        // deletes it.
        m_aTerm[i].pModule->setValidator(new CModuleLetterValidator(
            [this, i] { return static_cast<short>(m_aTerm[i].pLoop->currentIndex()); },
            m_aTerm[i].pModule));
    }
    m_ui->buttonType->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_ui->buttonWhereUsed->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->buttonExplorer->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    CFocusedButtonEnter::Install(*this);
    // Programmatic setCurrentIndex and setChecked emit neither activated nor clicked, so
    // connecting before OnInitDialog does not trigger OnTermLoopChanged or previews while the
    // dialog loads.
    ConnectControls();
    OnInitDialog();
    // Lamps exist from here on, without a live source; the preview run by OnInitDialog came before
    // this, which is why RefreshLamps checks for null.
    MakeLamps(nullptr);
    m_lampTimer.setInterval(kLampPeriod);
    connect(&m_lampTimer, &QTimer::timeout, this, &CBooleanEditor::RefreshLamps);
}

// Collects the term, group, result and channel lamp labels, for example "lampB2", and lights them
// at once from the current preview.
void CBooleanEditor::MakeLamps(CLiveLogic* pLive) {
    CTermLamps::CLamps lamps;
    for (int i = 0; i < kTerms; ++i)
        lamps.apTerm[i] = findChild<QLabel*>(QString("lamp") + kTermNames[i]);
    lamps.apGroup = {m_ui->lampGroupA, m_ui->lampGroupB};
    lamps.pResult = m_ui->lampResult;
    lamps.pChannel = m_ui->lampChannel;
    // The old lamps object is destroyed before the new one is built, so the two never exist
    // together over the same labels.
    m_pLamps.reset();
    m_pLamps = std::make_unique<CTermLamps>(pLive, lamps);
    RefreshLamps();
}

// Rebuilds the lamps with the live source and starts the timer; each timeout repaints them every
// kLampPeriod milliseconds.
void CBooleanEditor::SetLiveLogic(CLiveLogic* pLive) {
    MakeLamps(pLive);
    m_lampTimer.start();
}

void CBooleanEditor::RefreshLamps() {
    // The preview record carries the unsaved edit, so the lamps show the equation as typed rather
    // than as stored.
    if (m_pLamps)
        m_pLamps->Refresh(m_sys.Preview(), m_sys.GetCurIndex());
}

// The loops go back before anything is stored or sent.
void CBooleanEditor::done(int nResult) {
    // The timer stops before the lamps are released, so no refresh runs on released lamps.
    m_lampTimer.stop();
    if (m_pLamps)
        m_pLamps->ReleaseAll();
    QDialog::done(nResult);
}

// Closing the dialog takes the focus from a field, which would otherwise
// look up a label while the dialog is half destroyed.
CBooleanEditor::~CBooleanEditor() {
    // Removes every connection from the term fields to this dialog, so editingFinished can no
    // longer reach ShowTypedLabel.
    for (const TermControls& term : m_aTerm) {
        disconnect(term.pModule, nullptr, this, nullptr);
        disconnect(term.pChannel, nullptr, this, nullptr);
    }
}

void CBooleanEditor::ConnectControls() {
    for (int i = 0; i < kTerms; ++i) {
        const TermControls& term = m_aTerm[i];
        // Each lambda captures its term index, so one handler serves all six terms.
        connect(term.pScroll, &QAbstractSlider::actionTriggered, this,
                [this, i](int nAction) { OnTermScroll(i, nAction); });
        connect(term.pLoop, &QComboBox::activated, this, [this, i] { OnTermLoopChanged(i); });
        connect(term.pModule, &QLineEdit::editingFinished, this, [this, i] { ShowTypedLabel(i); });
        connect(term.pChannel, &QLineEdit::editingFinished, this, [this, i] { ShowTypedLabel(i); });
        connect(term.pNot, &QCheckBox::clicked, this, &CBooleanEditor::RefreshPreview);
        connect(term.pPr, &QCheckBox::clicked, this, &CBooleanEditor::RefreshPreview);
    }
    for (QCheckBox* pBox : {m_ui->checkEquationNot, m_ui->checkGroupNotA, m_ui->checkGroupNotB})
        connect(pBox, &QCheckBox::clicked, this, &CBooleanEditor::RefreshPreview);
    connect(m_ui->buttonType, &QToolButton::clicked, this, &CBooleanEditor::OnTypeButton);
    connect(m_ui->buttonWhereUsed, &QToolButton::clicked, this, &CBooleanEditor::OnWhereUsed);
    connect(m_ui->buttonExplorer, &QToolButton::clicked, this, &CBooleanEditor::OnExplorer);
    connect(m_ui->buttonCopy, &QPushButton::clicked, this, &CBooleanEditor::OnCopy);
    connect(m_ui->buttonCut, &QPushButton::clicked, this, &CBooleanEditor::OnCut);
    connect(m_ui->buttonPaste, &QPushButton::clicked, this, &CBooleanEditor::OnPaste);
    // OK goes through the overridden accept, which can keep the dialog open when validation fails.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CBooleanEditor::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CBooleanEditor::reject);
}

// A channel without an equation offers its own loop in every term, where
// most of its sources will be. The typing starts at the first term's module
// letter, the field a technician fills first.
void CBooleanEditor::OnInitDialog() {
    // The labels, type name and field values are shown before the focus is set.
    ShowOperatorLabels();
    ShowTypeName();
    RefreshFromSystem();
    ShowHeaderColours();
    m_aTerm[0].pModule->setFocus();
    m_aTerm[0].pModule->selectAll();
    // A defined equation keeps the loops decoded from its sources.
    if (m_sys.IsCurEquationDefined())
        return;
    for (int i = 0; i < kTerms; ++i) {
        m_anTermLoop[i] = m_sys.GetCurLoop();
        m_aTerm[i].pLoop->setCurrentIndex(m_anTermLoop[i]);
        ShowTermLoopColour(i);
    }
    // The bar ranges depend on the term loops just changed, so they are set again.
    SetScrollPositions();
}

// --- data exchange ---

bool CBooleanEditor::ReadTermChannel(int nTerm) {
    QLineEdit& field = *m_aTerm[nTerm].pChannel;
    bool bInteger = false;
    // The text is trimmed before parsing, so " 3 " reads as 3; "abc" gets the first message and
    // "0" the second.
    const int nValue = field.text().trimmed().toInt(&bInteger);
    const char* szMessage = nullptr;
    if (!bInteger)
        szMessage = "Please enter an integer.";
    else if (nValue < 1 || nValue > CSystem::kChannelsPerModule)
        szMessage = "Please enter an integer between 1 and 10.";
    if (szMessage) {
        m_sys.Shell().MessageBox(szMessage, EBoxButtons::Ok, EBoxIcon::Exclamation);
        field.setFocus();
        field.selectAll();
        return false;
    }
    // Only a number from 1 to kChannelsPerModule reaches the member.
    m_anTermChannel[nTerm] = static_cast<short>(nValue);
    return true;
}

// In the read direction the terms are read in order and the first bad channel number stops the
// read, so the terms before it are already updated in the members. The header fields, labels and
// equation text are only ever written to the form.
bool CBooleanEditor::DoDataExchange(bool bSaveAndValidate) {
    if (!bSaveAndValidate) {
        for (int i = 0; i < kTerms; ++i)
            ShowTerm(i);
        m_ui->editChannel->setText(QString::number(m_nChannel));
        m_ui->editModule->setText(ToQString(m_strModule));
        m_ui->checkGroupNotA->setChecked(m_bShownGroupNotA);
        m_ui->checkGroupNotB->setChecked(m_bShownGroupNotB);
        m_ui->checkEquationNot->setChecked(m_bShownEquationNot);
        m_ui->editChannelLabel->setText(ToQString(m_strChannelLabel));
        m_ui->checkPowerUp->setChecked(m_bPowerUpOn);
        m_ui->checkOutput->setChecked(m_bOutput);
        m_ui->checkLatch->setChecked(m_bMomentaryLatch);
        m_ui->editModuleLabel->setText(ToQString(m_strModuleLabel));
        m_ui->editLoopName->setText(ToQString(m_strLoopName));
        m_ui->editEquation->setPlainText(ToQString(m_strEquation));
        return true;
    }
    for (int i = 0; i < kTerms; ++i) {
        if (!ReadTermChannel(i))
            return false;
        m_astrTermModule[i] = FromQString(m_aTerm[i].pModule->text());
        // The shown state is kept, not the stored flag; WriteEquation converts it back.
        ShownTermNot(i) = m_aTerm[i].pNot->isChecked();
        TermPr(i) = m_aTerm[i].pPr->isChecked();
        m_anTermLoop[i] = static_cast<short>(m_aTerm[i].pLoop->currentIndex());
    }
    m_bShownGroupNotA = m_ui->checkGroupNotA->isChecked();
    m_bShownGroupNotB = m_ui->checkGroupNotB->isChecked();
    m_bShownEquationNot = m_ui->checkEquationNot->isChecked();
    m_bPowerUpOn = m_ui->checkPowerUp->isChecked();
    m_bOutput = m_ui->checkOutput->isChecked();
    m_bMomentaryLatch = m_ui->checkLatch->isChecked();
    return true;
}

void CBooleanEditor::ShowTerm(int nTerm) {
    const TermControls& term = m_aTerm[nTerm];
    term.pChannel->setText(QString::number(m_anTermChannel[nTerm]));
    term.pModule->setText(ToQString(m_astrTermModule[nTerm]));
    term.pNot->setChecked(ShownTermNot(nTerm));
    term.pPr->setChecked(TermPr(nTerm));
    term.pLabel->setText(ToQString(m_astrTermLabel[nTerm]));
}

// All header fields take the colour of the channel's own loop; term labels take their term's loop
// colour.
void CBooleanEditor::ShowHeaderColours() {
    const CRgb colour = CSystem::GetLoopColour(m_sys.GetCurLoop());
    QWidget* const apFields[] = {m_ui->editModule,      m_ui->editChannelLabel, m_ui->editChannel,
                                 m_ui->editModuleLabel, m_ui->editLoopName,     m_ui->editEquation};
    for (QWidget* pField : apFields)
        PaintField(*pField, colour);
}

void CBooleanEditor::ShowTermLoopColour(int nTerm) {
    PaintField(*m_aTerm[nTerm].pLabel, CSystem::GetLoopColour(m_anTermLoop[nTerm]));
}

// The label of the channel an entry names in a loop; empty for no term.
std::string CBooleanEditor::EntryLabel(const CTermEntry& entry, short nLoop) const {
    // The module letter and channel number become zero-based indexes: entry 'C', 4 asks for module
    // 2, channel 3 of the loop.
    if (!entry.HasModule() || entry.nChannel < 1 || entry.nChannel > CSystem::kChannelsPerModule)
        return "";
    return m_sys.GetChannelLabel(static_cast<short>(entry.cModule - 'A'),
                                 static_cast<short>(entry.nChannel - 1), nLoop);
}

std::string CBooleanEditor::TermLabel(int nTerm) const {
    const short nLoop = m_anTermLoop[nTerm];
    return EntryLabel(
        CTermScroll::Normalised(m_astrTermModule[nTerm], m_anTermChannel[nTerm], nLoop), nLoop);
}

// Leaving a term's letter or number field shows the label of what was typed
// at once. The fields are only looked at, not validated: a number being
// retyped is no error yet, and the validating read comes with the next
// preview, store or scroll.
void CBooleanEditor::ShowTypedLabel(int nTerm) {
    // Reads the raw fields without validating. A number outside 1 to kChannelsPerModule, or no
    // number at all, goes to Normalised as 0, and the label shown is recomputed from the fields as
    // they stand.
    const TermControls& term = m_aTerm[nTerm];
    bool bInteger = false;
    const int nNumber = term.pChannel->text().trimmed().toInt(&bInteger);
    const short nLoop = static_cast<short>(term.pLoop->currentIndex());
    const bool bNumber = bInteger && nNumber >= 1 && nNumber <= CSystem::kChannelsPerModule;
    const CTermEntry entry = CTermScroll::Normalised(
        FromQString(term.pModule->text()), static_cast<short>(bNumber ? nNumber : 0), nLoop);
    m_astrTermLabel[nTerm] = EntryLabel(entry, nLoop);
    term.pLabel->setText(ToQString(m_astrTermLabel[nTerm]));
}

// --- from and to the system ---

void CBooleanEditor::RefreshFromSystem() {
    // The loops come first because the term labels and bar positions below are computed from
    // m_anTermLoop.
    LoadTermLoops();
    const CChannelRecord& record = m_sys.CurRecord();
    for (int i = 0; i < kTerms; ++i) {
        const short nSource = i < 3 ? record.m_anTermA[i] : record.m_anTermB[i - 3];
        m_astrTermModule[i] = CSystem::TermModuleLetter(nSource);
        m_anTermChannel[i] = CSystem::TermChannelNumber(nSource);
    }
    // Channel and module are shown one-based and as a letter.
    m_nChannel = static_cast<short>(m_sys.GetCurChannel() + 1);
    m_strModule = std::string(1, CSystem::ModuleLetter(m_sys.GetCurModule()));

    const short nType = m_sys.GetCurEquationType();
    // With an inverting type a stored flag of true shows as an unchecked box, and WriteEquation
    // applies the same flip on the way back.
    const bool bTermInverted = CSystem::IsTermNotInverted(nType);
    for (int i = 0; i < 3; ++i) {
        m_abShownNotA[i] = Present(record.m_abTermNotA[i] != 0, bTermInverted);
        m_abShownNotB[i] = Present(record.m_abTermNotB[i] != 0, bTermInverted);
    }
    m_bShownGroupNotA = Present(record.m_bGroupNotA != 0, CSystem::IsGroupNotInverted(nType));
    m_bShownGroupNotB = Present(record.m_bGroupNotB != 0, CSystem::IsGroupNotInverted(nType));
    m_bShownEquationNot = Present(record.m_bEquationNot != 0, CSystem::IsWholeNotInverted(nType));

    m_strChannelLabel = m_sys.GetCurChannelLabel();
    for (int i = 0; i < kTerms; ++i)
        m_astrTermLabel[i] = TermLabel(i);
    m_bPowerUpOn = record.m_bPowerUpOn != 0;
    m_bOutput = record.m_bOutput != 0;
    m_bMomentaryLatch = record.m_bMomentaryLatch != 0;
    // The module label is cut to kLabelLength characters.
    m_strModuleLabel = m_sys.GetCurModuleLabel().substr(0, CSystem::kLabelLength);
    m_strLoopName = m_sys.GetCurLoopName();
    for (int i = 0; i < 3; ++i) {
        m_abTermPrA[i] = record.m_abTermPrA[i] != 0;
        m_abTermPrB[i] = record.m_abTermPrB[i] != 0;
    }
    // Bars, then fields, then preview: the preview reads the fields just shown.
    SetScrollPositions();
    DoDataExchange(false);
    RefreshPreview();
}

// The inverse of RefreshFromSystem's decoding, driven by the type current when called.
void CBooleanEditor::WriteEquation(CChannelRecord& record) const {
    const short nType = m_sys.GetCurEquationType();
    const bool bTermInverted = CSystem::IsTermNotInverted(nType);
    for (int i = 0; i < 3; ++i) {
        record.m_abTermNotA[i] = Present(m_abShownNotA[i], bTermInverted);
        record.m_abTermNotB[i] = Present(m_abShownNotB[i], bTermInverted);
        record.m_abTermPrA[i] = m_abTermPrA[i];
        record.m_abTermPrB[i] = m_abTermPrB[i];
    }
    record.m_bGroupNotA = Present(m_bShownGroupNotA, CSystem::IsGroupNotInverted(nType));
    record.m_bGroupNotB = Present(m_bShownGroupNotB, CSystem::IsGroupNotInverted(nType));
    record.m_bEquationNot = Present(m_bShownEquationNot, CSystem::IsWholeNotInverted(nType));
    for (int i = 0; i < kTerms; ++i) {
        const CTermEntry entry =
            CTermScroll::Normalised(m_astrTermModule[i], m_anTermChannel[i], m_anTermLoop[i]);
        // Each term is normalised within its own loop and encoded as one source value that carries
        // the loop, which LoadTermLoops decodes with TermLoop.
        const short nSource = CTermScroll::Source(entry, m_anTermLoop[i]);
        if (i < 3)
            record.m_anTermA[i] = nSource;
        else
            record.m_anTermB[i - 3] = nSource;
    }
}

// Power-up goes straight into the record; output and latch go through the internal-loop rule
// below.
bool CBooleanEditor::StoreToSystem() {
    if (!DoDataExchange(true))
        return false;
    m_sys.CurRecord().m_bPowerUpOn = m_bPowerUpOn;
    m_sys.SetModified();
    WriteEquation(m_sys.CurRecord());
    StoreOutputAndLatch();
    return true;
}

// VIRTUAL and TIMER channels are internal: they always drive their state and
// never latch a switch.
void CBooleanEditor::StoreOutputAndLatch() {
    const short nLoop = m_sys.GetCurLoop();
    // Loop 2 or 3 forces the output on and the latch off whatever the boxes show.
    const bool bInternal = nLoop == 2 || nLoop == 3;
    m_sys.SetOutput(bInternal || m_bOutput);
    m_sys.SetMomentaryLatch(!bInternal && m_bMomentaryLatch);
}

bool CBooleanEditor::StoreAndConfirm() {
    if (!StoreToSystem())
        return false;
    // The question appears only for a defined equation on loop 0 or 1 with both latch and output
    // off; Yes ticks the box and the output is stored again below.
    const bool bVehicleLoop = m_sys.GetCurLoop() == 0 || m_sys.GetCurLoop() == 1;
    if (m_sys.IsCurEquationDefined() && !m_bMomentaryLatch && !m_bOutput && bVehicleLoop &&
        m_sys.Shell().MessageBox(kOutputQuestionText, EBoxButtons::YesNo, EBoxIcon::Question) ==
            EBoxAnswer::Yes) {
        m_bOutput = true;
        m_ui->checkOutput->setChecked(true);
    }
    StoreOutputAndLatch();
    return true;
}

// Only the preview record is written, so a preview never changes the channel; a failed read leaves
// the old text and lamps.
void CBooleanEditor::RefreshPreview() {
    if (!DoDataExchange(true))
        return;
    WriteEquation(m_sys.Preview());
    m_strEquation = m_sys.PreviewEquationText();
    m_ui->editEquation->setPlainText(ToQString(m_strEquation));
    RefreshLamps();
}

// --- term loops and bars ---

void CBooleanEditor::LoadTermLoops() {
    const CChannelRecord& record = m_sys.CurRecord();
    for (int i = 0; i < kTerms; ++i) {
        // Terms 0 to 2 decode loops from group A's sources, terms 3 to 5 from group B's.
        m_anTermLoop[i] = CSystem::TermLoop(i < 3 ? record.m_anTermA[i] : record.m_anTermB[i - 3]);
        m_aTerm[i].pLoop->setCurrentIndex(m_anTermLoop[i]);
        ShowTermLoopColour(i);
    }
}

void CBooleanEditor::ReadTermLoops() {
    for (int i = 0; i < kTerms; ++i)
        m_anTermLoop[i] = static_cast<short>(m_aTerm[i].pLoop->currentIndex());
}

void CBooleanEditor::SetScrollPositions() {
    for (int i = 0; i < kTerms; ++i) {
        QScrollBar& bar = *m_aTerm[i].pScroll;
        // The range starts at -1, one below the first channel index, and a page step moves one
        // module's worth of channels.
        bar.setRange(-1, CSystem::GetLastChannelIndex(m_anTermLoop[i]));
        bar.setPageStep(CSystem::kChannelsPerModule);
        bar.setValue(CTermScroll::Position(
            CTermScroll::Normalised(m_astrTermModule[i], m_anTermChannel[i], m_anTermLoop[i])));
    }
}

// Qt has moved the slider by its own step when the action is announced but
// not yet the value; setting the slider position here replaces Qt's step
// with the term's rule.
void CBooleanEditor::OnTermScroll(int nTerm, int nAction) {
    QScrollBar& bar = *m_aTerm[nTerm].pScroll;
    // Qt's proposed thumb position is captured before the read, because a failed read resets the
    // slider to its value and shows a message.
    const int nThumb = bar.sliderPosition();
    if (!DoDataExchange(true)) {
        bar.setSliderPosition(bar.value());
        return;
    }
    const short nLoop = m_anTermLoop[nTerm];
    // The first term gets its own stepping rule through the flag.
    const CTermEntry entry = CTermScroll::Step(
        ToScrollAction(nAction),
        CTermScroll::Normalised(m_astrTermModule[nTerm], m_anTermChannel[nTerm], nLoop), nTerm == 0,
        nThumb, nLoop);
    // The entry's letter and number replace the typed fields, so the bar, the fields and the label
    // all show the same position.
    m_astrTermModule[nTerm] = std::string(1, entry.cModule);
    m_anTermChannel[nTerm] = entry.nChannel;
    m_astrTermLabel[nTerm] = TermLabel(nTerm);
    bar.setSliderPosition(CTermScroll::Position(entry));
    ShowTerm(nTerm);
    RefreshPreview();
}

// The term keeps its module letter and channel number, so it names the same
// position in the loop just chosen.
void CBooleanEditor::OnTermLoopChanged(int nTerm) {
    // The combo has already changed, so its loop and colour are taken even when the read below
    // fails.
    ReadTermLoops();
    ShowTermLoopColour(nTerm);
    if (!DoDataExchange(true))
        return;
    m_astrTermLabel[nTerm] = TermLabel(nTerm);
    m_aTerm[nTerm].pLabel->setText(ToQString(m_astrTermLabel[nTerm]));
    SetScrollPositions();
    RefreshPreview();
}

// --- operators and type ---

void CBooleanEditor::ShowOperatorLabels() {
    const bool bAndWithin = m_sys.IsCurTypeAndWithinGroups();
    for (QLabel* pLabel : {m_ui->labelOperatorA1, m_ui->labelOperatorA2, m_ui->labelOperatorB1,
                           m_ui->labelOperatorB2})
        ShowOperator(*pLabel, bAndWithin);
    ShowOperator(*m_ui->labelOperatorBetween, m_sys.IsCurTypeAndBetweenGroups());
}

void CBooleanEditor::ShowTypeName() {
    m_ui->editTypeName->setText(ToQString(m_sys.GetCurEquationTypeName()));
}

// Stored before and after the switch: the flags pass through the old
// presentation and back through the new one, so only the type changes.
void CBooleanEditor::OnTypeButton() {
    if (!StoreToSystem())
        return;
    // A failed first store leaves the type unchanged.
    m_sys.NextCurEquationType();
    ShowOperatorLabels();
    RefreshFromSystem();
    // The reloaded fields are stored again so the record matches them under the new type.
    StoreToSystem();
    ShowTypeName();
}

// --- buttons ---

void CBooleanEditor::OnWhereUsed() { m_whereUsed(this); }

void CBooleanEditor::OnExplorer() { m_explorer(this, m_sys.GetCurIndex()); }

// COPY and CUT take what the dialog shows; fields that fail validation stop
// them before anything reaches the clipboard or the channel.
void CBooleanEditor::OnCopy() {
    if (!StoreAndConfirm())
        return;
    // The buffer gets the stored equation, so a validation failure copies nothing.
    m_sys.CopyEquation();
    m_sys.Shell().SetStatusText(kCopiedText);
}

void CBooleanEditor::OnCut() {
    if (!StoreAndConfirm())
        return;
    m_sys.CopyEquation();
    // The current equation is cleared only after it reached the buffer, then reloaded into the
    // fields.
    m_sys.ClearCurEquation();
    RefreshFromSystem();
    m_sys.Shell().SetStatusText(kCutText);
}

void CBooleanEditor::OnPaste() {
    // No read happens first: the fields are reloaded from the record, so edits not yet stored are
    // dropped.
    m_sys.PasteCurEquation();
    RefreshFromSystem();
    m_sys.Shell().SetStatusText(kPastedText);
}

void CBooleanEditor::accept() {
    if (!DoDataExchange(true))
        return;
    // The dialog closes first, which stops the lamps; StoreAndConfirm's own read then passes
    // because the same fields were just validated, and its question appears after the close.
    QDialog::accept();
    StoreAndConfirm();
}
