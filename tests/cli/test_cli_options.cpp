/*
 * Checks the command-line parser by running the tool in this process. A table of bad argument
 * lists drives a parameterized suite. Each entry must exit with kExitUsage, print exactly one
 * expected line on standard error and print nothing on standard output. Two direct
 * CliOptions::Parse calls check that each option lands in its CCliRequest field. A last test
 * checks that help and version requests exit with kExitOk and print the expected text.
 */
#include "cli/CliOptions.h"
#include "cli/CliRun.h"

#include <gtest/gtest.h>

namespace {

// One bad invocation. szName becomes the instantiated test's name, so each must be unique and made
// of characters gtest accepts in names. szError is the whole expected standard error, trailing
// newline included.
struct CUsageCase {
    const char* szName;
    std::vector<std::string> astrArgs;
    const char* szError;
};

// The rows show the parser's rules. An option the command does not take yields that command's
// usage line, as in JsonWhereNone and PortOnFileCommand, while an option no command takes reports
// "unknown option". Values are range-checked even on a repeated option, as in BadSecondPort. An
// over-long command or option name is quoted cut short with a fixed byte sequence on its end.
const CUsageCase kUsageErrors[] = {
    {"NoCommand", {}, "corvel-cli: no command given; corvel-cli --help lists them\n"},
    {"UnknownCommand", {"frobnicate", "A.DVX"}, "corvel-cli: unknown command \"frobnicate\"\n"},
    {"MissingFile", {"show"}, "corvel-cli: usage: corvel-cli show FILE\n"},
    {"ExtraFile", {"diff", "A", "B", "C"}, "corvel-cli: usage: corvel-cli diff A B [--json]\n"},
    {"JsonWhereNone", {"show", "A", "--json"}, "corvel-cli: usage: corvel-cli show FILE\n"},
    {"FindWithoutText", {"find", "A"}, "corvel-cli: usage: corvel-cli find FILE TEXT [--json]\n"},
    {"OutputWhereNone",
     {"diff", "A", "B", "-o", "X"},
     "corvel-cli: usage: corvel-cli diff A B [--json]\n"},
    {"PortOnFileCommand",
     {"show", "A", "--port", "1"},
     "corvel-cli: usage: corvel-cli show FILE\n"},
    {"NoPort",
     {"transfer", "A.DVX"},
     "corvel-cli: usage: corvel-cli transfer FILE (--port N | --device PATH) (give --port or "
     "--device, not both)\n"},
    {"PortAndDevice",
     {"verify", "A.DVX", "--port", "1", "--device", "/dev/null"},
     "corvel-cli: usage: corvel-cli verify FILE (--port N | --device PATH) [--json] (give --port "
     "or --device, not both)\n"},
    {"TwoPortsForOneController",
     {"transfer", "A.DVX", "--port", "1", "--port", "2"},
     "corvel-cli: usage: corvel-cli transfer FILE (--port N | --device PATH) (give --port or "
     "--device, not both)\n"},
    {"ProgramWithoutPort",
     {"program", "A.DVX", "--wait"},
     "corvel-cli: usage: corvel-cli program FILE (--port N | --device PATH)... [--no-verify] "
     "[--report OUT.csv|OUT.jsonl] [--wait] [--force] (give at least one --port or --device)\n"},
    {"ProgramOptionElsewhere",
     {"transfer", "A.DVX", "--port", "1", "--force"},
     "corvel-cli: usage: corvel-cli transfer FILE (--port N | --device PATH)\n"},
    {"ReportOfAnotherKind",
     {"program", "A.DVX", "--port", "1", "--report", "line.txt"},
     "corvel-cli: --report needs a file name ending in .csv or .jsonl\n"},
    {"BadSecondPort",
     {"program", "A.DVX", "--port", "1", "--port", "0"},
     "corvel-cli: --port needs a port number from 1 to 255\n"},
    {"BadPort",
     {"verify", "A.DVX", "--port", "x"},
     "corvel-cli: --port needs a port number from 1 to 255\n"},
    {"ZeroTimeout",
     {"verify", "A.DVX", "--port", "1", "--timeout", "0"},
     "corvel-cli: --timeout needs a number of seconds from 1 to 3600\n"},
    {"ValueMissing", {"listing", "A.DVX", "-o"}, "corvel-cli: -o needs a value\n"},
    {"DocumentWithoutOutput",
     {"document", "A.DVX"},
     "corvel-cli: usage: corvel-cli document FILE -o OUT.xlsx\n"},
    {"UnknownOption", {"show", "A.DVX", "--fast"}, "corvel-cli: unknown option --fast\n"},
    {"SingleDashWord", {"check", "A.DVX", "-json"}, "corvel-cli: unknown option -json\n"},
    {"PortWithoutValue", {"verify", "A.DVX", "--port"}, "corvel-cli: --port needs a value\n"},
    {"JsonWithValue", {"diff", "A", "B", "--json=yes"}, "corvel-cli: unknown option --json=yes\n"},
    {"HelpForUnknown", {"nothing", "--help"}, "corvel-cli: unknown command \"nothing\"\n"},
    {"LongUnknownCommand",
     {std::string(300, 'c'), "A.DVX"},
     "corvel-cli: unknown command \"cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"
     "\xE2\x80\xA6\"\n"},
    {"LongUnknownOption",
     {"show", "A.DVX", "--" + std::string(300, 'o')},
     "corvel-cli: unknown option --oooooooooooooooooooooooooooooooooooooooooooooooooooooooooo"
     "\xE2\x80\xA6\n"},
};

// Empty fixture whose only role is to tie the parameter type to the suite.
class CliUsage : public ::testing::TestWithParam<CUsageCase> {};

TEST_P(CliUsage, ExitsWithTwoAndOneLine) {
    // RunCli gathers the exit code and both streams into one result, so no process is spawned.
    CCliResult result = RunCli(GetParam().astrArgs);
    EXPECT_EQ(result.nExit, kExitUsage);
    EXPECT_EQ(result.strErr, GetParam().szError);
    // A usage error must leave standard output empty, so a script reading it gets nothing.
    EXPECT_EQ(result.strOut, "");
}

// The lambda names each instance after its case, for example
// Errors/CliUsage.ExitsWithTwoAndOneLine/NoPort.
INSTANTIATE_TEST_SUITE_P(Errors, CliUsage, ::testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(CliOptions, ReadsEveryOption) {
    CCliRequest request;
    std::string strError;
    // Streaming strError shows the parser's own message if Parse fails.
    ASSERT_TRUE(CliOptions::Parse(
        {"verify", "BUS.DVX", "--device", "/dev/pts/3", "--json", "--timeout", "9", "--quiet"},
        request, strError))
        << strError;
    EXPECT_EQ(request.strCommand, "verify");
    EXPECT_EQ(request.astrFiles, std::vector<std::string>{"BUS.DVX"});
    // For verify, the single --device value is read into strDevice.
    EXPECT_EQ(request.strDevice, "/dev/pts/3");
    EXPECT_EQ(request.nTimeoutSeconds, 9);
    EXPECT_TRUE(request.bJson);
    EXPECT_TRUE(request.bQuiet);
}

// Ports and devices keep the order they were typed in, mixed.
TEST(CliOptions, ReadsEveryPortOfProgram) {
    CCliRequest request;
    std::string strError;
    // Both the separate-word form "--port 2" and the joined form "--port=4" are accepted, for
    // ports and for devices.
    ASSERT_TRUE(CliOptions::Parse({"program", "BUS.DVX", "--port", "2", "--device", "/dev/pts/3",
                                   "--port=4", "--device=/dev/pts/5", "--report", "line.csv",
                                   "--no-verify", "--wait", "--force"},
                                  request, strError))
        << strError;
    // ASSERT rather than EXPECT, so the indexing below never reads past a shorter vector.
    ASSERT_EQ(request.aPorts.size(), 4u);
    EXPECT_EQ(request.aPorts[0].nPort, 2);
    // Each entry holds either a port number or a device path; only the one that was given is
    // checked.
    EXPECT_EQ(request.aPorts[1].strDevice, "/dev/pts/3");
    EXPECT_EQ(request.aPorts[2].nPort, 4);
    EXPECT_EQ(request.aPorts[3].strDevice, "/dev/pts/5");
    EXPECT_EQ(request.strReport, "line.csv");
    EXPECT_TRUE(request.bNoVerify);
    EXPECT_TRUE(request.bWait);
    EXPECT_TRUE(request.bForce);
}

TEST(CliOptions, HelpAndVersionExitZero) {
    CCliResult help = RunCli({"--help"});
    EXPECT_EQ(help.nExit, kExitOk);
    // Each name is followed by a space, so only a usage line such as "corvel-cli show FILE"
    // matches, not a bare mention of the word.
    for (const char* szCommand : {"show", "listing", "convert", "document", "check", "find", "diff",
                                  "transfer", "retrieve", "verify", "program"})
        EXPECT_NE(help.strOut.find(std::string("corvel-cli ") + szCommand + " "), std::string::npos)
            << szCommand;
    CCliResult command = RunCli({"verify", "--help"});
    EXPECT_EQ(command.nExit, kExitOk);
    // rfind with position 0 is a starts-with test: it yields 0 only when the usage text opens the
    // output.
    EXPECT_EQ(command.strOut.rfind("usage: corvel-cli verify FILE (--port N | --device PATH)", 0),
              0u);
    // Per-command help also lists the command's options, here the timeout.
    EXPECT_NE(command.strOut.find("--timeout S"), std::string::npos);
    CCliResult version = RunCli({"--version"});
    EXPECT_EQ(version.nExit, kExitOk);
    EXPECT_EQ(version.strOut, "corvel-cli (CorvelII 6.63)\n");
}

} // namespace
