/*
 * Plays the shell's part for tests. Each box or file dialog is recorded and then answered from the
 * front of its own queue. MessageBox and Ask both pass through Answered, which records the box,
 * runs the while-shown hook and checks the queued answer against the box; AskFileName does the
 * same with the file queue. Any answers still queued when the recorder is destroyed fail the test.
 */
#include "support/ShellRecorder.h"

#include <gtest/gtest.h>

CShellRecorder::~CShellRecorder() {
    EXPECT_TRUE(m_aAnswers.empty()) << m_aAnswers.size() << " expected message boxes never came";
    EXPECT_TRUE(m_aFileAnswers.empty()) << m_aFileAnswers.size() << " file dialogs never came";
}

void CShellRecorder::ExpectBox(const std::string& strExpected, EBoxAnswer answer) {
    m_aAnswers.push_back({true, strExpected, answer});
}

void CShellRecorder::AnswerBox(EBoxAnswer answer) { m_aAnswers.push_back({false, {}, answer}); }

void CShellRecorder::AnswerFile(const std::string& strPath) {
    m_aFileAnswers.push_back({false, strPath});
}

void CShellRecorder::CancelFile() { m_aFileAnswers.push_back({true, {}}); }

EBoxAnswer CShellRecorder::MessageBox(const std::string& strText, EBoxButtons buttons,
                                      EBoxIcon icon) {
    const bool bYes = buttons == EBoxButtons::YesNo || buttons == EBoxButtons::YesNoCancel;
    return Answered({strText, buttons, icon, bYes ? EBoxAnswer::Yes : EBoxAnswer::Ok, ""});
}

EBoxAnswer CShellRecorder::Ask(const CBoxQuestion& question) {
    return Answered({question.strText, question.buttons, question.icon, question.defaultAnswer,
                     question.strOtherButton});
}

// An answer the box cannot give fails the test: a script answering Other
// to a box without a button of its own tests nothing.
EBoxAnswer CShellRecorder::Answered(const Box& box) {
    // The box is recorded before it is answered, so BoxTexts also lists boxes that failed as
    // unexpected.
    m_aBoxes.push_back(box);
    // The hook runs before the queue is checked, so an answer it queues is used for this same box.
    if (m_fnWhileBoxShown)
        m_fnWhileBoxShown();
    if (m_aAnswers.empty()) {
        if (m_bAllowOkBoxes && box.buttons == EBoxButtons::Ok)
            return EBoxAnswer::Ok;
        ADD_FAILURE() << "Unexpected message box: \"" << box.strText << "\"";
        // An unexpected box fails the test but still gets an answer that does the least: Ok for an
        // OK-only box, Cancel for any other.
        return box.buttons == EBoxButtons::Ok ? EBoxAnswer::Ok : EBoxAnswer::Cancel;
    }
    Answer answer = m_aAnswers.front();
    m_aAnswers.pop_front();
    // Answers queued with AnswerBox skip this text check; answers queued with ExpectBox make it.
    if (answer.bCheckText) {
        EXPECT_EQ(answer.strExpected, box.strText);
    }
    if (answer.answer == EBoxAnswer::Other) {
        EXPECT_FALSE(box.strOtherButton.empty()) << "no button of its own: " << box.strText;
    }
    return answer.answer;
}

bool CShellRecorder::AskFileName(const CFileDialogRequest& request, std::string& strPath) {
    m_aFileRequests.push_back(request);
    // The request is recorded first; an unexpected dialog fails the test and then acts like a
    // cancel.
    if (m_aFileAnswers.empty()) {
        ADD_FAILURE() << "Unexpected file dialog: \"" << request.strTitle << "\"";
        return false;
    }
    FileAnswer answer = m_aFileAnswers.front();
    m_aFileAnswers.pop_front();
    // A cancel leaves strPath as the caller passed it.
    if (answer.bCancel)
        return false;
    strPath = answer.strPath;
    return true;
}

std::vector<std::string> CShellRecorder::BoxTexts() const {
    std::vector<std::string> astrTexts;
    for (const Box& box : m_aBoxes)
        astrTexts.push_back(box.strText);
    return astrTexts;
}
