// Text of any kind reaching the virtual controller: lines from the serial
// line go through the frame parser and the controller, typed lines through
// the console; the processor scans, while it is on, and the status reporter
// runs after each. An empty line is no line: the serial line drops it and
// the console does nothing with it. Whatever the memory then holds must
// survive the memory file unchanged.

#include "BoolProcessor.h"
#include "Console.h"
#include "Controller.h"
#include "FrameParser.h"
#include "MemoryFile.h"
#include "StatusReporter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The memories are made once and set back to a fresh memory for each input:
// assigning the labels reuses their storage, where making a memory anew
// costs more than most inputs do.
CControllerMemory& FreshMemory(std::unique_ptr<CControllerMemory>& pMemory) {
    if (!pMemory) {
        pMemory = std::make_unique<CControllerMemory>();
    } else {
        *pMemory = CControllerMemory::Fresh();
    }
    return *pMemory;
}

void ExpectSurvivesTheMemoryFile(const CControllerMemory& memory) {
    static std::unique_ptr<CControllerMemory> pCopy;
    const std::string strFrames = CMemoryFile::Frames(memory);
    CControllerMemory& copy = FreshMemory(pCopy);
    std::istringstream lines(strFrames);
    for (std::string strLine; std::getline(lines, strLine);) {
        if (!strLine.empty() && strLine[0] != '#' && !copy.Store(CFrameParser::Parse(strLine))) {
            std::abort();
        }
    }
    if (CMemoryFile::Frames(copy) != strFrames) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    static std::unique_ptr<CControllerMemory> pMemory;
    CControllerMemory& memory = FreshMemory(pMemory);
    CBoolProcessor processor;
    CController controller(memory, processor);
    CConsole console(memory, controller);
    CStatusReporter reporter;
    processor.PowerUp(memory);
    std::string strLine;
    const auto now = CStatusReporter::Clock::now();
    for (std::size_t i = 0; i <= nSize; ++i) {
        const char c = i < nSize ? static_cast<char>(pData[i]) : '\r';
        if (c != '\r' && c != '\n') {
            strLine += c;
            continue;
        }
        if (strLine.empty()) {
            continue;
        }
        if (strLine[0] == ':') {
            controller.Handle(CFrameParser::Parse(strLine));
        } else {
            console.Execute(strLine);
        }
        if (memory.m_bProcessorOn) {
            processor.Scan(memory, static_cast<int>(strLine.size()) * 100);
        }
        reporter.Due(memory, now);
        strLine.clear();
    }
    ExpectSurvivesTheMemoryFile(memory);
    return 0;
}
