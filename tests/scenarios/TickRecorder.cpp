/*
 * Times each tick of the window's timer in two halves. The event filter notes the start time and
 * step state as the timer event arrives. A timeout slot, connected after the window's own,
 * completes the tick with end time, new state and log line count, then calls AfterStep. Open holds
 * begun ticks until their timeout.
 */
#include "TickRecorder.h"

#include <QEvent>
#include <QTimer>
#include <QTimerEvent>
#include <chrono>
#include <stdexcept>

#include "LogText.h"
#include "Test_ModBUS_Vek523_unit.h"

double Now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TickRecorder::TickRecorder(TFormTestModBUSQXW& window)
    : Window(window), Timer(window.findChild<QTimer*>(QStringLiteral("Timer")))
{
    if (!Timer)
        throw std::logic_error("the window has no timer");
    Timer->installEventFilter(this);
    connect(Timer, &QTimer::timeout, this, &TickRecorder::StepEnded);
}

int TickRecorder::CountFrom(std::size_t from, int state) const
{
    int n = 0;
    for (std::size_t i = from; i < Ticks.size(); ++i)
        n += Ticks[i].TagBefore == state;
    return n;
}

bool TickRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Timer && event->type() == QEvent::Timer &&
        static_cast<QTimerEvent*>(event)->timerId() == Timer->timerId()) {
        Tick t;
        t.Start = Now();
        t.TagBefore = Window.Timer().Tag();
        Open.push_back(t);
    }
    return false;
}

void TickRecorder::StepEnded()
{
    if (Open.empty())
        return;
    Tick t = Open.back();
    Open.pop_back();
    t.End = Now();
    t.TagAfter = Window.Timer().Tag();
    t.LogLines = static_cast<int>(LogLines(Window).size());
    Ticks.push_back(t);
    if (AfterStep)
        AfterStep(t);
}
