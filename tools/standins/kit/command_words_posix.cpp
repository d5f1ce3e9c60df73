/*
 * Copies the arguments after the program name unconverted; argc must be at least 1.
 */
#include "tools/standins/kit/standin_options.h"

namespace standins {

std::vector<std::string> CommandWords(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

}  // namespace standins
