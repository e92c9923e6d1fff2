/*
 * Drives Base_Logger through Base_LoggerCapture, which collects the records a logger emits while
 * the capture exists. Console output is switched off first so that records reach only the capture.
 * The tests cover what a record keeps, how the threshold filters Log while ForcedLog bypasses it,
 * and that captures detach when they are destroyed.
 */
#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/Base_LoggerMessageBuffer.hxx>
#include <velmor/Base_LoggerMessageConverter.hxx>

#include <gtest/gtest.h>

#include <string>

using namespace velmor;

TEST(CoreLogger, CaptureKeepsTextLevelAndACopyOfTheLocation) {
    Base_Logger& logger = Base_Logger::GlobalInstance();
    logger.SetConsoleOutput(false);
    // The default capture attaches to the global logger.
    Base_LoggerCapture capture;

    internal::Base_LoggerMessageBuffer buffer;
    buffer << "tables: " << 2;
    // The buffer streams "tables: " and 2 as "tables: 2", and the converter turns that narrow text
    // into UTF-16.
    const Base_UTF16String text = internal::Base_LoggerMessageConverter()(buffer.str());
    {
        // The location's text dies before the record is read.
        std::string file = "scene_factory.cxx";
        std::string function = "void velmor::Demo(void)";
        logger.ForcedLog(Base_Logger::Fatal, text,
                         internal::Base_LoggerLocationInfo(file.c_str(), function.c_str(), 271));
    }
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    // Fatal is recorded as level 0.
    EXPECT_EQ(records[0].level, 0);
    EXPECT_EQ(records[0].message, Base_UTF16String("tables: 2"));
    EXPECT_EQ(records[0].fileName, "scene_factory.cxx");
    EXPECT_EQ(records[0].functionName, "void velmor::Demo(void)");
    EXPECT_EQ(records[0].line, 271);
}

TEST(CoreLogger, ThresholdDecidesWhatIsAccepted) {
    Base_Logger logger;
    logger.SetConsoleOutput(false);
    Base_LoggerCapture capture(logger);
    EXPECT_EQ(logger.Threshold(), Base_Logger::Info);
    logger.SetThreshold(Base_Logger::Warning);
    // Levels run from most to least severe, so a Warning threshold accepts the first three and
    // refuses Info and Debug. Log is called for all five, but only the accepted ones become
    // records.
    const int levels[] = {Base_Logger::Fatal, Base_Logger::Error, Base_Logger::Warning,
                          Base_Logger::Info, Base_Logger::Debug};
    const bool accepted[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(logger.CanAccept(levels[i]), accepted[i]) << levels[i];
        logger.Log(levels[i], Base_UTF16String("m"), {});
    }
    EXPECT_EQ(capture.Records().size(), 3u);
    // Forced records pass whatever the threshold.
    logger.ForcedLog(Base_Logger::Trace, Base_UTF16String("forced"), {});
    EXPECT_EQ(capture.Records().size(), 4u);
    // An empty location yields an empty file name.
    EXPECT_EQ(capture.Records().back().fileName, "");
}

TEST(CoreLogger, CaptureStopsWhenDestroyed) {
    Base_Logger logger;
    logger.SetConsoleOutput(false);
    Base_LoggerCapture outer(logger);
    {
        // Both captures on the one logger receive each record while both exist. Once inner is
        // destroyed, only outer collects, and it ends with two records.
        Base_LoggerCapture inner(logger);
        logger.ForcedLog(0, Base_UTF16String("both"), {});
        EXPECT_EQ(inner.Records().size(), 1u);
    }
    logger.ForcedLog(0, Base_UTF16String("outer only"), {});
    EXPECT_EQ(outer.Records().size(), 2u);
}
