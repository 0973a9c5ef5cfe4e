// The fridgefill executable.
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"

// Skips the program name in argv[0]; what app::run returns becomes the exit status.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::run(args, std::cin, std::cout, std::cerr);
}
