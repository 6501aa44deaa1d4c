/*
 * Sets up memory handling, interrupt handling and console encoding first, then hands arguments,
 * streams, language and disk files to CliMain, whose result becomes the exit status.
 */
#include <iostream>

#include "cli/cli_main.h"
#include "platform/aside_files.h"
#include "platform/command_line.h"
#include "platform/large_pages.h"

int main(int argc, char** argv) {
  zelko::ReturnFreedBlocksToTheSystem();
  zelko::TakeBackAsideFilesOnInterrupt();
  zelko::UseUtf8Console();
  return zelko::cli::CliMain(zelko::CommandLineArgs(argc, argv), std::cout, std::cerr,
                             zelko::StderrIsTerminal(), zelko::UserLanguage(), zelko::DiskFiles());
}
