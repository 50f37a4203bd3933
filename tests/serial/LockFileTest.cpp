// The lock file's name for a device, and the PID read from a lock file's text.
#include <gtest/gtest.h>

#include <string>

#include "LockFile.h"

namespace {

TEST(LockFileName, IsTheDevicePathBelowDevWithSlashesAsUnderscores)
{
    const struct {
        const char* device;
        const char* name;
    } cases[] = {
        {"/dev/ttyS0", "LCK..ttyS0"},
        {"/dev/ttyUSB1", "LCK..ttyUSB1"},
        {"/dev/pts/12", "LCK..pts_12"},
        {"/tmp/vek/com1", "LCK..tmp_vek_com1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LockFile::NameFor(c.device), c.name) << c.device;
}

TEST(LockFilePid, IsTheLeadingDecimalNumberOfTheFirstLineOrNone)
{
    const struct {
        std::string text;
        pid_t pid;
    } cases[] = {
        {"      4321\n", 4321},
        {"4321\n", 4321},
        {"4321", 4321},
        {"4321\nterminal\nlocalhost\n", 4321},
        {"2147483647\n", 2147483647},
        {"2147483648\n", 0},             // beyond any PID
        {"99999999999999999999999\n", 0},  // and far beyond
        {"", 0},
        {"\n", 0},
        {"   \n", 0},
        {"-5\n", 0},
        {"0\n", 0},
        {"12ab\n", 0},
        {std::string("\x39\x30\x00\x00", 4), 0},  // a binary PID
    };
    for (const auto& c : cases)
        EXPECT_EQ(LockFile::PidIn(c.text), c.pid) << '"' << c.text << '"';
}

}  // namespace
