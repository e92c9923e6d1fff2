/*
 * Decides, as make would, whether a job's pictures are current by comparing the input's
 * modification time with each output's, to the nanosecond.
 */
#include "UpToDate.hxx"

#include <sys/stat.h>

namespace velmor::render {

namespace {
bool NotEarlier(const timespec& a, const timespec& b) {
    // Seconds decide first and nanoseconds only break a tie, so equal times count as not earlier.
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}
} // namespace

bool IsUpToDate(const RenderJob& job) {
    struct stat input {};
    if (::stat(job.input.c_str(), &input) != 0 || job.outputs.empty()) {
        return false;
    }
    for (const std::string& output : job.outputs) {
        struct stat picture {};
        if (::stat(output.c_str(), &picture) != 0 || !S_ISREG(picture.st_mode) ||
            !NotEarlier(picture.st_mtim, input.st_mtim)) {
            return false;
        }
    }
    return true;
}

} // namespace velmor::render
