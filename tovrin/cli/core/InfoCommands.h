// The commands the front end runs itself: help, ver, getGPUNames.
#pragma once

#include "ToolOutput.h"

namespace tovrin {

void printBanner(ToolOutput& out); // "Tovrin: <date>" and the driver API version
void printHelp(ToolOutput& out);   // banner and the parameter list
void printGpuNames(ToolOutput& out);

} // namespace tovrin
