// One whole Tovrin run of `enumProfiles`, in process, over the simulated
// driver's bundled database (thousands of profiles, names outside ASCII):
// the program that memcheck watches for leaks and invalid accesses.
#include "FrontEnd.h"
#include "OutputSink.h"

#include <FakePlatformScope.h>
#include <nvsim/Simulator.h>

#include <cstdio>
#include <cstdlib>

int main() {
    // The bundled sample: no file, no injected failures.
    unsetenv("NVSIM_DB");
    unsetenv("NVSIM_FAIL");
    unsetenv("NVSIM_MISSING");
    unsetenv("NVSIM_GPUS");

    fake::FakePlatformScope platform;
    platform->setBuildNumber(u"19045");
    platform->addSystemModule(u"nvapi64.dll",
                              {{"nvapi_QueryInterface", fake::exportOf(&nvapi_QueryInterface)}});
    nvsim::resetForTests();

    tovrin::StringSink sink;
    int status = tovrin::runTovrin({u"tovrin.exe", u"enumProfiles"}, sink);
    nvsim::resetForTests();

    // A listing that printed no profile would watch nothing worth watching.
    bool listed = sink.text().find("Workstation App - Dynamic Streaming") != std::string::npos;
    std::printf("status %d, %zu bytes listed\n", status, sink.text().size());
    return status == 0 && listed ? 0 : 1;
}
