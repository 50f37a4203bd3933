/*
 * Checks that DevicePathFor maps COMn, for n from 1 up, to /dev/ttyS(n-1) and passes every other
 * name through unchanged, and that a TComPort built for COM1 reports both names while staying
 * closed.
 */
#include <gtest/gtest.h>

#include "PortName.h"
#include "TComPort.h"

namespace {

TEST(PortName, ComNamesTheSerialDevicesAndAnythingElseIsAPath)
{
    // COM10 becomes ttyS9, but COM0, signs, trailing text, lower case and a number too large to
    // hold are all kept as literal paths.
    const struct {
        const char* port;
        const char* device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},   {"COM2", "/dev/ttyS1"},     {"COM10", "/dev/ttyS9"},
        {"COM256", "/dev/ttyS255"}, {"/dev/pts/3", "/dev/pts/3"}, {"/tmp/com1", "/tmp/com1"},
        {"COM0", "COM0"},         {"COM", "COM"},             {"COM1x", "COM1x"},
        {"COM+1", "COM+1"},       {"COM-1", "COM-1"},         {"com1", "com1"},
        {"COM99999999999999999999", "COM99999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevicePathFor(c.port), c.device) << c.port;
}

TEST(PortName, ComOneIsTtyS0AndStaysClosedUntilOpened)
{
    // Building the port must not touch the device, so this runs on machines where /dev/ttyS0
    // cannot be opened.
    const TComPort port("COM1", TComPort::SystemLockDir);
    EXPECT_EQ(port.Port(), "COM1");
    EXPECT_EQ(port.DevicePath(), "/dev/ttyS0");
    EXPECT_FALSE(port.Connected());
}

}  // namespace
