/*
 * Checks the analytics collector and its events. StartEvent returns a token for a named event, and
 * AddResultIfNotExists records a result through that token. A Sentry built on a token marks its
 * event failed when destroyed, unless Disable was called or a result already exists. Events and
 * FindLast read the recorded events back, and tokens can be moved. Moved-from or default tokens,
 * and tokens from another collector, are ignored.
 */
#include <velmor/Base_AnalyticsCollector.hxx>

#include <gtest/gtest.h>

#include <utility>

using namespace velmor::internal;

TEST(CoreAnalytics, EnabledSentryMarksFailureAndDisabledOneDoesNot) {
    Base_AnalyticsCollector collector;
    Base_AnalyticsEventToken failed = collector.StartEvent("image_export");
    Base_AnalyticsEventToken succeeded = collector.StartEvent("image_export");
    { Base_AnalyticsCollector::Sentry sentry(failed); }
    {
        Base_AnalyticsCollector::Sentry sentry(succeeded);
        // Disabled before its scope ends, so this event is not marked failed.
        sentry.Disable();
    }
    const auto events = collector.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].failed);
    EXPECT_FALSE(events[1].failed);
    EXPECT_EQ(events[0].name, "image_export");
}

TEST(CoreAnalytics, EnabledSentryLeavesAnEventWithAResultAsItIs) {
    Base_AnalyticsCollector collector;
    Base_AnalyticsEventToken token = collector.StartEvent("image_export");
    {
        Base_AnalyticsCollector::Sentry sentry(token);
        // A result added while the sentry is alive keeps it from marking a failure.
        collector.AddResultIfNotExists(token, true);
    }
    Base_AnalyticsCollector::Event event;
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_TRUE(event.result);
    EXPECT_FALSE(event.failed);
}

TEST(CoreAnalytics, OnlyTheFirstResultIsKept) {
    Base_AnalyticsCollector collector;
    Base_AnalyticsEventToken token = collector.StartEvent("e");
    collector.AddResultIfNotExists(token, false);
    // The second result is dropped, so the event keeps false.
    collector.AddResultIfNotExists(token, true);
    Base_AnalyticsCollector::Event event;
    ASSERT_TRUE(collector.FindLast("e", event));
    EXPECT_TRUE(event.hasResult);
    EXPECT_FALSE(event.result);
    EXPECT_FALSE(collector.FindLast("other", event));
}

TEST(CoreAnalytics, TokensMoveAndEmptyTokensDoNothing) {
    Base_AnalyticsCollector collector;
    Base_AnalyticsEventToken first = collector.StartEvent("first");
    Base_AnalyticsEventToken held;
    EXPECT_FALSE(held.IsValid());
    held = std::move(first);
    // Moving empties the source token.
    EXPECT_FALSE(first.IsValid());
    ASSERT_TRUE(held.IsValid());

    // Replacing a token starts fresh bookkeeping for the new event only.
    held = collector.StartEvent("second");
    collector.AddResultIfNotExists(held, true);
    collector.AddResultIfNotExists(first, true); // empty: ignored
    { Base_AnalyticsCollector::Sentry sentry(first); }

    const auto events = collector.Events();
    ASSERT_EQ(events.size(), 2u);
    // The first event got nothing: the moved-from token's result and its sentry were both ignored.
    EXPECT_FALSE(events[0].hasResult);
    EXPECT_FALSE(events[0].failed);
    EXPECT_TRUE(events[1].hasResult);

    // A token of another collector is not ours to change.
    Base_AnalyticsCollector other;
    // Adding through another collector's token leaves this collector's events unchanged.
    collector.AddResultIfNotExists(other.StartEvent("foreign"), true);
    EXPECT_EQ(collector.Events().size(), 2u);
}

TEST(CoreAnalytics, GlobalInstanceIsOneCollector) {
    EXPECT_EQ(&Base_AnalyticsCollector::GlobalInstance(),
              &Base_AnalyticsCollector::GlobalInstance());
}
