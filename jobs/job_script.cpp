#include "jobs/job_script.h"

#include "jobs/script_quoting.h"

std::string ComposeCommandLine(std::string_view part, std::string_view programmer,
                               std::string_view port, bool verify,
                               std::string_view operationArguments, std::string_view options)
{
    std::string line = "avrdude -p ";
    line += QuoteArgument(part);
    line += " -c ";
    line += QuoteArgument(programmer);
    if (!port.empty()) {
        line += " -P ";
        line += QuoteArgument(port);
    }
    if (!options.empty()) {
        line += ' ';
        line += options;
    }
    line += ' ';
    line += verify ? "" : "-V";
    line += ' ';
    line += operationArguments;
    return line;
}

std::string ComposeBatchScript(std::string_view commandLine, std::string_view programPath,
                               std::uint32_t job)
{
    // Ctrl+C in the command window interrupts the whole process group. The
    // handler (not an ignoring trap, which avrdude would inherit) lets
    // avrdude die while the script goes on to its notice and its pause.
    std::string script = "#!/bin/sh\n"
                         "trap echo INT # colours: black text on white, the window's own\n"
                         "printf '\\033]0;%s\\007' ";
    script += QuoteAlways(kCommandWindowTitle);
    script += "\n";
    script += "echo\n"
              "echo ' trying to connect to device...'\n";
    script += commandLine;
    script += "\n";
    script += QuoteArgument(programPath);
    // Right after avrdude: "$?" is its exit status.
    script += " -done " + std::to_string(job) + " $?\n";
    // One key, without Enter: the terminal goes raw for a single byte.
    script += "printf 'Press any key to continue . . . '; "
              "stty -icanon -echo min 1 time 0 2>/dev/null; "
              "dd bs=1 count=1 >/dev/null 2>&1; "
              "stty icanon echo 2>/dev/null; echo";
    return script;
}
