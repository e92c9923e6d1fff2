// The jobs of a run: handed out in the book's order, counted as they end.
#include "JobBook.hxx"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmor::render;

namespace {

// The book's order is the list given, so job 2 is handed out first and job 0 second. NextWaiting
// names the next job in that order that has not yet started. It is not tied to which jobs have
// finished.
TEST(JobBook, HandsOutJobsInItsOrderAndCountsTheirEnds) {
    JobBook book({2, 0, 1});
    EXPECT_EQ(book.Size(), 3u);
    EXPECT_EQ(book.NextWaiting(), 2u);
    book.Start(2);
    EXPECT_EQ(book.NextWaiting(), 0u);
    book.Start(0);
    book.Finish(0, JobBook::State::Rendered);
    EXPECT_TRUE(book.IsFinished(0));
    EXPECT_FALSE(book.IsFinished(2));
    book.Start(1);
    // All three jobs are started here, so nothing is waiting, even though jobs 1 and 2 are still
    // running.
    EXPECT_FALSE(book.NextWaiting());
    book.Finish(2, JobBook::State::Failed);
    EXPECT_FALSE(book.AllFinished());
    // Only job 1 is still running at this point, since jobs 0 and 2 have ended.
    EXPECT_EQ(book.Unfinished(), 1u);
    book.Finish(1, JobBook::State::Skipped);
    EXPECT_TRUE(book.AllFinished());
    // Finished counts every ended job, whatever its end state, while Failures and Skipped each
    // count only their own state.
    EXPECT_EQ(book.Finished(), 3u);
    EXPECT_EQ(book.Failures(), 1u);
    EXPECT_EQ(book.Skipped(), 1u);
    EXPECT_EQ(book.StateOf(0), JobBook::State::Rendered);
    EXPECT_EQ(book.StateOf(1), JobBook::State::Skipped);
    EXPECT_EQ(book.StateOf(2), JobBook::State::Failed);
}

// CountFailure adds a failure without ending any job, so job 0, never started, keeps AllFinished
// false.
TEST(JobBook, FailuresOutsideJobsAreCounted) {
    JobBook book({0});
    book.CountFailure();
    EXPECT_EQ(book.Failures(), 1u);
    EXPECT_FALSE(book.AllFinished());
}

// In the order {1, 0}, job 0 may not start before job 1. A job may be finished only once it has
// started and only once. Running is not an end state.
TEST(JobBook, RefusesJobsOutOfTurnAndEndsOfJobsNotStarted) {
    JobBook book({1, 0});
    EXPECT_THROW(book.Start(0), std::logic_error);
    EXPECT_THROW(book.Finish(1, JobBook::State::Rendered), std::logic_error);
    book.Start(1);
    EXPECT_THROW(book.Finish(1, JobBook::State::Running), std::logic_error);
    book.Finish(1, JobBook::State::Rendered);
    EXPECT_THROW(book.Finish(1, JobBook::State::Rendered), std::logic_error);
}

} // namespace
