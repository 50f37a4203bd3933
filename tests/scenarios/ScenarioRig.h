// One scenario's set-up: the simulated converter and VEK523 on a fresh pty
// pair, the window with a real serial port on the other end (or on a device
// path of the test's choosing), shown at once and driven by its own timer.
// Every tick is recorded, and after every drain the log, RxBuf and the
// indicators are noted, so that a test can check each poll afterwards.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "BoxWatcher.h"
#include "DeviceData.h"
#include "IndicatorCheck.h"
#include "PollLog.h"
#include "SimulatedLine.h"
#include "TickRecorder.h"

class TFormTestModBUSQXW;

struct DrainSnapshot {
    Tick At;
    QStringList Log;
    Bytes RxBuf;
    IndicatorValues Indicators;
    std::int32_t FirstRegister = 0;
    std::int32_t Count = 0;
};

class ScenarioRig {
public:
    // extraSimOptions go after DeviceOptions(); devicePath, when given, is
    // opened by the window instead of the simulator's pty. An error box is
    // closed with its OK button once it has stood boxHoldMs.
    explicit ScenarioRig(const QStringList& extraSimOptions = {}, const QString& devicePath = {},
                         int boxHoldMs = 500);
    ~ScenarioRig();
    ScenarioRig(const ScenarioRig&) = delete;
    ScenarioRig& operator=(const ScenarioRig&) = delete;

    TFormTestModBUSQXW& Window() { return *Form; }
    const TFormTestModBUSQXW& Window() const { return *Form; }
    // The simulator; gone after EndLine().
    sim::SimulatedLine& Line() { return *Sim; }
    TickRecorder& Recorder() { return *Ticks; }
    int State();
    // Every error box the window opened; each noted with the step state.
    const BoxWatcher& Boxes() const { return *Watcher; }

    QStringList Log() const;
    PollLog Polls() const;
    // Every byte on the wire, and the bytes the program wrote.
    std::vector<sim::WireByte> Wire() const;
    Bytes Written() const;
    // Ends the simulator and with it the pty pair: the window's end of the
    // line hangs up, as when the converter is pulled out. The wire log stays.
    void EndLine();
    // Polls whose drain has run.
    int DrainsDone() const { return static_cast<int>(Drains.size()); }

    // Closes the window and releases it with its port.
    void CloseWindow();

    double CreatedAt = 0;
    IndicatorValues Initial;
    std::vector<DrainSnapshot> Drains;

private:
    std::unique_ptr<sim::SimulatedLine> Sim;
    std::vector<sim::WireByte> WireAtEnd;  // once the line has been ended
    std::unique_ptr<TFormTestModBUSQXW> Form;
    std::unique_ptr<TickRecorder> Ticks;
    std::unique_ptr<BoxWatcher> Watcher;
};

// Checks over a finished scenario; each gives "" when all holds, else what
// does not.
//
// Every drain: RxBuf holds the drained bytes from index 0 and, behind them,
// what earlier drains left (zero at first), and every indicator shows what
// that RxBuf and the spin values say. Needs the window still open.
QString CheckDrains(const ScenarioRig& rig);
// Nothing lost, nothing twice: the bytes of every drain up to the last one
// noted, poll after poll, are the bytes the device sent after the converter's
// answer, in order (when `all`, every byte it sent before the next request
// reached it; else a beginning of them).
QString CheckNothingLost(const ScenarioRig& rig, bool all);
// The program wrote the set-up string and the logged requests, nothing else.
QString CheckWritten(const ScenarioRig& rig);
