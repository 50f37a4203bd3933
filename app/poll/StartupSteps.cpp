// States 0, 10 and 11: open the port, set the converter up, show its answer.
#include "LogTexts.h"
#include "PollMachine.h"

void TPollMachine::StepOpen()
{
    try {
        Host.MemoLines().Add(logtext::Opening);
        Host.ComPort().Open();
        Host.Timer().SetTag(StateSetUp);
    } catch (...) {
        // Whatever failed, the port is given up for this run.
        Host.MemoLines().Add(logtext::CannotOpen);
        Host.Timer().SetEnabled(false);
    }
}

void TPollMachine::StepSetUp()
{
    Host.MemoLines().Add(logtext::SettingUp);
    Host.ComPort().WriteStr(ConverterSetUp);
    Host.Timer().SetTag(Host.Timer().Tag() + 1);
}

void TPollMachine::StepAnswer()
{
    IComPort& port = Host.ComPort();
    const std::int32_t waiting = port.InputCount();
    Text answer;
    port.ReadStr(answer, waiting);
    // The converter's first character is not shown.
    Host.MemoLines().Add(answer.size() < 2 ? Text() : answer.substr(1));
    Host.Timer().SetTag(StateSend);
}
