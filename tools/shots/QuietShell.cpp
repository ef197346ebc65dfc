/*
 * Answers every box without waiting: the text goes to stderr, yes/no boxes get Yes, others Ok,
 * questions get their default answer and file dialogs report no choice.
 */
#include "QuietShell.h"

#include <cstdio>

EBoxAnswer CQuietShell::MessageBox(const std::string& strText, EBoxButtons buttons, EBoxIcon) {
    std::fprintf(stderr, "box: %s\n", strText.c_str());
    return buttons == EBoxButtons::YesNo || buttons == EBoxButtons::YesNoCancel ? EBoxAnswer::Yes
                                                                                : EBoxAnswer::Ok;
}

EBoxAnswer CQuietShell::Ask(const CBoxQuestion& question) {
    std::fprintf(stderr, "box: %s\n", question.strText.c_str());
    return question.defaultAnswer;
}

bool CQuietShell::AskFileName(const CFileDialogRequest&, std::string&) { return false; }
