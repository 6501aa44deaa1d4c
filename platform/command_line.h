// The process's command line and console, as a command-line front end needs them.
#pragma once

#include <string>
#include <vector>

namespace zelko {

// The arguments after the program name, in UTF-8. On Windows they are taken from the wide
// command line, so that names outside the ANSI code page arrive whole; `argv` is used elsewhere.
std::vector<std::string> CommandLineArgs(int argc, char** argv);

// Lets the console show the UTF-8 messages that Zelko writes (Windows consoles default to the
// OEM code page). Output redirected to a file or a pipe stays UTF-8 bytes either way.
void UseUtf8Console();

// For a window program (whose standard output and error go nowhere on Windows unless its caller
// gave it some): writes to them go to the console it was started from, where there is one, in
// UTF-8. Does nothing elsewhere.
void UseCallersConsole();

// Whether standard error is a terminal (for progress output).
bool StderrIsTerminal();

}  // namespace zelko
