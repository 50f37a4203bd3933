// Runs only inside with_com1.sh (see Com1Test.cpp): the port under its fixed
// name COM1, which there is a pseudo-terminal to the simulated sample device.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "SampleDevice.h"

namespace {

// Pseudo-terminal slaves have majors 136 to 143.
bool Com1IsAPty()
{
    struct stat st{};
    return ::stat("/dev/ttyS0", &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
           major(st.st_rdev) <= 143;
}

TEST(PollOverCom1, StartsUpAndPollsThroughComOne)
{
    // Never the machine's own serial port.
    if (!Com1IsAPty())
        GTEST_SKIP() << "/dev/ttyS0 is not a pseudo-terminal here: run through with_com1.sh";

    // Inside with_com1.sh, whose /run/lock is a private one.
    TComPort port("COM1", TComPort::SystemLockDir);
    ASSERT_EQ(port.DevicePath(), "/dev/ttyS0");
    PollRig rig(port);
    sample::Panel panel(rig.Parts);

    sample::StartUp(rig);
    sample::Poll(rig);

    EXPECT_EQ(rig.Log.Lines, sample::LogOf(1));
    panel.ExpectShown();
}

}  // namespace
