// The timer-driven step machine: one step per 500 ms tick, the state held in
// the timer's Tag. States 0, 10 and 11 open the port and set the converter up;
// 20, 21, 22 and 29 poll the device with function 4, forever.
#pragma once

#include <cstdint>
#include <vector>

#include "PollHost.h"

class TPollMachine {
public:
    enum State : std::int32_t {
        StateOpen = 0,
        StateSetUp = 10,
        StateAnswer = 11,
        StateSend = 20,
        StateDrain = 21,
        StateSettle = 22,
        StatePause = 29,
    };

    static constexpr std::size_t RxBufLength = 4096;
    static constexpr std::size_t TxBufLength = 256;

    explicit TPollMachine(IPollHost& host) : Host(host) {}

    // Gives RxBuf and TxBuf their lengths; bytes already there are kept, new
    // ones are zero. Must run before the first tick.
    void SizeBuffers();

    // CRC-16 of TxBuf[0] .. TxBuf[n - 1]; 0xFFFF for n <= 0. Never reads past
    // TxBuf.
    std::uint16_t Crc16(std::int32_t n) const;

    // One step. Any failure but one of opening the port leaves as an
    // exception, the state as the step last wrote it.
    void TimerTimer();

    // Sets every bound gauge and LED from its register word in RxBuf.
    void IndicatorPass();

    std::vector<std::uint8_t> RxBuf;
    std::vector<std::uint8_t> TxBuf;

private:
    void LogHex(const std::vector<std::uint8_t>& bytes, std::int32_t count);

    void StepOpen();
    void StepSetUp();
    void StepAnswer();
    void StepSend();
    void StepDrain();
    void StepPause();

    IPollHost& Host;
};
