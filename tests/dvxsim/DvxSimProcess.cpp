/*
 * Starts the dvxsim program as a child process and talks to it from a test. The constructor forks
 * and execs it with one pipe on its standard input and one on its standard output, and takes its
 * first output line as the terminal path. When asked, it also opens that link raw. Send,
 * ReadAnswer, ReadUntilCr, Collect and WaitLineClosed work on the link, while Console and
 * ReadOutputLine work on the pipes. Every read goes through ReadChar with a deadline. WaitExit
 * stores the exit status once the child is reaped, so later Terminate, Kill and destructor calls
 * leave it alone.
 */
#include "DvxSimProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

CDvxSimProcess::CDvxSimProcess(const std::string& strLink, const std::vector<std::string>& astrArgs,
                               bool bOpenLine)
    : m_bOpenLine(bOpenLine) {
    // apArgv points into these strings, so astrArgv must stay alive and unchanged until execv.
    std::vector<std::string> astrArgv = {DVXSIM_PATH, "--link", strLink};
    astrArgv.insert(astrArgv.end(), astrArgs.begin(), astrArgs.end());
    std::vector<char*> apArgv;
    for (std::string& strArg : astrArgv) {
        apArgv.push_back(strArg.data());
    }
    apArgv.push_back(nullptr);
    // afdIn feeds the child's standard input and afdOut carries its standard output. O_CLOEXEC
    // keeps the pipe ends out of the exec'd program, while the descriptors made by dup2 do not
    // carry that flag and survive.
    int afdIn[2];
    int afdOut[2];
    if (pipe2(afdIn, O_CLOEXEC) != 0 || pipe2(afdOut, O_CLOEXEC) != 0) {
        return;
    }
    m_nPid = fork();
    if (m_nPid == 0) {
        dup2(afdIn[0], STDIN_FILENO);
        dup2(afdOut[1], STDOUT_FILENO);
        execv(apArgv[0], apArgv.data());
        // Reached only when execv fails. _exit skips the child's copy of the test's exit handlers
        // and buffers, and 127 is the status shells use for a command that could not be run.
        _exit(127);
    }
    // Closing the child's ends in the parent lets reads on its standard output see end of stream
    // once dvxsim exits.
    close(afdIn[0]);
    close(afdOut[1]);
    m_fdIn = afdIn[1];
    m_fdOut = afdOut[0];
    m_strTerminal = ReadOutputLine();
    if (!bOpenLine) {
        return;
    }
    m_fdLine = open(strLink.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (m_fdLine >= 0 && tcgetattr(m_fdLine, &settings) == 0) {
        // Raw mode turns off echo and the carriage-return-to-line-feed translation, which the
        // reads that look for carriage returns depend on.
        cfmakeraw(&settings);
        tcsetattr(m_fdLine, TCSANOW, &settings);
    }
}

CDvxSimProcess::~CDvxSimProcess() {
    if (m_nPid > 0 && !m_bExited) {
        Terminate();
        if (WaitExit() < 0) {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
        }
    }
    for (int fd : {m_fdIn, m_fdOut, m_fdLine}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void CDvxSimProcess::Send(const std::string& strFrame) {
    // Frames end in a carriage return; the write's result is not checked.
    const std::string strText = strFrame + "\r";
    [[maybe_unused]] const ssize_t nWritten = write(m_fdLine, strText.data(), strText.size());
}

std::string CDvxSimProcess::ReadAnswer(Duration deadline) {
    const auto until = Clock::now() + deadline;
    std::string strLine;
    for (int c; (c = ReadChar(m_fdLine, until)) >= 0;) {
        // For "abc\rdef\r\n", the trailing CR is removed, giving "abc\rdef", and rfind then leaves
        // "def". With no CR, rfind returns npos, npos + 1 wraps to 0, and the whole line is kept.
        if (c == '\n') {
            if (!strLine.empty() && strLine.back() == '\r') {
                strLine.pop_back();
            }
            // Status lines end in a carriage return alone: drop any before
            // the answer.
            return strLine.substr(strLine.rfind('\r') + 1);
        }
        strLine += static_cast<char>(c);
    }
    return "(timeout)";
}

std::string CDvxSimProcess::ReadUntilCr(Duration deadline) {
    const auto until = Clock::now() + deadline;
    std::string strLine;
    for (int c; (c = ReadChar(m_fdLine, until)) >= 0;) {
        // The carriage return itself is not part of the result.
        if (c == '\r') {
            return strLine;
        }
        if (c != '\n') {
            strLine += static_cast<char>(c);
        }
    }
    return "(timeout)";
}

std::string CDvxSimProcess::Collect(Duration duration) {
    const auto until = Clock::now() + duration;
    std::string strText;
    // Stops only at the deadline or at the end of the stream, so the call normally takes the whole
    // duration.
    for (int c; (c = ReadChar(m_fdLine, until)) >= 0;) {
        strText += static_cast<char>(c);
    }
    return strText;
}

bool CDvxSimProcess::WaitLineClosed(Duration deadline) {
    const auto until = Clock::now() + deadline;
    while (Clock::now() < until) {
        // Polls in 20 ms slices so the child's exit can be checked between them. Incoming data is
        // read and thrown away; a read of zero, an error or POLLHUP counts as closed.
        pollfd poll{m_fdLine, POLLIN, 0};
        if (::poll(&poll, 1, 20) > 0) {
            char acBuffer[256];
            const ssize_t nRead = read(m_fdLine, acBuffer, sizeof acBuffer);
            if (nRead <= 0 || (poll.revents & POLLHUP) != 0) {
                return true;
            }
        }
        // With a zero deadline, WaitExit checks once and, if the child still runs, returns -1
        // after a 5 ms pause.
        if (WaitExit(Duration(0)) >= 0) {
            return true;
        }
    }
    return false;
}

std::string CDvxSimProcess::Console(const std::string& strCommand) {
    const std::string strText = strCommand + "\n";
    [[maybe_unused]] const ssize_t nWritten = write(m_fdIn, strText.data(), strText.size());
    return ReadOutputLine();
}

std::string CDvxSimProcess::ConsoleUntil(const std::string& strCommand,
                                         const std::string& strWanted, Duration deadline) {
    const auto until = Clock::now() + deadline;
    // Sends at least once and retries every 5 ms; each try waits up to kDeadline for its own reply
    // line.
    std::string strReply = Console(strCommand);
    while (strReply != strWanted && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        strReply = Console(strCommand);
    }
    return strReply;
}

std::string CDvxSimProcess::ReadOutputLine(Duration deadline) {
    const auto until = Clock::now() + deadline;
    std::string strLine;
    for (int c; (c = ReadChar(m_fdOut, until)) >= 0;) {
        if (c == '\n') {
            return strLine;
        }
        strLine += static_cast<char>(c);
    }
    return "(timeout)";
}

void CDvxSimProcess::Terminate() {
    // Only a child not yet reaped is signalled, so a pid that may have been reused is left alone.
    if (m_nPid > 0 && !m_bExited) {
        kill(m_nPid, SIGTERM);
    }
}

void CDvxSimProcess::Kill() {
    if (m_nPid > 0 && !m_bExited) {
        kill(m_nPid, SIGKILL);
        WaitExit();
    }
}

int CDvxSimProcess::WaitExit(Duration deadline) {
    const auto until = Clock::now() + deadline;
    // The do-while checks at least once even with a zero deadline; waitpid with WNOHANG returns 0
    // while the child still runs.
    do {
        int nStatus = 0;
        if (m_bExited) {
            return m_nExitStatus;
        }
        if (waitpid(m_nPid, &nStatus, WNOHANG) == m_nPid) {
            m_bExited = true;
            // A child ended by a signal gives 128 plus the signal number: 143 after SIGTERM, 137
            // after SIGKILL.
            m_nExitStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
            return m_nExitStatus;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < until);
    return -1;
}

int CDvxSimProcess::ReadChar(int fd, Clock::time_point until) {
    for (;;) {
        // The time left is cut down to whole milliseconds; at zero, poll checks once without
        // waiting.
        const auto left = std::chrono::duration_cast<Duration>(until - Clock::now()).count();
        pollfd poll{fd, POLLIN, 0};
        if (left < 0 || ::poll(&poll, 1, static_cast<int>(left)) <= 0) {
            return -1;
        }
        unsigned char c = 0;
        // The byte is read as unsigned, so 0xFF returns 255 and never the -1 that means stop.
        const ssize_t nRead = read(fd, &c, 1);
        if (nRead == 1) {
            return c;
        }
        // EINTR and EAGAIN go back to poll; end of stream or any other error ends the read.
        if (nRead == 0 || (errno != EINTR && errno != EAGAIN)) {
            return -1;
        }
    }
}
