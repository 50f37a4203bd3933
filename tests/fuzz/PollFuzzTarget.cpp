// Drives the step machine with arbitrary input: received bytes in arbitrary
// chunks, arbitrary spin values, pause clicks and port failures on any
// operation. After every tick it checks the machine's invariants; any breach
// aborts, which the fuzzer or the replay driver reports.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "HexLine.h"
#include "ModbusRequest.h"
#include "PollMachine.h"

namespace {

// Reads the fuzzer's bytes front to back as the script for one run; once they run out, Byte
// returns 0, so a read past the end still gets a defined value and never indexes outside Data.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    bool Empty() const { return Pos >= Size; }
    std::uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    // Byte() % 8 picks the kind: 0 to 3 give the minimum, the maximum, one byte read as signed
    // (0xFF gives -1) or 16. Values 4 to 7, half of all, take four more bytes big-endian, so 12 34
    // 56 78 gives 0x12345678. On exhausted input the selector is 0, giving the minimum.
    std::int32_t Int()
    {
        // Favour the interesting ends of the 32-bit range.
        switch (Byte() % 8) {
        case 0: return std::numeric_limits<std::int32_t>::min();
        case 1: return std::numeric_limits<std::int32_t>::max();
        case 2: return static_cast<std::int8_t>(Byte());
        case 3: return 16;
        default: {
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v = v << 8 | Byte();
            return static_cast<std::int32_t>(v);
        }
        }
    }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos = 0;
};

[[noreturn]] void Breach(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what)
{
    if (!ok)
        Breach(what);
}

// The listed values are the only states the checks accept after a tick.
bool KnownState(std::int32_t s)
{
    for (std::int32_t k : {0, 10, 11, 20, 21, 22, 29})
        if (s == k)
            return true;
    return false;
}

// The line a completed drain is expected to log first, with the count in decimal between fixed
// text.
Text CountLine(std::size_t n)
{
    const std::string d = std::to_string(n);
    return u"Pøijata odpovìï " + Text(d.begin(), d.end()) + u" byte";
}

// Snapshots the state, the log, the port's taken and written bytes and the three spin values
// before one tick, then checks what that tick changed. Only EComPort and EInvalidCast are caught;
// any other exception leaves Tick.
void Tick(FakeHost& host, TPollMachine& m)
{
    const std::int32_t state = host.Tmr.State;
    const std::size_t linesBefore = host.Log.Lines.size();
    const std::size_t takenBefore = host.Port.Taken.size();
    const std::size_t writtenBefore = host.Port.Written.size();
    const std::array<std::int32_t, 3> spins = {host.Addr.V, host.Reg1.V, host.N.V};
    bool failed = false;
    try {
        m.TimerTimer();
    } catch (const EComPort&) {
        failed = true;
    } catch (const EInvalidCast&) {
        failed = true;
        Check(state == TPollMachine::StateDrain && host.Tmr.State == TPollMachine::StateSettle,
              "a cast fails only in the pass, after the state became 22");
    }

    Check(KnownState(host.Tmr.State), "state is one of the steps");
    Check(m.RxBuf.size() == 4096 && m.TxBuf.size() == 256, "buffers keep their sizes");
    // Only the bytes taken and the lines logged during this tick, the suffixes past the snapshots.
    const std::vector<std::uint8_t> taken(host.Port.Taken.begin() + static_cast<std::ptrdiff_t>(takenBefore),
                                          host.Port.Taken.end());
    const std::vector<Text> added(host.Log.Lines.begin() + static_cast<std::ptrdiff_t>(linesBefore),
                                  host.Log.Lines.end());

    // A drain counts as completed only when the state moved on from StateDrain during this tick.
    if (state == TPollMachine::StateDrain && host.Tmr.State != TPollMachine::StateDrain) {
        // A completed drain logs every byte it took, once, in order.
        Check(taken.size() <= 4096, "a drain takes at most 4096 bytes");
        Check(added.size() == 2, "a drain adds two lines");
        Check(added[0] == CountLine(taken.size()), "count line matches the bytes taken");
        Check(added[1] == HexLine(taken, static_cast<std::int32_t>(taken.size())), "hex line shows the bytes taken");
        Check(std::equal(taken.begin(), taken.end(), m.RxBuf.begin()), "RxBuf holds the bytes taken from index 0");
        // When the queue still holds bytes, RxBuf must be full or the port must have been set to
        // deliver nothing on a read.
        Check(host.Port.Incoming.empty() || taken.size() == 4096 || host.Port.ReadDeliversNothing,
              "a drain ends only when the queue is empty, RxBuf is full or a read brought nothing");
    }
    if (state == TPollMachine::StateDrain && failed && host.Tmr.State == TPollMachine::StateDrain)
        Check(added.empty(), "a failed drain logs nothing");
    // The expected request is built from the spin values read before the tick, because the tick
    // itself may change them.
    if (state == TPollMachine::StateSend) {
        if (!failed) {
            std::array<std::uint8_t, 8> expected{};
            BuildRequest(expected, spins[0], spins[1], spins[2]);
            Check(host.Port.Written.size() == writtenBefore + 8 &&
                      std::equal(expected.begin(), expected.end(), host.Port.Written.begin() +
                                                                      static_cast<std::ptrdiff_t>(writtenBefore)),
                  "the request goes out as built");
            // Only the second of the two added lines, the hex of the request, is compared.
            Check(added.size() == 2 && added[1] == HexLine(expected, 8), "the request is logged");
        } else {
            Check(added.empty() && host.Tmr.State == TPollMachine::StateSend, "a failed send logs nothing");
        }
    }
    // Each taken byte becomes one char16_t, so the bytes 'x', '4', '2' must log as "42"; fewer
    // than two bytes must log an empty line.
    if (state == TPollMachine::StateAnswer && !failed) {
        Text text;
        for (std::uint8_t b : taken)
            text += static_cast<char16_t>(b);
        Check(added.size() == 1 && added[0] == (text.size() < 2 ? Text() : text.substr(1)),
              "the converter's answer is logged less its first character");
    }
    if (failed)
        Check(host.Tmr.State == state || host.Tmr.State == TPollMachine::StateSettle,
              "a failure leaves the state as the step wrote it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    FakeHost host;
    TPollMachine m(host);
    // Sizes the buffers before any tick, which the buffer-size check in Tick relies on.
    m.SizeBuffers();
    using Kind = FakeComponent::Kind;
    // Registers the named components the host offers; whether LabelILLed exists depends on the
    // input's first byte.
    host.Parts.Add("Memo", Kind::Other);
    host.Parts.Add("ILSegmentGauge1", Kind::Gauge, 17);
    host.Parts.Add("ILLed1", Kind::Led, 16, 256);
    host.Parts.Add("ILSegmentGaugeMH17", Kind::Gauge, 31);
    if (in.Byte() & 1)
        host.Parts.Add("LabelILLed", Kind::Other, 16, 1);
    // Start-up may be skipped so that short inputs reach the poll.
    host.Tmr.State = (in.Byte() & 1) ? TPollMachine::StateSend : TPollMachine::StateOpen;

    int ticks = 0;
    // The 2000-tick cap bounds the run even when long inputs keep ticking.
    while (!in.Empty() && ticks < 2000) {
        // Opcodes 0 and 1 both tick, so about two opcodes in seven advance the machine.
        switch (in.Byte() % 7) {
        case 0:
        case 1:
            Tick(host, m);
            ++ticks;
            if (!host.Tmr.On)
                return 0;  // the port could not be opened: no tick comes again
            break;
        case 2: {
            // Counts up to 200 are taken as they are; 201 becomes 4000 + 201 * 8 = 5608, and 255
            // becomes 6040, more than RxBuf's 4096 bytes.
            std::size_t n = in.Byte();
            if (n > 200)
                n = 4000 + n * 8;  // now and then a flood past RxBuf
            for (std::size_t i = 0; i < n; ++i)
                host.Port.Incoming.push_back(in.Byte());
            break;
        }
        case 3:
            // The chosen operation fails once FailAfter (0 to 11) more of its calls have gone by;
            // opcode 4 clears it.
            host.Port.FailOp = static_cast<FakePort::Op>(in.Byte() % 6);
            host.Port.FailAfter = in.Byte() % 12;
            break;
        case 4: host.Port.FailOp.reset(); break;
        case 5: host.Pause.IsDown = !host.Pause.IsDown; break;
        case 6:
            host.Addr.V = in.Int();
            host.Reg1.V = in.Int();
            host.N.V = in.Int();
            // About one reconfiguration in sixteen makes the port's reads deliver nothing.
            host.Port.ReadDeliversNothing = (in.Byte() % 16) == 0;
            break;
        }
    }
    return 0;
}
