// The analytics event "image_export": one per transfer, with the result of
// the first save after it.
#include "ImageTestSupport.hxx"
#include "WriterTestSupport.hxx"

#include <Image_Writer.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>

#include <gtest/gtest.h>

namespace velmor {
namespace {

using internal::Base_AnalyticsCollector;
using testing::BoxModel;
using testing::SmallRed;
using testing::TestFolder;

TEST(ImageWriterAnalytics, EachTransferOpensAnEventThatGetsTheSaveResult) {
    Base_AnalyticsCollector& collector = Base_AnalyticsCollector::GlobalInstance();
    collector.Clear();
    TestFolder folder;
    Image_Writer writer;
    writer.Parameters() = SmallRed(16, 16);

    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("early.png"))));
    EXPECT_TRUE(collector.Events().empty());

    ASSERT_TRUE(writer.Transfer(BoxModel()));
    Base_AnalyticsCollector::Event event;
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_FALSE(event.hasResult);
    EXPECT_FALSE(event.failed);

    ASSERT_TRUE(writer.WriteFile(Base_UTF16String(folder.File("a.png"))));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_TRUE(event.hasResult);
    EXPECT_TRUE(event.result);
    EXPECT_FALSE(event.failed);

    // The first result of an event is its outcome; a later write changes nothing.
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("a.xyz"))));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_TRUE(event.result);
    EXPECT_FALSE(event.failed);
    EXPECT_EQ(collector.Events().size(), 1u);

    // A failed save is recorded as the false result of the new event.
    ASSERT_TRUE(writer.Transfer(BoxModel()));
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("missing/a.png"))));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_EQ(collector.Events().size(), 2u);
    EXPECT_TRUE(event.hasResult);
    EXPECT_FALSE(event.result);
    EXPECT_FALSE(event.failed);

    writer.Parameters().SetWidth(0xFFFFFFFFu);
    writer.Parameters().SetHeight(0xFFFFFFFFu);
    EXPECT_FALSE(writer.Transfer(BoxModel()));
    ASSERT_TRUE(collector.FindLast("image_export", event));
    EXPECT_EQ(collector.Events().size(), 3u);
    EXPECT_TRUE(event.failed);
    EXPECT_FALSE(event.hasResult);
}

} // namespace
} // namespace velmor
