#include "PollMachine.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "Crc16.h"
#include "HexLine.h"
#include "LogTexts.h"
#include "ModbusRequest.h"

void TPollMachine::SizeBuffers()
{
    RxBuf.resize(RxBufLength, 0);
    TxBuf.resize(TxBufLength, 0);
}

std::uint16_t TPollMachine::Crc16(std::int32_t n) const
{
    const std::size_t count = n <= 0 ? 0 : std::min(TxBuf.size(), static_cast<std::size_t>(n));
    return crc16::Over(std::span(TxBuf).first(count));
}

void TPollMachine::LogHex(const std::vector<std::uint8_t>& bytes, std::int32_t count)
{
    Host.MemoLines().Add(HexLine(bytes, count));
}

void TPollMachine::TimerTimer()
{
    switch (Host.Timer().Tag()) {
    case StateOpen: StepOpen(); break;
    case StateSetUp: StepSetUp(); break;
    case StateAnswer: StepAnswer(); break;
    case StateSend: StepSend(); break;
    case StateDrain: StepDrain(); break;
    case StateSettle: Host.Timer().SetTag(StatePause); break;
    case StatePause: StepPause(); break;
    default: break;  // a state without a step does nothing
    }
}

void TPollMachine::StepSend()
{
    if (TxBuf.size() < RequestLength)
        throw std::logic_error("TxBuf is not sized");
    BuildRequest(TxBuf, Host.SpinEditAddr().Value(), Host.SpinEditReg1().Value(),
                 Host.SpinEditN().Value());
    // One byte per write, each waited for, through one transfer byte.
    std::uint8_t transfer = 0;
    for (std::size_t i = 0; i < RequestLength; ++i) {
        transfer = TxBuf[i];
        Host.ComPort().Write(&transfer, 1);
    }
    Host.MemoLines().Add(logtext::Sending);
    LogHex(TxBuf, static_cast<std::int32_t>(RequestLength));
    Host.Timer().SetTag(StateDrain);
}

void TPollMachine::StepDrain()
{
    IComPort& port = Host.ComPort();
    std::int32_t count = 0;
    std::uint8_t transfer = 0;
    // Takes what is queued now, one byte per read. Stops when RxBuf is full
    // (the rest stays queued for the next drain) or when a read delivers
    // nothing although the queue count said otherwise.
    while (static_cast<std::size_t>(count) < RxBuf.size() && port.InputCount() > 0) {
        if (port.Read(&transfer, 1) < 1)
            break;
        RxBuf[static_cast<std::size_t>(count)] = transfer;
        ++count;
    }
    const std::string digits = std::to_string(count);
    Host.MemoLines().Add(logtext::ReceivedPrefix + Text(digits.begin(), digits.end()) +
                         logtext::ReceivedSuffix);
    LogHex(RxBuf, count);
    Host.Timer().SetTag(StateSettle);
    IndicatorPass();
}

void TPollMachine::StepPause()
{
    if (!Host.SpeedButtonPause().Down())
        Host.Timer().SetTag(StateSend);
}
