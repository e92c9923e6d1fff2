// Tovrin's entry point as a function: start-up, one command, tear-down.
#pragma once

#include "OutputSink.h"

#include <string>
#include <vector>

namespace tovrin {

// args[0] is the program name, args[1] the command word, args[2] the
// setGloProf name; all as UTF-16. Returns the exit status.
int runTovrin(const std::vector<std::u16string>& args, OutputSink& sink);

// ASCII case-insensitive equality of a command-line word and a command word.
bool commandWordMatches(const std::u16string& argument, const char* word);

} // namespace tovrin
