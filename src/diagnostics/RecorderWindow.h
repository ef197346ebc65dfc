#pragma once

#include "diagnostics/RecordLoops.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class CLaneView;
class CLogicView;
class CRecordedFacts;
class CRecording;
class CRecordingSource;
class CSystem;
class QCheckBox;
struct CFileDialogRequest;
namespace Ui {
class CRecorderWindow;
}

// RECORDER: records the loops' status lines into a file and shows a
// recording, live or opened from a file, as a timing chart. From a lane
// at the cursor it opens the logic explorer in replay mode, which says why
// the channel was in its state at that instant and follows the cursor.
//
// A window of its own beside the main window, or a child of the loop
// status controller when opened from that modal dialog.
// How recordings are read from and written to files (the VCD reader and
// writer, and the .csv export by the name's extension); false with one
// clear message in strError, nothing else changed.
struct CRecordingFiles {
    std::function<bool(const std::string& strPath, CRecording& recording, std::string& strError)>
        fnRead;
    std::function<bool(const std::string& strPath, const CRecording& recording,
                       std::string& strError)>
        fnWrite;
};

class CRecorderWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "RECORDER";
    // A dialog window, not a plain one, as the loop viewers are: window
    // managers keep it above the window it belongs to, so a click there or
    // a file dialog closing does not bury the chart of a running recording.
    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
        Qt::WindowCloseButtonHint;
    static constexpr int kRefreshPeriod = 200;
    // One status line of 44 characters at 9600 baud, 11 bits a character.
    static constexpr int kLineMs = 46;
    static constexpr unsigned long long kBytesPerChange = 16;
    static constexpr unsigned long long kLargeBytes = 1ULL << 30;
    static constexpr const char* kLargeText =
        "The recording has passed 1 GB in memory (at most 16 bytes a change).";
    static constexpr const char* kNoLoopsText = "Choose at least one loop to record.";
    static constexpr const char* kNotRecordedText = "%1 is not in this recording.";
    static constexpr const char* kNoChannelText = "Choose the lane of a channel first.";
    static constexpr const char* kOtherSystemText =
        "The system in memory is not the one this recording was made with: the explanation "
        "reads its equations, which may differ.";
    static constexpr const char* kFilter = "Value Change Dump (*.vcd) | *.vcd ||";
    static constexpr const char* kSaveFilter =
        "Value Change Dump (*.vcd) | *.vcd | Comma separated values (*.csv) | *.csv ||";

    // pSource may be null: Record then says the port is not open.
    CRecorderWindow(CSystem& system, CRecordingSource* pSource, QWidget* pParent = nullptr);
    ~CRecorderWindow() override;

    // What Add lanes runs to pick a channel: true with it made current.
    void SetChannelPicker(std::function<bool(QWidget*)> picker) { m_picker = std::move(picker); }
    void SetFiles(CRecordingFiles files);
    // The SHA-256 of the system in memory, to tell a recording made with
    // another system.
    void SetSystemSha256(std::function<std::string()> fnSha256) {
        m_fnSystemSha256 = std::move(fnSha256);
    }

    CLaneView& Chart() const;
    const CRecording* Shown() const;
    CLogicView* Explorer() const;
    QCheckBox& LoopBox(int nLoop) const;
    CRecordLoopSet ChosenLoops() const;
    QString CursorText() const;
    QString SamplingText() const;
    QString IntervalsText() const;
    QString NoteText() const;
    bool IsRecording() const;

    void OnRecord();
    void OnStop();
    void OnOpen();
    void OnSaveAs();
    void OnAddLanes();
    void OnAddDrivers();
    void OnExplain();
    void OnRefresh();
    // Shows a recording read elsewhere, as Open does.
    void ShowRecording(std::unique_ptr<CRecording> pRecording);

protected:
    void closeEvent(class QCloseEvent* pEvent) override;

private:
    void ShowLanes(const CRecording& recording);
    void AddChangedLanes();
    void UpdateControls();
    void UpdateTexts();
    void UpdateScrollBar();
    void UpdateExplorer();
    short SelectedChannel() const;
    void Tell(const std::string& strText);
    void TakeKeyboardBack();
    bool AskFile(const CFileDialogRequest& request, std::string& strPath);
    // The file a recording is written to, asked with the given filter.
    bool AskWhereToSave(const char* szFilter, std::string& strPath);
    std::string SystemWarning() const;

    CSystem& m_system;
    CRecordingSource* m_pSource;
    std::unique_ptr<Ui::CRecorderWindow> m_ui;
    std::unique_ptr<CRecording> m_pOpened;
    std::function<bool(QWidget*)> m_picker;
    CRecordingFiles m_files;
    std::function<std::string()> m_fnSystemSha256;
    QPointer<CLogicView> m_pExplorer;
    // The facts the replaying explorer reads, at the cursor.
    std::unique_ptr<CRecordedFacts> m_pFacts;
    QTimer m_timer;
};
