/*
 * Turns the command line into a CCliRequest and checks it against a table of commands, and builds
 * the help text from the same table. Parse hands the arguments, as Latin-1, to a
 * QCommandLineParser over the shared option set and copies each value into the request. ReadPorts
 * keeps the --port and --device values in the order they were typed. The first positional argument
 * becomes the command and the rest become its files, and CheckRequest then holds the request
 * against that command's CCommandSpec row. HelpText assembles a command's help from the same row,
 * so a change to the table changes both what is accepted and what is documented.
 */
#include "cli/CliOptions.h"

#include "model/InputQuote.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdlib>

namespace {

// One row per command, used by CheckRequest to accept or refuse a request and by HelpText to
// choose which option blocks to print.
struct CCommandSpec {
    const char* szName;
    // The exact number of positional arguments after the command name; any other count is refused
    // with the usage line. For example, "why" needs three: SYSTEM, REC.vcd and CHANNEL.
    int nFiles;
    // Whether -o is accepted; it also adds the "-o OUT" line to the command's help.
    bool bOutput;
    // Whether -o must be given; of the rows below, only "document" sets it.
    bool bOutputRequired;
    // Null refuses --json for this command; otherwise --json is allowed and this text is its help
    // line.
    const char* szJson;
    // The command accepts --port and --device. Unless bMany is also set, it needs exactly one of
    // them, and its help shows the controller options.
    bool bController;
    // Takes many ports and the options of program.
    bool bMany;
    // The usage after the program name, shown both in usage errors and at the head of the
    // command's help.
    const char* szUsage;
    const char* szHelp;
    // The options only this command takes.
    const char* szOwnOptions = nullptr;
};

// The help for record's own options, attached through that row's szOwnOptions. CheckRequest
// refuses --loops, --system and --duration on any other command.
const char* const kRecordOptions =
    "  --loops LIST    the loops to record, numbers 0 to 5 (\"0,1,2\"); default: the loops\n"
    "                  of --system that have an equation, with TmrDone and TmrRun when\n"
    "                  their channels are terms, else all six\n"
    "  --system FILE   the system on the controller: it names the channels and the\n"
    "                  recording keeps its file name and SHA-256\n"
    "  --duration T    stop after T: seconds (90 or 90s), minutes (10m) or hours (8h);\n"
    "                  without it, record until interrupted (Ctrl+C)\n";

// CheckRequest requires --at for "why" and refuses it for every other command.
const char* const kWhyOptions =
    "  --at TIME       the instant: seconds from the start (75.5) or the clock time\n"
    "                  (12:03:14.250)\n";

// Shared by diff and verify, whose outputs take the same form.
const char* const kDiffJson = "  --json          print {\"differences\": [{\"item\": ..., "
                              "\"left\": ..., \"right\": ...}, ...],\n"
                              "                  \"information\": [...]}\n";

const char* const kCheckJson =
    "  --json          print {\"findings\": [{\"severity\", \"id\", \"channels\": [{\"loop\",\n"
    "                  \"designation\", \"label\"}], \"timer\", \"pair\", \"text\"}, ...],\n"
    "                  \"counts\": {\"error\", \"warning\", \"note\"}} (absent values null)\n";

const char* const kFindJson =
    "  --json          print {\"results\": [{\"kind\", \"designation\", \"label\", \"equation\",\n"
    "                  \"why\"}, ...]} (absent values null)\n";

// The order of rows is the order of the usage lines in the general help. Rows that stop before
// szOwnOptions leave it null through its default member initializer.
const CCommandSpec kCommands[] = {
    {"show", 1, false, false, nullptr, false, false, "show FILE",
     "Prints a summary of a system file (.DVX, SYSTEM6C.DAT, .ZLV or .json): its system\n"
     "labels and what it defines.\n"},
    {"listing", 1, true, false, nullptr, false, false, "listing FILE [-o OUT]",
     "Prints the equation listing of a system file, as Corvel writes Corvel_SS.VTS, or\n"
     "writes it to OUT.\n"},
    {"convert", 2, false, false, nullptr, false, false, "convert IN OUT",
     "Converts between a system file (.DVX or .DAT), an old-format file (.ZLV) and the\n"
     "system as text (.json), the direction given by the extensions. The text keeps\n"
     "every field: .DVX to .json and back gives the same bytes. A system file written\n"
     "as .ZLV is read as File > Open reads it; channel numbers are converted as Import\n"
     "ZLV and Export ZLV do, and a line on the error stream counts what the old format\n"
     "cannot hold. A .json that breaks the form is refused with the key and the reason.\n"},
    {"document", 1, true, true, nullptr, false, false, "document FILE -o OUT.xlsx",
     "Writes the documentation workbook of a system file, as a documentation window of\n"
     "Corvel shows it. Module types are named from ModuleTypes.dat in the current folder\n"
     "when there is one.\n"},
    {"check", 1, false, false, kCheckJson, false, false, "check FILE [--json]",
     "Checks the logic of a system file before it goes into a vehicle, as Utility > Check\n"
     "system does, and prints one finding a line, then the counts. Module types are read\n"
     "from ModuleTypes.dat in the current folder when there is one. Exit status 1 when\n"
     "there are errors or warnings.\n"},
    {"find", 2, false, false, kFindJson, false, false, "find FILE TEXT [--json]",
     "Finds what TEXT names in a system file, as Edit > Find does, and prints the results\n"
     "best first, one a line: kind, designation, label, equation, then why it matched.\n"
     "TEXT finds channels by designation (\"blue a3\", \"a3\") or custom label, modules by\n"
     "designation, label or type name, timers (\"timer a1\", \"fast 1\", the reload) and\n"
     "system labels; \"uses\" first finds the equations with a term on what the rest\n"
     "names (\"uses DOOR SW\"). Case and word order do not matter. Module types are named\n"
     "from ModuleTypes.dat in the current folder when there is one. Exit status 1 when\n"
     "nothing was found.\n"},
    {"diff", 2, false, false, kDiffJson, false, false, "diff A B [--json]",
     "Lists the differences between two systems, each a system file, an old-format file\n"
     "or a .json. Exit status 1 when they differ.\n"},
    {"transfer", 1, false, false, nullptr, true, false, "transfer FILE (--port N | --device PATH)",
     "Sends the file's system to the DVX CPU, as the window's SYSTEM transfer does.\n"},
    {"retrieve", 1, false, false, nullptr, true, false, "retrieve OUT (--port N | --device PATH)",
     "Reads the whole system from the DVX CPU and writes it to a new system file, only\n"
     "once every answer has arrived.\n"},
    {"verify", 1, false, false, kDiffJson, true, false,
     "verify FILE (--port N | --device PATH) [--json]",
     "Reads the whole system from the DVX CPU and lists where it differs from the file.\n"
     "Exit status 1 when they differ.\n"},
    {"program", 1, false, false, nullptr, true, true,
     "program FILE (--port N | --device PATH)... [--no-verify] [--report OUT.csv|OUT.jsonl] "
     "[--wait] [--force]",
     "Programs the file's system into the DVX CPU on every port given, all at once: each\n"
     "gets the window's SYSTEM transfer, then is read back and compared as verify does.\n"
     "A system the check finds errors in is refused unless --force. A unit whose line\n"
     "fails ends alone; the others go on. One line a port tells how far it is.\n"},
    {"record", 1, false, false, nullptr, true, false,
     "record (--port N | --device PATH) [--loops 0,1,2] [--system FILE] [--duration T] OUT.vcd",
     "Switches on the status reports of the loops, records every change of their\n"
     "channels as a Value Change Dump (OUT.vcd, read by logic analyzers and by Corvel)\n"
     "until the duration ends or SIGINT or SIGTERM comes, switches the reports back off\n"
     "and prints a summary. The file is written as it records and is readable at any\n"
     "time. A status line takes about 46 ms at 9600 baud, so with n loops reporting each\n"
     "is heard about every n x 46 ms; a drop-out shorter than that cannot be seen. The\n"
     "time-out applies to answers to frames, not to a loop that stays quiet.\n",
     kRecordOptions},
    {"why", 3, false, false, nullptr, false, false, "why SYSTEM REC.vcd --at TIME CHANNEL",
     "Says why a channel (\"Blue A3\") was on or off at an instant of a recording, with\n"
     "the same rules as the logic explorer. A line on the error stream warns when the\n"
     "recording was made with another system.\n",
     kWhyOptions},
};

// Exact, case-sensitive comparison with each row in turn; null for a name not in the table, which
// the callers turn into "unknown command".
const CCommandSpec* FindCommand(const std::string& strName) {
    for (const CCommandSpec& spec : kCommands) {
        if (strName == spec.szName)
            return &spec;
    }
    return nullptr;
}

// Printed in the help of every bController row and always in the general help.
const char* const kControllerOptions =
    "  --port N        the serial port numbered N, as the window finds it: CORVEL_COM<N>,\n"
    "                  the settings, then the platform's own name\n"
    "  --device PATH   the serial device itself\n"
    "  --timeout S     give up when the DVX CPU sends nothing for S seconds (default 5)\n"
    "  --quiet         no progress lines\n";

// Printed only for bMany rows.
const char* const kProgramOptions =
    "  --no-verify     do not read the units back\n"
    "  --report OUT    write a row for every unit as it ends: start time, port, system\n"
    "                  file, SHA-256 of its text form, frames sent, duration, result\n"
    "                  (ok, verify-differs, not-acknowledged, line-lost, time-out,\n"
    "                  cannot-open, interrupted), differences and the first few; CSV\n"
    "                  for .csv, JSON lines for .jsonl\n"
    "  --wait          after each unit wait for it to be unplugged and the next one to\n"
    "                  answer, and program that, until Ctrl+C (SIGINT) or SIGTERM\n"
    "  --force         program a system the check finds errors in\n";

const char* const kExitStatuses =
    "Exit status: 0 done and no difference (find: something found), 1 differences found\n"
    "(check: errors or warnings found; find: nothing found), 2 usage error, 3 a file could\n"
    "not be read or written, 4 a controller problem. program: 0 every unit ok, 4 any unit\n"
    "failed on the line or was interrupted, else 3 a row of the report could not be\n"
    "written, else 1 any unit differs after its transfer (or the system has errors).\n";

// Accepts one to six ASCII digits and nothing else, so signs, spaces and suffixes such as "5s" are
// refused, and atoi cannot overflow because at most 999999 is read. The range is checked
// afterwards, so "0300" with 1 to 3600 gives 300.
bool ParseNumber(const std::string& strText, int nMin, int nMax, int& nValue) {
    if (strText.empty() || strText.size() > 6 ||
        strText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    nValue = std::atoi(strText.c_str());
    return nValue >= nMin && nValue <= nMax;
}

// The options every command shares; each command then says which it takes.
struct COptionSet {
    // Options given a third constructor argument take a value, and the rest are switches. The
    // descriptions are empty because HelpText writes all help by hand.
    QCommandLineOption help{{"h", "help"}};
    QCommandLineOption version{"version"};
    QCommandLineOption json{"json"};
    QCommandLineOption quiet{{"q", "quiet"}};
    QCommandLineOption output{"o", "", "OUT"};
    QCommandLineOption port{"port", "", "N"};
    QCommandLineOption device{"device", "", "PATH"};
    QCommandLineOption timeout{"timeout", "", "S"};
    QCommandLineOption report{"report", "", "OUT"};
    QCommandLineOption noVerify{"no-verify"};
    QCommandLineOption wait{"wait"};
    QCommandLineOption force{"force"};
    QCommandLineOption loops{"loops", "", "LIST"};
    QCommandLineOption system{"system", "", "FILE"};
    QCommandLineOption duration{"duration", "", "T"};
    QCommandLineOption at{"at", "", "TIME"};
};

// The option as it was typed: the parser names a short option by its letter
// alone, which may have come in a group such as "-json".
std::string TypedOption(const QString& strName, const std::vector<std::string>& astrArgs) {
    // A name longer than one letter was a long option, so it is shown with two dashes.
    if (strName.size() > 1)
        return "--" + strName.toLatin1().toStdString();
    // Returns the first single-dash argument containing the letter. For example, the parser
    // reports "j" from "-json", and "-json" is shown.
    for (const std::string& strArg : astrArgs) {
        if (strArg.size() > 1 && strArg[0] == '-' && strArg[1] != '-' &&
            strArg.find(strName.toLatin1().toStdString()) != std::string::npos)
            return strArg;
    }
    // When no argument contains the letter, the letter is shown with one dash.
    return "-" + strName.toLatin1().toStdString();
}

// The parser's complaint in the words scripts already know: only an option
// that takes a value can end the arguments without one, and the only other
// complaint is a value given to a switch ("--json=yes").
std::string ParseErrorText(const QCommandLineParser& parser,
                           const std::vector<std::string>& astrArgs) {
    // Only the first unknown name is reported, even when several were given.
    if (!parser.unknownOptionNames().isEmpty())
        return "unknown option " +
               InputQuote::Cut(TypedOption(parser.unknownOptionNames().first(), astrArgs));
    // A value-taking option as the very last argument is the missing-value case; for example,
    // "corvel-cli record --port" gives "--port needs a value".
    if (!astrArgs.empty()) {
        const std::string& strLast = astrArgs.back();
        for (const char* szOption : {"-o", "--port", "--device", "--timeout", "--report", "--loops",
                                     "--system", "--duration", "--at"})
            if (strLast == szOption)
                return strLast + " needs a value";
    }
    // The name is the text before any '=' and differs from the whole argument only when an '=' is
    // present, so "--json=yes" is reported whole as an unknown option, while a plain "--json"
    // passes.
    for (const std::string& strArg : astrArgs) {
        const std::string strName = strArg.substr(0, strArg.find('='));
        for (const char* szSwitch :
             {"--help", "--version", "--json", "--quiet", "--no-verify", "--wait", "--force"})
            if (strName == szSwitch && strName != strArg)
                return "unknown option " + InputQuote::Cut(strArg);
    }
    // Any other failure keeps the parser's own wording.
    return parser.errorText().toStdString();
}

// A name and its extension: a bare ".csv" names no file.
bool IsReportName(const std::string& strPath) {
    // The name must be longer than its extension, so ".csv" alone is refused and "a.csv" is
    // accepted. The comparison is case-sensitive, so "OUT.CSV" is refused.
    for (const std::string strEnd : {".csv", ".jsonl"})
        if (strPath.size() > strEnd.size() && strPath.ends_with(strEnd))
            return true;
    return false;
}

// The counterpart of the fromLatin1 calls in Parse, so every byte of an argument comes back
// unchanged.
std::string Latin1(const QString& strText) { return strText.toLatin1().toStdString(); }

// The ports and devices in the order they were typed, so the lines and the
// report rows follow the command line. The parser keeps each option's values
// in order; the arguments tell how the two interleave.
bool ReadPorts(const QCommandLineParser& parser, const COptionSet& options,
               const std::vector<std::string>& astrArgs, std::vector<CCliPort>& aPorts,
               std::string& strError) {
    // Each list keeps its own values in order but says nothing about how ports and devices were
    // mixed.
    const QStringList astrPorts = parser.values(options.port);
    const QStringList astrDevices = parser.values(options.device);
    std::string strKinds;
    for (const std::string& strArg : astrArgs) {
        // Both "--port N" and "--port=N" are counted, in typed order; for example, "--device X
        // --port 3" gives "dp".
        if (strArg == "--port" || strArg.rfind("--port=", 0) == 0)
            strKinds += 'p';
        if (strArg == "--device" || strArg.rfind("--device=", 0) == 0)
            strKinds += 'd';
    }
    // The count can disagree when a value itself looks like one of these options. For example,
    // "--device --port" gives two kinds but only one value, because the parser took "--port" as
    // the device path. In that case all the ports are placed before all the devices.
    if (strKinds.size() != static_cast<std::size_t>(astrPorts.size() + astrDevices.size()))
        strKinds = std::string(astrPorts.size(), 'p') + std::string(astrDevices.size(), 'd');
    qsizetype nPort = 0;
    qsizetype nDevice = 0;
    for (char cKind : strKinds) {
        CCliPort port;
        if (cKind == 'd') {
            port.strDevice = Latin1(astrDevices[nDevice++]);
        } else if (!ParseNumber(Latin1(astrPorts[nPort++]), 1, 255, port.nPort)) {
            strError = "--port needs a port number from 1 to 255";
            return false;
        }
        aPorts.push_back(port);
    }
    return true;
}

// The checks run in a fixed order, and the first that fails decides the message.
bool CheckRequest(const CCliRequest& request, std::string& strError) {
    const CCommandSpec* pSpec = FindCommand(request.strCommand);
    if (!pSpec) {
        strError = "unknown command \"" + InputQuote::Cut(request.strCommand) + "\"";
        return false;
    }
    std::string strUsage = std::string("usage: ") + CliOptions::kProgram + " " + pSpec->szUsage;
    // Too few or too many files, such as "diff A" or "show A B", gives just the usage line.
    if (static_cast<int>(request.astrFiles.size()) != pSpec->nFiles) {
        strError = strUsage;
        return false;
    }
    const bool bLink = !request.aPorts.empty();
    // The options that only the program command (the bMany row) takes.
    const bool bProgramOptions =
        !request.strReport.empty() || request.bNoVerify || request.bWait || request.bForce;
    // Each clause compares one request field with the command's row: -o not allowed or missing,
    // --json without a JSON form, a link on an offline command, or program options elsewhere.
    if ((!request.strOutput.empty() && !pSpec->bOutput) ||
        (request.strOutput.empty() && pSpec->bOutputRequired) ||
        (request.bJson && !pSpec->szJson) || (bLink && !pSpec->bController) ||
        (bProgramOptions && !pSpec->bMany)) {
        strError = strUsage;
        return false;
    }
    const bool bRecordOptions =
        !request.strLoops.empty() || !request.strSystem.empty() || !request.strDuration.empty();
    // --at must be given exactly when the command is "why". For "why" without --at, the two sides
    // are true and false; for another command with --at, they are false and true. Either way the
    // request is refused.
    if ((bRecordOptions && request.strCommand != "record") ||
        (request.strAt.empty() != (request.strCommand != "why"))) {
        strError = strUsage;
        return false;
    }
    // Program needs at least one link, but any number is allowed.
    if (pSpec->bMany && !bLink) {
        strError = strUsage + " (give at least one --port or --device)";
        return false;
    }
    // Other controller commands need exactly one link. Two --port options, a port with a device,
    // or none at all are all refused here.
    if (pSpec->bController && !pSpec->bMany && request.aPorts.size() != 1) {
        strError = strUsage + " (give --port or --device, not both)";
        return false;
    }
    // Checked last, so a wrong command or file count is reported before a bad report name.
    if (!request.strReport.empty() && !IsReportName(request.strReport)) {
        strError = "--report needs a file name ending in .csv or .jsonl";
        return false;
    }
    return true;
}

} // namespace

namespace CliOptions {

bool Parse(const std::vector<std::string>& astrArgs, CCliRequest& request, std::string& strError) {
    COptionSet options;
    QCommandLineParser parser;
    // Every option is registered for every command. Which options a command really takes is
    // decided later by CheckRequest, so that the error can name the usage.
    parser.addOptions({options.help, options.version, options.json, options.quiet, options.output,
                       options.port, options.device, options.timeout, options.report,
                       options.noVerify, options.wait, options.force, options.loops, options.system,
                       options.duration, options.at});
    // Byte for byte, so a file name that is not UTF-8 comes through unchanged;
    // the option names are plain ASCII.
    QStringList astrArguments{QString::fromLatin1(kProgram)};
    // QCommandLineParser::parse treats the first entry as the program name and skips it, so
    // kProgram is put in front of the arguments.
    for (const std::string& strArg : astrArgs)
        astrArguments << QString::fromLatin1(strArg.data(), static_cast<qsizetype>(strArg.size()));
    // Parsing fails on an unknown option, a missing value or a value given to a switch;
    // ParseErrorText rewords the failure.
    if (!parser.parse(astrArguments)) {
        strError = ParseErrorText(parser, astrArgs);
        return false;
    }
    request.bHelp = parser.isSet(options.help);
    request.bVersion = parser.isSet(options.version);
    request.bJson = parser.isSet(options.json);
    request.bQuiet = parser.isSet(options.quiet);
    request.strOutput = parser.value(options.output).toLatin1().toStdString();
    request.strLoops = Latin1(parser.value(options.loops));
    request.strSystem = Latin1(parser.value(options.system));
    request.strDuration = Latin1(parser.value(options.duration));
    request.strAt = Latin1(parser.value(options.at));
    request.strReport = Latin1(parser.value(options.report));
    request.bNoVerify = parser.isSet(options.noVerify);
    request.bWait = parser.isSet(options.wait);
    request.bForce = parser.isSet(options.force);
    // Must run after the parse, and it also refuses a bad port number before the command is looked
    // at.
    if (!ReadPorts(parser, options, astrArgs, request.aPorts, strError))
        return false;
    // The single-link fields mirror the last link given. After CheckRequest, a command that is not
    // bMany has exactly one link.
    if (!request.aPorts.empty()) {
        request.nPort = request.aPorts.back().nPort;
        request.strDevice = request.aPorts.back().strDevice;
    }
    // Checked only when --timeout is given, so the request's default of 5 seconds otherwise stays.
    if (parser.isSet(options.timeout) &&
        !ParseNumber(parser.value(options.timeout).toLatin1().toStdString(), 1, 3600,
                     request.nTimeoutSeconds)) {
        strError = "--timeout needs a number of seconds from 1 to 3600";
        return false;
    }
    // For example, "diff a.DVX b.json" gives the command "diff" and the files a.DVX and b.json.
    for (const QString& strArg : parser.positionalArguments()) {
        if (request.strCommand.empty())
            request.strCommand = strArg.toLatin1().toStdString();
        else
            request.astrFiles.push_back(strArg.toLatin1().toStdString());
    }
    // Help and version skip CheckRequest, so "program --help" is valid without a file. A command
    // named alongside them must still exist.
    if (request.bHelp || request.bVersion) {
        if (!request.strCommand.empty() && !FindCommand(request.strCommand)) {
            strError = "unknown command \"" + InputQuote::Cut(request.strCommand) + "\"";
            return false;
        }
        return true;
    }
    if (request.strCommand.empty()) {
        strError = std::string("no command given; ") + kProgram + " --help lists them";
        return false;
    }
    // Reached only with a command named and neither --help nor --version set.
    return CheckRequest(request, strError);
}

// A known command's help is its usage, its help text and then, in a fixed order, the -o line, the
// --json line, its own options, the controller options and the program options. The exit statuses
// always come last.
std::string HelpText(const std::string& strCommand) {
    if (const CCommandSpec* pSpec = FindCommand(strCommand)) {
        std::string strText =
            std::string("usage: ") + kProgram + " " + pSpec->szUsage + "\n\n" + pSpec->szHelp;
        std::string strOptions;
        if (pSpec->bOutput)
            strOptions += "  -o OUT          the file to write\n";
        if (pSpec->szJson)
            strOptions += pSpec->szJson;
        if (pSpec->szOwnOptions)
            strOptions += pSpec->szOwnOptions;
        if (pSpec->bController)
            strOptions += kControllerOptions;
        if (pSpec->bMany)
            strOptions += kProgramOptions;
        if (!strOptions.empty())
            strText += "\n" + strOptions;
        return strText + "\n" + kExitStatuses;
    }
    // An unknown or empty command name falls through to the general help, which lists every usage
    // line in table order.
    std::string strText = std::string("usage: ") + kProgram + " COMMAND [ARGUMENTS]\n\n" +
                          "The batch tool of Corvel, for the DVX vehicle multiplex controller.\n\n";
    for (const CCommandSpec& spec : kCommands)
        strText += std::string("  ") + kProgram + " " + spec.szUsage + "\n";
    strText += std::string("\n") + kControllerOptions +
               "  --help          this text; after a command, that command's\n"
               "  --version       the program's version\n\n" +
               kExitStatuses;
    return strText;
}

std::string VersionText() { return std::string(kProgram) + " (CorvelII 6.63)\n"; }

// False for an unknown command as well as for an offline one.
bool IsControllerCommand(const std::string& strCommand) {
    const CCommandSpec* pSpec = FindCommand(strCommand);
    return pSpec && pSpec->bController;
}

} // namespace CliOptions
