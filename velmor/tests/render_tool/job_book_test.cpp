// The jobs of a run: handed out in the book's order, counted as they end.
#include "JobBook.hxx"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmor::render;

namespace {

TEST(JobBook, HandsOutJobsInItsOrderAndCountsTheirEnds) {
    JobBook book({2, 0, 1});
    EXPECT_EQ(book.Size(), 3u);
    EXPECT_EQ(book.NextWaiting(), 2u);
    book.Start(2);
    EXPECT_EQ(book.NextWaiting(), 0u);
    book.Start(0);
    book.Finish(0, false);
    EXPECT_TRUE(book.IsFinished(0));
    EXPECT_FALSE(book.IsFinished(2));
    book.Start(1);
    EXPECT_FALSE(book.NextWaiting());
    book.Finish(2, true);
    EXPECT_FALSE(book.AllFinished());
    EXPECT_EQ(book.Unfinished(), 1u);
    book.Finish(1, false);
    EXPECT_TRUE(book.AllFinished());
    EXPECT_EQ(book.Finished(), 3u);
    EXPECT_EQ(book.Failures(), 1u);
}

TEST(JobBook, FailuresOutsideJobsAreCounted) {
    JobBook book({0});
    book.CountFailure();
    EXPECT_EQ(book.Failures(), 1u);
    EXPECT_FALSE(book.AllFinished());
}

TEST(JobBook, RefusesJobsOutOfTurnAndEndsOfJobsNotStarted) {
    JobBook book({1, 0});
    EXPECT_THROW(book.Start(0), std::logic_error);
    EXPECT_THROW(book.Finish(1, false), std::logic_error);
    book.Start(1);
    book.Finish(1, false);
    EXPECT_THROW(book.Finish(1, false), std::logic_error);
}

} // namespace
