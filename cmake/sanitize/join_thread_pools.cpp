// Linked into the test programs of the AddressSanitizer build whose tree
// sets TEST_PROGRAMS_JOIN_TBB_POOL (cmake/Testing.cmake). Their leak
// check runs at exit from a tracer task that stops every thread with ptrace
// and scans their stacks and thread-local blocks. Mesa's exit handlers join
// the rasteriser, compute and shader-cache threads before that check runs,
// but TBB (the mesher's pool, through Open CASCADE) only tells its workers to
// end, without waiting, from its library's destructor, just before the check:
// the check then stops and scans workers that are in the middle of ending.
// So the pool is joined here, after the last test, and the check finds the
// main thread alone.
#include <gtest/gtest.h>

#include <oneapi/tbb/global_control.h>

#include <new>

namespace {

class JoinThreadPools : public testing::Environment {
public:
    void TearDown() override {
        oneapi::tbb::task_scheduler_handle pool{oneapi::tbb::attach{}};
        // Fails only while a thread of the test still runs TBB work.
        EXPECT_TRUE(oneapi::tbb::finalize(pool, std::nothrow))
            << "the mesher's thread pool is still in use after the last test; the leak check "
               "at exit would stop its workers while they run";
    }
};

[[maybe_unused]] testing::Environment* const theJoinThreadPools =
    testing::AddGlobalTestEnvironment(new JoinThreadPools);

} // namespace
