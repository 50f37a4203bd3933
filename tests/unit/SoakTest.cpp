// A long run against fakes: 100,000 ticks with a device that answers every
// request. The machine keeps no state that grows; only the log does.
#include <gtest/gtest.h>

#include <malloc.h>

#include "FakeHost.h"
#include "PollMachine.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif
#else
constexpr bool UnderSanitizer = false;
#endif

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

TEST(Soak, HundredThousandTicksKeepTheHeapFlatApartFromTheLog)
{
    FakeHost host;
    TPollMachine m(host);
    m.SizeBuffers();
    host.Parts.Add("ILSegmentGauge1", FakeComponent::Kind::Gauge, 17);
    host.Parts.Add("ILLed1", FakeComponent::Kind::Led, 16, 256);
    host.Parts.Add("ILSegmentGaugeMH17", FakeComponent::Kind::Gauge, 31);

    std::vector<std::uint8_t> answer = {0x0F, 0x04, 128};
    for (int k = 0; k < 64; ++k) {
        answer.push_back(static_cast<std::uint8_t>(k));
        answer.push_back(static_cast<std::uint8_t>(255 - k));
    }
    answer.push_back(0);
    answer.push_back(0);

    std::size_t polls = 0;
    std::size_t heapAtHalfway = 0;
    constexpr int Ticks = 100000;
    for (int t = 0; t < Ticks; ++t) {
        if (host.Tmr.State == TPollMachine::StateDrain) {
            host.Port.Queue(answer);
            ++polls;
        }
        m.TimerTimer();
        if (t % 1000 == 999) {
            // The log is the one thing allowed to grow: drop it, and what the
            // fake port keeps of the traffic, so the rest can be watched.
            host.Log.Lines.clear();
            host.Log.Lines.shrink_to_fit();
            host.Port.Written.clear();
            host.Port.Written.shrink_to_fit();
            host.Port.Taken.clear();
            host.Port.Taken.shrink_to_fit();
            if (t == Ticks / 2 - 1)
                heapAtHalfway = HeapInUse();
        }
    }
    EXPECT_EQ(polls, static_cast<std::size_t>((Ticks - 3) / 4));
    EXPECT_EQ(host.Tmr.State, TPollMachine::StateDrain);  // (100,000 - 3) % 4 == 1
    EXPECT_EQ(m.RxBuf.size(), 4096u);
    EXPECT_EQ(m.TxBuf.size(), 256u);
    if (!UnderSanitizer) {
        EXPECT_LE(HeapInUse(), heapAtHalfway + 1024) << "the heap grew over the second half of the run";
    }
}

}  // namespace
