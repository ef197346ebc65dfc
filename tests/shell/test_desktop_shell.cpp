/*
 * Drives the real message box behind CDesktopShell::Ask and MakeBox. A zero-delay timer answers
 * the modal box from inside its event loop, by a key or a click as a person would, and the test
 * compares the answer Ask returns. The second test only builds boxes with MakeBox and inspects
 * their text, buttons and default.
 */
#include "shell/DesktopShell.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A Yes/No question that defaults to No, with a third button titled "Check system" whose answer is
// Other.
const CBoxQuestion kQuestion{"THE SYSTEM HAS 2 ERRORS (Utility > Check system). TRANSFER ANYWAY?",
                             EBoxButtons::YesNo, EBoxIcon::Exclamation, EBoxAnswer::No,
                             "Check system"};

// Asks through the program's own box and lets fnAnswer answer it as a
// person would.
EBoxAnswer AskAndAnswer(const CBoxQuestion& question, std::function<void(QMessageBox&)> fnAnswer) {
    CDesktopShell shell;
    // Queued before Ask because Ask blocks in the box's modal loop. The timer fires inside that
    // loop, once the box is the active modal widget.
    QTimer::singleShot(0, [fnAnswer] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(pBox);
        fnAnswer(*pBox);
    });
    return shell.Ask(question);
}

QPushButton* Button(QMessageBox& box, const QString& strText) {
    for (QAbstractButton* pButton : box.buttons()) {
        // The & is dropped so a button shown with an Alt letter still matches its plain text.
        if (pButton->text().remove('&') == strText)
            return qobject_cast<QPushButton*>(pButton);
    }
    return nullptr;
}

} // namespace

TEST(DesktopShell, AQuestionHasItsDefaultAndItsOwnButton) {
    struct Case {
        const char* szName;
        std::function<void(QMessageBox&)> fnAnswer;
        EBoxAnswer expected;
    };
    const Case aCases[] = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, EBoxAnswer::No},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, EBoxAnswer::No},
        {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, EBoxAnswer::Yes},
        {"Check system", [](QMessageBox& box) { Button(box, "Check system")->click(); },
         EBoxAnswer::Other},
        {"Alt+C",
         [](QMessageBox& box) {
             // A window answers to its Alt letters only once it is active.
             box.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
             // Answers Other, so the Check system button takes C as its Alt letter.
             QTest::keyClick(&box, Qt::Key_C, Qt::AltModifier);
         },
         EBoxAnswer::Other},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(AskAndAnswer(kQuestion, c.fnAnswer), c.expected) << c.szName;
}

TEST(DesktopShell, TheBoxShowsTheQuestionsButtonsWithItsDefault) {
    auto pBox = CDesktopShell::MakeBox(kQuestion, nullptr);
    EXPECT_EQ(pBox->text().toStdString(), kQuestion.strText);
    // Yes, No and Check system.
    ASSERT_EQ(pBox->buttons().size(), 3);
    ASSERT_TRUE(Button(*pBox, "Check system"));
    EXPECT_EQ(pBox->defaultButton(), pBox->button(QMessageBox::No));
    auto pPlain = CDesktopShell::MakeBox("Quit?", EBoxButtons::YesNo, EBoxIcon::Question, nullptr);
    EXPECT_EQ(pPlain->buttons().size(), 2);
    // Without a question, a Yes/No box defaults to Yes.
    EXPECT_EQ(pPlain->defaultButton(), pPlain->button(QMessageBox::Yes));
}
