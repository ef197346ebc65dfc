/*
 * Provides the shell services with Qt widgets: message boxes, file dialogs, status text, title
 * updates, trace output and forced channel states. Boxes and dialogs are parented to the active
 * modal widget when there is one, otherwise to the main frame, which stays null until
 * SetMainFrame. Small translators map the shell's box enums to QMessageBox icons and buttons, and
 * map the clicked button back. Calls that need the main window do nothing while it is absent.
 * Because m_pFrame is a QPointer, it also becomes null once the frame is destroyed.
 */
#include "shell/DesktopShell.h"

#include "shell/HelpRouter.h"
#include "shell/MainFrame.h"
#include "shell/Text.h"

#include <QApplication>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Trace output goes to this category. Its default threshold is QtWarningMsg, so the qCDebug lines
// in Trace stay silent unless logging rules enable debug output for it.
Q_LOGGING_CATEGORY(lcTrace, "corvel.trace", QtWarningMsg)

QMessageBox::Icon BoxIcon(EBoxIcon icon) {
    switch (icon) {
    case EBoxIcon::Information:
        return QMessageBox::Information;
    case EBoxIcon::Exclamation:
        return QMessageBox::Warning;
    case EBoxIcon::Question:
        return QMessageBox::Question;
    case EBoxIcon::Stop:
        return QMessageBox::Critical;
    case EBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Ok, and any value the switch does not list, give a single Ok button.
QMessageBox::StandardButtons BoxButtons(EBoxButtons buttons) {
    switch (buttons) {
    case EBoxButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case EBoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case EBoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case EBoxButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Ok and Other both map to Ok. MakeBox handles Other itself when a third button exists; without
// one, a default of Other ends up as Ok.
QMessageBox::StandardButton StandardButton(EBoxAnswer answer) {
    switch (answer) {
    case EBoxAnswer::Cancel:
        return QMessageBox::Cancel;
    case EBoxAnswer::Yes:
        return QMessageBox::Yes;
    case EBoxAnswer::No:
        return QMessageBox::No;
    case EBoxAnswer::Ok:
    case EBoxAnswer::Other:
        break;
    }
    return QMessageBox::Ok;
}

// Any code other than Yes, No or Cancel reads as Ok. That includes Ok itself and whatever exec
// returns for an added button, which is why Ask checks the clicked button before calling this.
EBoxAnswer Answer(int nButton) {
    switch (nButton) {
    case QMessageBox::Yes:
        return EBoxAnswer::Yes;
    case QMessageBox::No:
        return EBoxAnswer::No;
    case QMessageBox::Cancel:
        return EBoxAnswer::Cancel;
    default:
        return EBoxAnswer::Ok;
    }
}

// The box's own button takes the first of its letters that no standard
// button of the box already answers to with Alt.
QString WithAltLetter(const QString& strText, const QMessageBox& box) {
    // strTaken collects the lower-cased mnemonic letter of each button already in the box. For
    // example, "&Yes" and "&No" take y and n, so "Never" becomes "N&ever".
    QString strTaken;
    for (const QAbstractButton* pButton : box.buttons()) {
        const QString strButton = pButton->text();
        const qsizetype nAmpersand = strButton.indexOf('&');
        // A '&' at the very end has no letter after it and is skipped.
        if (nAmpersand >= 0 && nAmpersand + 1 < strButton.size())
            strTaken += strButton[nAmpersand + 1].toLower();
    }
    for (qsizetype n = 0; n < strText.size(); ++n) {
        if (strText[n].isLetter() && !strTaken.contains(strText[n].toLower()))
            return strText.left(n) + '&' + strText.mid(n);
    }
    // When every letter is already taken, the text comes back without a mnemonic.
    return strText;
}

} // namespace

void CDesktopShell::SetMainFrame(CMainFrame* pFrame) { m_pFrame = pFrame; }

QWidget* CDesktopShell::Parent() const {
    // A box raised while a modal dialog is open is parented to that dialog so that it stacks above
    // it. Otherwise the parent is the main frame, or null before SetMainFrame.
    if (QWidget* pModal = QApplication::activeModalWidget())
        return pModal;
    return m_pFrame.data();
}

std::unique_ptr<QMessageBox> CDesktopShell::MakeBox(const std::string& strText, EBoxButtons buttons,
                                                    EBoxIcon icon, QWidget* pParent) {
    // The short form defaults to Yes on Yes/No boxes and to Ok otherwise, and it never adds a
    // third button.
    const bool bYes = buttons == EBoxButtons::YesNo || buttons == EBoxButtons::YesNoCancel;
    return MakeBox({strText, buttons, icon, bYes ? EBoxAnswer::Yes : EBoxAnswer::Ok, ""}, pParent);
}

// The third button sits with the standard ones; it is never the escape.
std::unique_ptr<QMessageBox> CDesktopShell::MakeBox(const CBoxQuestion& question,
                                                    QWidget* pParent) {
    auto pBox = std::make_unique<QMessageBox>(BoxIcon(question.icon), kBoxTitle,
                                              QString::fromStdString(question.strText),
                                              BoxButtons(question.buttons), pParent);
    pBox->setObjectName("MessageBox");
    pBox->setProperty(CHelpRouter::kSectionProperty, "messages");
    QPushButton* pOther = nullptr;
    if (!question.strOtherButton.empty()) {
        pOther =
            pBox->addButton(WithAltLetter(QString::fromStdString(question.strOtherButton), *pBox),
                            QMessageBox::ActionRole);
        pOther->setObjectName("OtherButton");
    }
    // The third button becomes the default only when Other was asked for and the button exists.
    // Otherwise, boxes with Yes/No buttons default to the standard button of defaultAnswer, while
    // Ok and OkCancel boxes keep QMessageBox's own default.
    if (question.defaultAnswer == EBoxAnswer::Other && pOther)
        pBox->setDefaultButton(pOther);
    else if (question.buttons != EBoxButtons::Ok && question.buttons != EBoxButtons::OkCancel)
        pBox->setDefaultButton(StandardButton(question.defaultAnswer));
    // With Yes and No only, the Escape key and the close box mean No.
    if (question.buttons == EBoxButtons::YesNo)
        pBox->setEscapeButton(QMessageBox::No);
    return pBox;
}

EBoxAnswer CDesktopShell::MessageBox(const std::string& strText, EBoxButtons buttons,
                                     EBoxIcon icon) {
    // The temporary unique_ptr lives until the whole expression ends, so the box is destroyed only
    // after exec has returned and its result has been translated.
    return Answer(MakeBox(strText, buttons, icon, Parent())->exec());
}

EBoxAnswer CDesktopShell::Ask(const CBoxQuestion& question) {
    auto pBox = MakeBox(question, Parent());
    const int nButton = pBox->exec();
    // The third button is told apart by its object name, because exec's return value for it is not
    // one of the standard button codes Answer knows.
    if (pBox->clickedButton() && pBox->clickedButton()->objectName() == "OtherButton")
        return EBoxAnswer::Other;
    return Answer(nButton);
}

QString CDesktopShell::QtFilter(const std::string& strFilter) {
    QStringList astrParts = QString::fromStdString(strFilter).split('|');
    QStringList astrFilters;
    // Parts are read as name/pattern pairs. For example, "Text (*.TXT) | *.TXT | All Files | *.*
    // ||" gives "Text (*.TXT);;All Files (*.*)". The trailing "||" yields an empty name, which
    // ends the loop, and an odd leftover part is ignored.
    for (qsizetype i = 0; i + 1 < astrParts.size(); i += 2) {
        QString strName = astrParts[i].trimmed();
        QString strPattern = astrParts[i + 1].trimmed();
        if (strName.isEmpty())
            break;
        // A name that already holds a parenthesised pattern is kept as it is, since Qt reads the
        // pattern from the parentheses.
        astrFilters << (strName.contains('(') ? strName : strName + " (" + strPattern + ")");
    }
    return astrFilters.join(";;");
}

bool CDesktopShell::AskFileName(const CFileDialogRequest& request, std::string& strPath) {
    QFileDialog dialog(Parent(), QString::fromStdString(request.strTitle));
    dialog.setObjectName("FileDialog");
    dialog.setProperty(CHelpRouter::kSectionProperty, "file-dialogs");
    dialog.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // QFileDialog confirms overwriting by default, so the prompt is switched off only for saves
    // that did not ask for it.
    if (!request.bOpen && !(request.nFlags & kFileOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString::fromStdString(request.strDefExt));
    QString strFilter = QtFilter(request.strFilter);
    if (!strFilter.isEmpty())
        dialog.setNameFilter(strFilter);
    dialog.setDirectory(request.strInitialDir.empty() ? QDir::currentPath()
                                                      : PathToQString(request.strInitialDir));
    // A name containing '*' is a pattern rather than a file name, so it is not preselected.
    if (!request.strFileName.empty() && request.strFileName.find('*') == std::string::npos)
        dialog.selectFile(PathToQString(request.strFileName));
    // Cancel, or an accepted dialog with no selection, returns false and leaves strPath untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    strPath = PathFromQString(dialog.selectedFiles().front());
    return true;
}

void CDesktopShell::SetStatusText(const std::string& strText) {
    if (m_pFrame)
        m_pFrame->ShowResultText(strText);
}

void CDesktopShell::UpdateTitle() {
    if (m_pFrame)
        m_pFrame->UpdateTitle();
}

void CDesktopShell::Trace(const std::string& strText) {
    // trimmed drops surrounding whitespace such as a trailing newline, and noquote keeps the text
    // unquoted in the log.
    qCDebug(lcTrace).noquote() << QString::fromStdString(strText).trimmed();
}

// Forcing a channel goes to the controller through the main window's link;
// before the main window exists there is no link to send it on.
void CDesktopShell::SendChannelState(short nLoop, short nModule, short nChannel, int nState) {
    if (m_pFrame)
        m_pFrame->SendForcedChannelState(nLoop, nModule, nChannel, nState);
}
