/*
 * Reads and writes data files under the folder the program started in, moving the current
 * directory back there before each read or write and showing failures in a message box through
 * CShellServices. SaveFile picks the working file for an empty name. A failed write of the working
 * file first lets ReportReadOnly explain a folder that refuses writes, which it does once per
 * folder for the whole process.
 */
#include "model/LaunchDir.h"

#include "model/ShellServices.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace LaunchDir {

std::string Resolve(const std::string& strLaunchDir, const std::string& strName) {
    std::filesystem::path name(strName);
    // Absolute names are used as given; relative ones are joined under the launch directory, not
    // under the current one.
    if (name.is_absolute())
        return strName;
    return (std::filesystem::path(strLaunchDir) / name).string();
}

bool Return(const std::string& strLaunchDir, CShellServices& shell) {
    std::error_code error;
    // The error_code overload reports failure instead of throwing.
    std::filesystem::current_path(strLaunchDir, error);
    if (!error)
        return true;
    shell.MessageBox("ERROR. Could not return to launch directory.", EBoxButtons::Ok,
                     EBoxIcon::Stop);
    return false;
}

CDataFile::EReadResult ReadFile(const std::string& strLaunchDir, CShellServices& shell,
                                const std::string& strName, std::vector<unsigned char>& data) {
    // Its result is not checked: any failure has already been shown, and the read still goes to
    // the resolved path.
    Return(strLaunchDir, shell);
    CDataFile::EReadResult result = CDataFile::Read(Resolve(strLaunchDir, strName), data);
    // Only an unreadable file is reported here; every other result goes back to the caller without
    // a message.
    if (result == CDataFile::EReadResult::Unreadable)
        shell.MessageBox(CDataFile::UnreadableText(strName), EBoxButtons::Ok,
                         EBoxIcon::Exclamation);
    return result;
}

bool WriteFile(const std::string& strLaunchDir, CShellServices& shell, const std::string& strName,
               const std::vector<unsigned char>& data) {
    Return(strLaunchDir, shell);
    std::error_code error;
    if (CDataFile::Write(Resolve(strLaunchDir, strName), data, error))
        return true;
    shell.MessageBox(CDataFile::CreateFailedText(strName, error), EBoxButtons::Ok, EBoxIcon::Stop);
    return false;
}

bool WriteWorkingFile(const std::string& strLaunchDir, CShellServices& shell,
                      const std::string& strName, const std::vector<unsigned char>& data) {
    Return(strLaunchDir, shell);
    std::error_code error;
    if (CDataFile::Write(Resolve(strLaunchDir, strName), data, error))
        return true;
    // A folder that refuses writes gets the read-only message, or none if that was already said,
    // in place of the create-failed one.
    if (!ReportReadOnly(strLaunchDir, shell))
        shell.MessageBox(CDataFile::CreateFailedText(strName, error), EBoxButtons::Ok,
                         EBoxIcon::Stop);
    return false;
}

bool SaveFile(const std::string& strLaunchDir, CShellServices& shell, const std::string& strName,
              const std::string& strWorkingFile, const std::vector<unsigned char>& data) {
    if (strName.empty())
        return WriteWorkingFile(strLaunchDir, shell, strWorkingFile, data);
    return WriteFile(strLaunchDir, shell, strName, data);
}

bool ReportReadOnly(const std::string& strLaunchDir, CShellServices& shell) {
    std::error_code error = CDataFile::FolderRefusal(strLaunchDir);
    if (!error)
        return false;
    // Said once per folder in the whole process, whichever record or thread
    // finds it first.
    static std::mutex mutex;
    static std::set<std::string> astrSaid;
    bool bFirst = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        bFirst = astrSaid.insert(strLaunchDir).second;
    }
    // The box is shown outside the lock, so a thread waiting on it does not hold up other threads
    // checking their folders. True is returned even when the message was said before.
    if (bFirst)
        shell.MessageBox(kReadOnlyText + strLaunchDir + "\n" + error.message() +
                             kReadOnlyNotSavedText,
                         EBoxButtons::Ok, EBoxIcon::Exclamation);
    return true;
}

} // namespace LaunchDir
