/*
 * Hands the arguments, without the program name, to GenMain.
 */
#include <iostream>

#include "tools/gen/gen_main.h"

int main(int argc, char** argv) {
  return zelko::gen::GenMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
