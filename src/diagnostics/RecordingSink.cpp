/*
 * Writes a recording file through a raw descriptor, using pwrite at explicit offsets. m_nSize
 * counts the bytes that whole calls have written. Append writes at m_nSize and grows it only on
 * success; Rewrite may only touch bytes already counted.
 */
#include "diagnostics/RecordingSink.h"

#include "model/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CFileSink::~CFileSink() { Close(); }

bool CFileSink::Open(const std::string& strPath) {
    Close();
    CDataFile::IgnoreFileSizeSignal();
    // An existing file is truncated; the size restarts at zero even when opening fails.
    m_nFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    m_nSize = 0;
    return m_nFd >= 0;
}

void CFileSink::Close() {
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
}

bool CFileSink::Append(const std::string& strBytes) {
    if (WriteAll(m_nSize, strBytes)) {
        m_nSize += strBytes.size();
        return true;
    }
    // A part written before the disk filled would leave half a line; if
    // even cutting it back fails, the reader still stops at the last whole
    // time step.
    const bool bCutBack = m_nFd >= 0 && ::ftruncate(m_nFd, static_cast<off_t>(m_nSize)) == 0;
    static_cast<void>(bCutBack);
    return false;
}

bool CFileSink::Rewrite(std::uint64_t nOffset, const std::string& strBytes) {
    // Refused when the range runs past the bytes written, so a rewrite never grows the file.
    return nOffset + strBytes.size() <= m_nSize && WriteAll(nOffset, strBytes);
}

bool CFileSink::WriteAll(std::uint64_t nOffset, const std::string& strBytes) {
    if (m_nFd < 0)
        return false;
    std::size_t nDone = 0;
    while (nDone < strBytes.size()) {
        const ssize_t nWritten = ::pwrite(m_nFd, strBytes.data() + nDone, strBytes.size() - nDone,
                                          static_cast<off_t>(nOffset + nDone));
        // An interrupted write is retried; a write of zero bytes counts as failure and ends the
        // loop.
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        nDone += static_cast<std::size_t>(nWritten);
    }
    return true;
}
