/*
 * Reads and writes the stored files whole through POSIX calls. A write follows symbolic links and
 * checks the target's type and mode bits, then the folder's. It then writes a fresh temporary file
 * beside the target, gives it the old mode, flushes it, renames it over the target and flushes the
 * folder. Any failure on the way removes the temporary file. Temporary names carry the writer's
 * process number and a random serial, which TemporaryOwner reads back so that RemoveOrphans
 * deletes only files whose process has ended.
 */
#include "model/DataFile.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The number of link hops FollowLinks takes before giving up; a link still left after that is
// refused by TargetRefusal.
constexpr int kMaxLinks = 40;
constexpr const char* kTemporaryMark = ".corvel-";
constexpr const char* kTemporaryEnd = ".tmp";

std::error_code LastError() { return {errno, std::generic_category()}; }

bool WriteAll(int fd, const std::vector<unsigned char>& data, std::error_code& error) {
    std::size_t nDone = 0;
    while (nDone < data.size()) {
        ssize_t nWritten = ::write(fd, data.data() + nDone, data.size() - nDone);
        // An interrupted write is retried, and a partial one advances nDone so the loop writes the
        // rest.
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten < 0) {
            error = LastError();
            return false;
        }
        // A write that moves no bytes is reported as a full disk, so the loop cannot spin forever.
        if (nWritten == 0) {
            error = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        nDone += static_cast<std::size_t>(nWritten);
    }
    return true;
}

// Creates a fresh temporary file beside the target; returns -1 on failure.
int CreateTemporary(const fs::path& target, std::string& strTemp, std::error_code& error) {
    std::random_device random;
    // O_EXCL makes open fail rather than reuse an existing name, so a clash only draws a new
    // random serial. After 16 clashes, or on any other error, it gives up.
    for (int nTry = 0; nTry < 16; ++nTry) {
        strTemp = CDataFile::TemporaryPath(target.string(), ::getpid(), random());
        int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = LastError();
            return -1;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return -1;
}

void SyncFolder(const fs::path& folder) {
    // Flushing the folder makes the rename itself durable. An empty parent means the current
    // folder, and a failure here is ignored.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// What stands in the way of writing the target, judged by what it is and
// by its mode bits; no error when it may be written or does not exist.
std::error_code TargetRefusal(const fs::path& target, struct stat& old, bool& bExists) {
    bExists = false;
    // lstat, not stat, so a link that FollowLinks could not resolve is seen as a link and refused.
    // A missing target is no error and leaves bExists false.
    if (::lstat(target.c_str(), &old) != 0)
        return errno == ENOENT ? std::error_code() : LastError();
    bExists = true;
    if (S_ISLNK(old.st_mode))
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    if (S_ISDIR(old.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(old.st_mode))
        return std::make_error_code(std::errc::invalid_argument);
    if ((old.st_mode & 0222) == 0)
        return std::make_error_code(std::errc::permission_denied);
    return {};
}

bool ParseNumber(const std::string& strText, long& nValue) {
    // Digits only, from one to 18 of them; a sign, a space or empty text gives false.
    if (strText.empty() || strText.size() > 18)
        return false;
    nValue = 0;
    for (char c : strText) {
        if (c < '0' || c > '9')
            return false;
        nValue = nValue * 10 + (c - '0');
    }
    return true;
}

} // namespace

void CDataFile::IgnoreFileSizeSignal() {
    static const bool bIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    static_cast<void>(bIgnored);
}

bool CDataFile::IsProcessGone(long nPid) {
    // Signal 0 only probes. ESRCH alone means the process is gone, so a process owned by another
    // user (EPERM) counts as still running.
    return ::kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH;
}

std::error_code CDataFile::FolderRefusal(const std::string& strFolder) {
    const char* szFolder = strFolder.empty() ? "." : strFolder.c_str();
    struct stat folder {};
    if (::stat(szFolder, &folder) != 0)
        return LastError();
    // Mode bits are checked first, then access() covers what they do not show, such as a read-only
    // mount.
    if ((folder.st_mode & 0222) == 0)
        return std::make_error_code(std::errc::permission_denied);
    if (::access(szFolder, W_OK | X_OK) != 0)
        return LastError();
    return {};
}

CDataFile::EReadResult CDataFile::Read(const std::string& strPath,
                                       std::vector<unsigned char>& data) {
    std::error_code error;
    fs::file_status status = fs::status(strPath, error);
    // fs::status follows links, so a dangling link reads as Missing.
    if (status.type() == fs::file_type::not_found)
        return EReadResult::Missing;
    // Folders, pipes and devices are not data files; a pipe would block.
    if (error || status.type() != fs::file_type::regular)
        return EReadResult::Unreadable;
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return EReadResult::Unreadable;
    // data is cleared only once the file is open, so an earlier failure leaves it as it was. A
    // read error after that point leaves in it the part read so far.
    data.clear();
    unsigned char buffer[65536];
    ssize_t nRead = 0;
    while ((nRead = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            break;
        data.insert(data.end(), buffer, buffer + nRead);
    }
    ::close(fd);
    return nRead < 0 ? EReadResult::Unreadable : EReadResult::Ok;
}

std::string CDataFile::FollowLinks(const std::string& strPath) {
    fs::path path(strPath);
    std::error_code error;
    for (int i = 0; i < kMaxLinks && fs::is_symlink(path, error); ++i) {
        fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        // A relative target is taken from the link's own folder: /d/a naming b gives /d/b.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

bool CDataFile::Write(const std::string& strPath, const std::vector<unsigned char>& data) {
    std::error_code error;
    return Write(strPath, data, error);
}

bool CDataFile::Write(const std::string& strPath, const std::vector<unsigned char>& data,
                      std::error_code& error) {
    IgnoreFileSizeSignal();
    fs::path target(FollowLinks(strPath));
    struct stat old {};
    bool bExists = false;
    // Both refusals come before any file is created, so a refused write leaves nothing behind.
    error = TargetRefusal(target, old, bExists);
    if (!error)
        error = FolderRefusal(target.parent_path().string());
    if (error)
        return false;
    std::string strTemp;
    int fd = CreateTemporary(target, strTemp, error);
    if (fd < 0)
        return false;
    bool bOk = WriteAll(fd, data, error);
    // Only an existing target's mode is copied; a new file keeps 0666 less the umask.
    if (bOk && bExists && ::fchmod(fd, old.st_mode & 07777) != 0) {
        error = LastError();
        bOk = false;
    }
    // fsync comes before rename, so the name never points at data still held only in memory.
    if (bOk && ::fsync(fd) != 0) {
        error = LastError();
        bOk = false;
    }
    // A close error counts only when no earlier step failed, so the first reason is the one kept.
    if (::close(fd) != 0 && bOk) {
        error = LastError();
        bOk = false;
    }
    // rename replaces the target in one step, so a reader sees either the old file or the new one.
    if (bOk && ::rename(strTemp.c_str(), target.c_str()) != 0) {
        error = LastError();
        bOk = false;
    }
    if (!bOk) {
        ::unlink(strTemp.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

bool CDataFile::Copy(const std::string& strFrom, const std::string& strTo, std::error_code& error) {
    std::vector<unsigned char> data;
    // errno is zeroed so that, after Unreadable, a nonzero errno names the failing call; otherwise
    // the error is io_error.
    errno = 0;
    switch (Read(strFrom, data)) {
    case EReadResult::Ok:
        return Write(strTo, data, error);
    case EReadResult::Missing:
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    case EReadResult::Unreadable:
        break;
    }
    error = errno != 0 ? LastError() : std::make_error_code(std::errc::io_error);
    return false;
}

std::string CDataFile::TemporaryPath(const std::string& strTarget, long nPid, unsigned nSerial) {
    fs::path target(strTarget);
    // For target /d/cfg.dat, process 1234 and serial 7, this gives /d/.cfg.dat.corvel-1234-7.tmp,
    // hidden by its leading dot.
    std::string strName = "." + target.filename().string() + kTemporaryMark + std::to_string(nPid) +
                          "-" + std::to_string(nSerial) + kTemporaryEnd;
    return (target.parent_path() / strName).string();
}

std::optional<long> CDataFile::TemporaryOwner(const std::string& strFileName) {
    const std::string strEnd = kTemporaryEnd;
    if (strFileName.size() < strEnd.size() || strFileName[0] != '.' ||
        strFileName.compare(strFileName.size() - strEnd.size(), strEnd.size(), strEnd) != 0)
        return std::nullopt;
    // The last mark is taken, so a target name that holds the mark itself still parses. A mark at
    // position 0 leaves no target name and is rejected.
    std::size_t nMark = strFileName.rfind(kTemporaryMark);
    if (nMark == std::string::npos || nMark == 0)
        return std::nullopt;
    std::string strNumbers =
        strFileName.substr(nMark + std::char_traits<char>::length(kTemporaryMark),
                           strFileName.size() - strEnd.size() - nMark -
                               std::char_traits<char>::length(kTemporaryMark));
    std::size_t nDash = strNumbers.find('-');
    long nPid = 0;
    long nSerial = 0;
    // The part between the mark and .tmp must be digits, a dash, then digits, with a positive
    // process number: 1234-7 gives 1234.
    if (nDash == std::string::npos || !ParseNumber(strNumbers.substr(0, nDash), nPid) ||
        !ParseNumber(strNumbers.substr(nDash + 1), nSerial) || nPid <= 0)
        return std::nullopt;
    return nPid;
}

int CDataFile::RemoveOrphans(const std::string& strFolder) {
    std::error_code error;
    int nRemoved = 0;
    for (fs::directory_iterator it(strFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::optional<long> nOwner = TemporaryOwner(it->path().filename().string());
        // Files of this process and of any process still alive are skipped, so a write in progress
        // is never removed.
        if (!nOwner || *nOwner == ::getpid() || !IsProcessGone(*nOwner))
            continue;
        std::error_code removeError;
        // Only regular files are removed. A failed removal is not counted, and an iteration error
        // ends the scan with the count so far.
        if (it->is_regular_file(removeError) && fs::remove(it->path(), removeError))
            ++nRemoved;
    }
    return nRemoved;
}

std::string CDataFile::DamagedText(const std::string& strName) {
    return "Data file " + strName + " is damaged or incomplete. The default values are used.";
}

std::string CDataFile::UnreadableText(const std::string& strName) {
    return "Could not read data file " + strName +
           ". The file is left as it is and the default values are used.";
}

std::string CDataFile::CreateFailedText(const std::string& strName, const std::error_code& error) {
    std::string strText = "Could not open/create data file " + strName;
    if (error)
        strText += "\n" + error.message();
    return strText;
}
