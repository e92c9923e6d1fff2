// The display adapter's driver key and its package folder in the driver
// store, read from device properties of any type.
#include "loader/DisplayAdapter.h"
#include "LoaderTestSupport.h"

using namespace driverapi;
using namespace loadertest;

namespace {

const std::u16string kPackage = kPackageFolder;

class DisplayAdapterTest : public LoaderTest {};

// A driver key property of a type other than a string (here four bytes of a
// DWORD, no terminator) is still read as a terminated string: no read past
// the property's bytes, and the lookup goes on with that odd key name.
TEST_F(DisplayAdapterTest, DriverKeyPropertyOfAnotherTypeIsReadWithinItsBytes) {
    for (const fake::RawValue& driverKey :
         {fake::dwordValue(0x00590059), fake::binaryValue({0x59, 0x00, 0x59}),
          fake::unterminatedString(1, u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0001")}) {
        fake::DisplayInterface adapter = nvidiaAdapter();
        adapter.driverKey = driverKey;
        fake::FakePlatformScope fresh;
        fresh->addDisplayInterface(adapter);
        LocalString key = DriverKeyPath(&kGuidDisplayDeviceArrival);
        ASSERT_TRUE(key);
        EXPECT_EQ(
            std::u16string(key.get()).rfind(u"SYSTEM\\CurrentControlSet\\Control\\Class\\", 0), 0u);
        key.reset();
        expectNoLeaks(*fresh, "driver key of type " + std::to_string(driverKey.type));
    }
}

TEST_F(DisplayAdapterTest, DriverKeyOfAnUnexpectedTypeIsStillReadWithinItsBuffer) {
    fake::DisplayInterface adapter = nvidiaAdapter();
    adapter.driverKey = fake::unterminatedString(kRegBinary, u"{x}\\0001");
    platform().addDisplayInterface(adapter);
    EXPECT_EQ(text(DriverKeyPath(&kGuidDisplayDeviceArrival)),
              u"SYSTEM\\CurrentControlSet\\Control\\Class\\{x}\\0001");
    EXPECT_EQ(platform().getLastError(), 0u);
}

TEST_F(DisplayAdapterTest, DriverKeyAndStoreNeedAClass) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    EXPECT_EQ(DriverKeyPath(nullptr).get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorBadArguments);
    EXPECT_EQ(DriverStoreDirectory(nullptr).get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorBadArguments);
    EXPECT_EQ(text(DriverStoreDirectory(&kGuidDisplayDeviceArrival)), kPackage);
    EXPECT_EQ(platform().getLastError(), 0u);
}

TEST_F(DisplayAdapterTest, DriverStoreBeforeBuild6000IsNotImplemented) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"5999");
    EXPECT_EQ(DriverStoreDirectory(&kGuidDisplayDeviceArrival).get(), nullptr);
    EXPECT_EQ(platform().getLastError(), kErrorCallNotImplemented);
}

TEST_F(DisplayAdapterTest, DriverStorePathWithoutBackslashGivesNothing) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    platform().setDriverStoreLocation(u"oem12.inf", u"nv_dispi.inf");
    EXPECT_EQ(DriverStoreDirectory(&kGuidDisplayDeviceArrival).get(), nullptr);
}

} // namespace
