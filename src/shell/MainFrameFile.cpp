/*
 * Handles the system file commands of the main window: opening, Save As and importing or exporting
 * the system as DVX, old ZLV and JSON text files, writing the working files and the module
 * library, and the documentation windows in the MDI area with saving their sheets. Every dialog
 * and box goes through m_shell, so a handler fills a CFileDialogRequest, asks for a name, then
 * settles the final path with FinalSavePath or FinalTextPath before writing. Open and Import text
 * first offer to save unsaved changes through OfferSave. Imports and Clear all run inside a
 * CHistoryStep, while opening a system starts a new undo history.
 */
#include "shell/MainFrame.h"

#include "link/ControllerProtocol.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "model/SystemHistory.h"
#include "model/Trim.h"
#include "moduletypes/ModuleTypes.h"
#include "reports/DocumentationView.h"
#include "shell/CommandIds.h"
#include "shell/DocumentationWindow.h"
#include "shell/Settings.h"
#include "shell/SystemUndo.h"
#include "shell/Text.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>

#include <cctype>
#include <vector>

namespace {

const char* const kSaveQuestion = "Changes have been made. Do you wish to save?";
const char* const kTextFileFilter = "System as text (*.json) | *.json | All Files | *.* ||";
const char* const kSheetFileFilter =
    "Excel Workbook (*.xlsx) | *.xlsx | Corvel Sheet (*.VTS) | *.VTS | All Files | *.* ||";

// Stored paths may come from another platform, so both separators count.
std::size_t NameStart(const std::string& strPath) {
    // Returns the index just past the last separator of either kind, e.g. 7 for "C:\DIR/SYS.DVX",
    // and 0 for a bare name.
    auto nSeparator = strPath.find_last_of("/\\");
    return nSeparator == std::string::npos ? 0 : nSeparator + 1;
}

// Native path text as 8-bit model text, for labels and the stored path.
std::string ModelText(const std::string& strNative) {
    return FromQString(PathToQString(strNative));
}

std::string NativePath(const std::string& strModel) { return PathFromQString(ToQString(strModel)); }

// The stored path with the extension of another format: the system keeps
// its name in every format it is written in.
std::string WithExtension(const std::string& strPath, const std::string& strExt) {
    // An empty stored path stays empty, so the dialog suggests no name at all.
    if (strPath.empty())
        return strPath;
    auto nDot = strPath.rfind('.');
    // A dot before the name's start belongs to a folder: "DIR.X/SYS" gives "DIR.X/SYS.json", while
    // "SYS.DVX" gives "SYS.json".
    if (nDot == std::string::npos || nDot < NameStart(strPath))
        return strPath + strExt;
    return strPath.substr(0, nDot) + strExt;
}

// Both system file formats are opened the same way: every file of the
// extension offered, starting in the folder of the system file.
CFileDialogRequest OpenSystemFileRequest(const std::string& strTitle, const std::string& strExt,
                                         const std::string& strFilter,
                                         const std::string& strFileDir) {
    CFileDialogRequest request;
    request.strTitle = strTitle;
    request.strDefExt = strExt;
    // The pattern as the file name makes the dialog list every file of the extension.
    request.strFileName = "*." + strExt;
    request.strFilter = strFilter;
    request.strInitialDir = NativePath(strFileDir);
    request.nFlags = kFileHideReadOnly;
    return request;
}

} // namespace

// Cancelling the dialog or declining to replace an existing file gives Cancelled; a failed write
// gives Failed with the stored path, labels and modified flag left as they were.
CMainFrame::ESaveResult CMainFrame::SaveSystemAs() {
    m_shell.Trace("Write Current file name " + m_system.GetFilePath() + "\n");
    CFileDialogRequest request;
    request.bOpen = false;
    request.strTitle = "Save As";
    request.strDefExt = "DVX";
    request.strFileName = NativePath(m_system.GetFilePath());
    request.nFlags = kFileHideReadOnly | kFileOverwritePrompt;
    std::string strChosen;
    if (!m_shell.AskFileName(request, strChosen))
        return ESaveResult::Cancelled;
    std::string strPath = FinalSavePath(strChosen, ".DVX");
    if (strPath.empty())
        return ESaveResult::Cancelled;
    m_shell.Trace("Write File name = " + strPath + "\n");
    if (!m_system.SaveSystemFile(strPath))
        return ESaveResult::Failed;
    // The path, file label and modified flag change only after the file has been written.
    m_system.SetFilePath(ModelText(strPath));
    UpdateTitle();
    m_shell.SetStatusText(strPath + " file has been written");
    // The file label is the title of the name as typed (trimmed), cut to CSystem::kLabelLength
    // characters.
    std::string strTitle = ModelText(CSystem::FileTitle(Trimmed(strChosen)));
    m_shell.Trace("File write of title: " + strTitle + "\n");
    m_system.SetSysLabel(CSystem::SysLabelFileName, strTitle.substr(0, CSystem::kLabelLength));
    m_system.ClearModified();
    m_pUndo->Rebase();
    UpdateTitle();
    // The labels go out last, after the file label above has been set.
    SendSysLabelsToController();
    return ESaveResult::Saved;
}

// Example with ".DVX": " dir/sys " is trimmed to "dir/sys", only the file name is put in capitals
// ("dir/SYS"), and the extension is appended to give "dir/SYS.DVX"; an empty name becomes
// "TEMP.DVX". Because the name part is in capitals, a typed ".dvx" already matches and is not
// doubled.
std::string CMainFrame::FinalSavePath(const std::string& strChosen, const std::string& strExt) {
    std::string strPath = Trimmed(strChosen);
    if (strPath.empty())
        strPath = "TEMP";
    for (std::size_t i = NameStart(strPath); i < strPath.size(); ++i)
        strPath[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(strPath[i])));
    // The size test keeps the compare from starting before the beginning of a name shorter than
    // the extension.
    if (strPath.size() < strExt.size() ||
        strPath.compare(strPath.size() - strExt.size(), strExt.size(), strExt) != 0)
        strPath += strExt;
    // The dialog asked about the name it was given; a file under the final
    // name is another file on a case-sensitive file system.
    if (strPath != Trimmed(strChosen) &&
        QFileInfo::exists(PathToQString(m_system.LaunchPath(strPath))) &&
        m_shell.MessageBox(strPath + " already exists.\nDo you want to replace it?",
                           EBoxButtons::YesNo, EBoxIcon::Exclamation) != EBoxAnswer::Yes)
        return {};
    return strPath;
}

// The controller keeps the system labels, the file label among them, in step
// with the file just written.
void CMainFrame::SendSysLabelsToController() {
    // Nothing is sent without an open port and a protocol object.
    if (!IsPortOpen() || !m_pComm)
        return;
    // The link is continued even when sending fails, and the wait indicator is closed before that.
    PauseLink();
    if (!m_pComm->SendSysLabels())
        ReportTransmitError();
    CloseWaitIndicator();
    ContinueLink();
}

void CMainFrame::OnFileSaveSystemAs() { SaveSystemAs(); }

// Returns true when nothing is modified, when the technician declines to save, and when Save As is
// cancelled; only a failed write gives false.
bool CMainFrame::OfferSave() {
    if (!m_system.IsModified() || m_shell.MessageBox(kSaveQuestion, EBoxButtons::YesNo,
                                                     EBoxIcon::Question) != EBoxAnswer::Yes)
        return true;
    return SaveSystemAs() != ESaveResult::Failed;
}

void CMainFrame::OnFileOpenSystem() {
    // The title is refreshed before the question, so the save question is asked under the current
    // title.
    UpdateTitle();
    m_shell.Trace("Read Current file name " + m_system.GetFilePath() + "\n");
    if (!OfferSave())
        return;
    CFileDialogRequest request = OpenSystemFileRequest(
        "Open", "DVX", "DVX (*.DVX) | *.DVX | All Files | *.* ||", m_system.GetFileDir());
    m_shell.Trace("Read Current file path =" + request.strInitialDir + "\n");
    std::string strPath;
    if (m_shell.AskFileName(request, strPath))
        OpenSystemFile(strPath);
}

// On failure only the title is refreshed. On success the title comes from the path and a new undo
// history starts, so undo cannot reach back into the system that was replaced.
void CMainFrame::OpenSystemFile(const std::string& strPath) {
    if (!m_system.OpenSystemFile(strPath)) {
        UpdateTitle();
        return;
    }
    m_system.SetFileTitle(ModelText(CSystem::FileTitle(strPath)));
    m_pUndo->StartNewHistory();
    UpdateTitle();
}

void CMainFrame::OnImportZlv() {
    m_shell.Trace("Import zlv file name " + m_system.GetFilePath() + "\n");
    CFileDialogRequest request = OpenSystemFileRequest(
        "Import ZLV file", "ZLV", "OLD ZLV (*.ZLV) | *.ZLV | All Files | *.* ||",
        m_system.GetFileDir());
    m_shell.Trace("Inport zlv file path =" + request.strInitialDir + "\n");
    std::string strPath;
    if (m_shell.AskFileName(request, strPath))
        ImportZlvFile(strPath);
}

void CMainFrame::ImportZlvFile(const std::string& strPath) {
    // The step stays open until the function returns, so the import and the title update make one
    // undoable step.
    CHistoryStep step(&History(), "Import ZLV file");
    m_system.ImportOldFile(strPath);
    UpdateTitle();
}

void CMainFrame::OpenCommandLineFile(const std::string& strPath) {
    const QFileInfo file(PathToQString(strPath));
    if (!file.exists()) {
        m_shell.MessageBox("Could not find the file " + strPath + "\nNothing has been opened.",
                           EBoxButtons::Ok, EBoxIcon::Exclamation);
        return;
    }
    // The suffix is compared without regard to case: "sys.zlv" is imported as ZLV and "SYS.JSON"
    // as text; any other suffix, or none, is opened as a system file.
    if (file.suffix().compare("ZLV", Qt::CaseInsensitive) == 0)
        ImportZlvFile(strPath);
    else if (file.suffix().compare("json", Qt::CaseInsensitive) == 0)
        ImportTextFile(strPath);
    else
        OpenSystemFile(strPath);
}

// The text replaces the whole system, so unsaved changes are offered for
// saving first, as Open does.
void CMainFrame::OnImportText() {
    UpdateTitle();
    if (!OfferSave())
        return;
    CFileDialogRequest request =
        OpenSystemFileRequest("Import text", "json", kTextFileFilter, m_system.GetFileDir());
    std::string strPath;
    if (m_shell.AskFileName(request, strPath))
        ImportTextFile(strPath);
}

void CMainFrame::ImportTextFile(const std::string& strPath) {
    // Recorded as an undoable step, unlike Open, which starts a new history.
    CHistoryStep step(&History(), "Import text");
    m_system.ImportTextFile(strPath);
    UpdateTitle();
}

// The text is a copy of the system: its name, file path and modified flag
// stay as they are.
void CMainFrame::OnExportText() {
    CFileDialogRequest request;
    request.bOpen = false;
    request.strTitle = "Export as text";
    request.strDefExt = "json";
    // The suggested name is the stored system path with ".json" in place of its extension.
    request.strFileName = NativePath(WithExtension(m_system.GetFilePath(), ".json"));
    request.strFilter = kTextFileFilter;
    request.nFlags = kFileHideReadOnly | kFileOverwritePrompt;
    std::string strChosen;
    if (!m_shell.AskFileName(request, strChosen))
        return;
    std::string strPath = FinalTextPath(strChosen);
    // An empty path means the technician declined the replacement; a failed export leaves the
    // status line unchanged.
    if (strPath.empty() || !m_system.ExportTextFile(strPath))
        return;
    m_shell.SetStatusText(strPath + " file has been exported.");
}

// The name as typed, with ".json" added when it has no such extension; a
// file under the longer name is another file the dialog did not ask about.
std::string CMainFrame::FinalTextPath(const std::string& strChosen) {
    // Unlike FinalSavePath, the case is kept as typed: "sys" becomes "sys.json", and "Sys.JSON" is
    // returned unchanged.
    std::string strPath = Trimmed(strChosen);
    if (strPath.empty())
        return {};
    if (QFileInfo(PathToQString(strPath)).suffix().compare("json", Qt::CaseInsensitive) == 0)
        return strPath;
    strPath += ".json";
    // Only the lengthened name is checked here, since the dialog already asked about the exact
    // name it returned.
    if (QFileInfo::exists(PathToQString(m_system.LaunchPath(strPath))) &&
        m_shell.MessageBox(strPath + " already exists.\nDo you want to replace it?",
                           EBoxButtons::YesNo, EBoxIcon::Exclamation) != EBoxAnswer::Yes)
        return {};
    return strPath;
}

void CMainFrame::OnExportZlv() {
    m_shell.Trace("Export zlv file name " + m_system.GetFilePath() + "\n");
    CFileDialogRequest request;
    request.bOpen = false;
    request.strTitle = "Export ZLV file";
    request.strDefExt = "ZLV";
    request.strFileName = NativePath(WithExtension(m_system.GetFilePath(), ".ZLV"));
    request.nFlags = kFileHideReadOnly | kFileOverwritePrompt | kFileNoValidate;
    std::string strChosen;
    if (!m_shell.AskFileName(request, strChosen))
        return;
    // The ZLV name gets the same capitals and extension rules as a DVX save.
    std::string strPath = FinalSavePath(strChosen, ".ZLV");
    if (strPath.empty())
        return;
    m_shell.Trace("Write File name = " + strPath + "\n");
    if (!m_system.ExportOldFile(strPath))
        return;
    m_shell.Trace("CommDlgExtendedError = 0\n");
    // On success the stored path becomes the ZLV path and the undo stack is rebased, but the
    // modified flag stays as it was and no labels are sent.
    m_system.SetFilePath(ModelText(strPath));
    m_pUndo->Rebase();
    UpdateTitle();
    m_shell.SetStatusText(strPath + " file has been exported.");
}

// The busy cursor stays off while the question waits for an answer.
void CMainFrame::OnClearAll() {
    // The step covers the whole command, whether or not the technician confirms the clear.
    CHistoryStep step(&History(), "Clear all");
    UpdateTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The link is paused and the system's link suspended before the question, and both are resumed
    // afterwards whatever the answer.
    PauseLink();
    m_system.SuspendLink();
    QApplication::restoreOverrideCursor();
    bool bClear = m_shell.MessageBox("ARE YOU SURE YOU WANT TO CLEAR THE ENTIRE SYSTEM?",
                                     EBoxButtons::YesNo, EBoxIcon::Question) == EBoxAnswer::Yes;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (bClear) {
        // The controller's memory is cleared only with the port open and a protocol object; a
        // failed transmission is reported but the system in memory is still reset.
        if (IsPortOpen() && m_pComm && !m_pComm->ClearCpuMemory())
            ReportTransmitError();
        m_system.ResetToDefaults();
    }
    m_system.ResumeLink();
    CloseWaitIndicator();
    ContinueLink();
    QApplication::restoreOverrideCursor();
    ShowPortState();
    UpdateTitle();
}

// Each write reports its own failure; the status line then names every
// file that was not written instead of claiming success.
void CMainFrame::OnSaveCurrentWork() {
    // All three writes are tried even when an earlier one fails. The empty path is reported under
    // CSystem::kWorkingFile's name, e.g. "Could not write <working file>, <settings file>" when
    // two fail.
    std::vector<std::string> astrFailed;
    if (!m_system.SaveSystemFile(""))
        astrFailed.push_back(CSystem::kWorkingFile);
    if (!m_param.Save())
        astrFailed.push_back(CSettings::kFileName);
    if (!m_moduleTypes.Save())
        astrFailed.push_back(CModuleTypes::kFileName);
    if (astrFailed.empty()) {
        m_shell.SetStatusText("System files written");
        return;
    }
    std::string strText = "Could not write";
    for (std::size_t i = 0; i < astrFailed.size(); ++i)
        strText += (i == 0 ? " " : ", ") + astrFailed[i];
    m_shell.SetStatusText(strText);
}

void CMainFrame::OnReadModuleLibrary() {
    UpdateTitle();
    // Emptied before loading, so the library holds only what Load brings in; Load's result is not
    // checked here.
    m_moduleTypes.RemoveAll();
    m_moduleTypes.Load();
}

void CMainFrame::OnWriteModuleLibrary() {
    UpdateTitle();
    m_moduleTypes.Save();
}

// --- documentation windows ---

CDocumentationWindow* CMainFrame::NewDocumentWindow(const QString& strTitle,
                                                    const QString& strPath) {
    // The document calls back into UpdateTitle; ownership of the document moves into the child
    // window.
    auto pDocument =
        std::make_unique<CDocumentationDocument>(strTitle, strPath, [this] { UpdateTitle(); });
    auto* pView = new CDocumentationView(m_system, m_moduleTypes);
    auto* pChild = new CDocumentationWindow(std::move(pDocument), pView);
    m_pMdiArea->addSubWindow(pChild);
    // The size is set before maximizing, so it is the size the window returns to when restored.
    pChild->resize(CDocumentationWindow::RestoredSize(*m_pMdiArea));
    pChild->showMaximized();
    m_pMdiArea->setActiveSubWindow(pChild);
    UpdateDocumentCommands();
    UpdateTitle();
    // The documentation is built only after the window is shown and active and the document
    // commands have been updated.
    pView->BuildDocumentation();
    return pChild;
}

CDocumentationWindow* CMainFrame::ActiveDocumentWindow() const {
    // Null when no subwindow is current or the current one is not a documentation window.
    return qobject_cast<CDocumentationWindow*>(m_pMdiArea->currentSubWindow());
}

CDocumentationView* CMainFrame::ActiveDocumentView() const {
    CDocumentationWindow* pChild = ActiveDocumentWindow();
    return pChild ? qobject_cast<CDocumentationView*>(pChild->widget()) : nullptr;
}

// The counter grows with each new window: Corvel1, Corvel2, and so on.
void CMainFrame::OnFileNew() { NewDocumentWindow(QString("Corvel%1").arg(m_nNextDocument++), {}); }

void CMainFrame::OnFileOpen() {
    CFileDialogRequest request;
    request.strTitle = "Open";
    request.strFilter = "All Files (*.*)|*.*||";
    request.nFlags = kFileHideReadOnly;
    std::string strPath;
    if (!m_shell.AskFileName(request, strPath))
        return;
    QString strFile = PathToQString(strPath);
    // The window title is just the file name; the full path is kept as the document's path.
    NewDocumentWindow(QFileInfo(strFile).fileName(), strFile);
}

// Saving writes the window's sheet. A file the window opened is never
// written without asking: only a file this window saved before is written
// again straight away.
void CMainFrame::OnFileSave() {
    CDocumentationWindow* pChild = ActiveDocumentWindow();
    CDocumentationView* pView = ActiveDocumentView();
    if (!pChild || !pView)
        return;
    CDocumentationDocument& document = pChild->Document();
    std::string strPath = PathFromQString(document.GetPathName());
    // An unsaved sheet asks for a name made from the title's base: "Corvel1" suggests
    // "Corvel1.xlsx", and "plan.VTS" suggests "plan.xlsx".
    if (!document.IsSavedSheet()) {
        CFileDialogRequest request;
        request.bOpen = false;
        request.strTitle = "Save As";
        request.strDefExt = "xlsx";
        request.strFileName =
            FromQString(QFileInfo(document.GetTitle()).completeBaseName()) + ".xlsx";
        request.strFilter = kSheetFileFilter;
        request.nFlags = kFileHideReadOnly | kFileOverwritePrompt;
        if (!m_shell.AskFileName(request, strPath))
            return;
    }
    // The document's path and caption change only after the sheet has been written.
    if (!pView->SaveSheet(strPath))
        return;
    document.SetPathName(PathToQString(strPath));
    pChild->UpdateCaption();
    UpdateTitle();
    // Shown as a result text, so characters arriving from the controller do not replace it.
    ShowResultText(strPath + " file has been written");
}

void CMainFrame::OnFilePrint() {
    // Without an active documentation window the command does nothing.
    if (CDocumentationView* pView = ActiveDocumentView())
        pView->OnFilePrint();
}
