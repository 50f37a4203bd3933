/*
 * Sets up one scenario, tears it down, and checks it afterwards. The constructor starts the
 * simulator and opens the window on the simulator's pty or on a given device. It attaches the tick
 * recorder and box watcher, and snapshots the window after each step from 21 to 22. The checks
 * later replay those snapshots against a model of the receive buffer and against the wire log.
 * Teardown goes recorder and watcher, then window, then simulator.
 */
#include "ScenarioRig.h"

#include <algorithm>
#include <string>

#include "LogText.h"
#include "TComPort.h"
#include "TestLockDir.h"
#include "Test_ModBUS_Vek523_unit.h"

ScenarioRig::ScenarioRig(const QStringList& extraSimOptions, const QString& devicePath, int boxHoldMs)
{
    std::vector<std::string> options;
    for (const QString& o : DeviceOptions() + extraSimOptions)
        options.push_back(o.toStdString());
    Sim = std::make_unique<sim::SimulatedLine>(options);

    // An empty devicePath means the simulator's own port.
    const std::string device = devicePath.isEmpty() ? Sim->Port() : devicePath.toStdString();
    CreatedAt = Now();
    Form = std::make_unique<TFormTestModBUSQXW>(std::make_unique<TComPort>(device, TestLockDir()));
    // Made before show, so the recorder sees the first tick.
    Ticks = std::make_unique<TickRecorder>(*Form);
    Watcher = std::make_unique<BoxWatcher>(*Form, boxHoldMs, [this] { return State(); });
    // Read before any tick; CheckDrains uses this as the baseline for the first drain.
    Initial = ReadIndicators(*Form);
    Ticks->AfterStep = [this](const Tick& t) {
        // Only a step from 21 to 22 counts as a drain, and each adds one snapshot, so DrainsDone
        // counts exactly these.
        if (t.TagBefore != 21 || t.TagAfter != 22)
            return;
        DrainSnapshot s;
        s.At = t;
        s.Log = LogLines(*Form);
        // Buffer, indicators and spin values are taken right after the step, because CheckDrains
        // needs them per drain.
        s.RxBuf = Form->PollMachine().RxBuf;
        s.Indicators = ReadIndicators(*Form);
        s.FirstRegister = Form->SpinEditReg1().Value();
        s.Count = Form->SpinEditN().Value();
        Drains.push_back(std::move(s));
    };
    Form->show();
}

ScenarioRig::~ScenarioRig()
{
    // The window lets go of the port before the line goes away.
    CloseWindow();
    Sim.reset();
}

void ScenarioRig::CloseWindow()
{
    // After a first call Form is null, so later calls, including the destructor's, return at once.
    if (!Form)
        return;
    // The recorder holds a reference to the window, so it is released before the window.
    Ticks.reset();
    Watcher.reset();
    Form->close();
    Form.reset();
}

int ScenarioRig::State()
{
    // The step state is the timer's Tag; this needs the window still open.
    return Form->Timer().Tag();
}

QStringList ScenarioRig::Log() const
{
    return LogLines(*Form);
}

PollLog ScenarioRig::Polls() const
{
    return ReadPollLog(Log());
}

std::vector<sim::WireByte> ScenarioRig::Wire() const
{
    // After EndLine, the log saved at that moment is returned.
    return Sim ? Sim->Wire() : WireAtEnd;
}

Bytes ScenarioRig::Written() const
{
    Bytes written;
    for (const sim::WireByte& b : Wire())
        if (b.received)
            written.push_back(b.value);
    return written;
}

void ScenarioRig::EndLine()
{
    if (!Sim)
        return;
    WireAtEnd = Sim->Wire();
    Sim.reset();
}

QString CheckDrains(const ScenarioRig& rig)
{
    // The model stands for RxBuf as 4096 zero bytes. Each drain overwrites from index 0 and keeps
    // the rest, so a 10-byte drain after a 133-byte one keeps bytes 10 to 132 of the first.
    Bytes model(4096, 0);
    IndicatorValues before = rig.Initial;
    for (std::size_t k = 0; k < rig.Drains.size(); ++k) {
        const DrainSnapshot& s = rig.Drains[k];
        const PollLog log = ReadPollLog(s.Log);
        if (!log.Error.isEmpty())
            return QStringLiteral("drain %1: %2").arg(k + 1).arg(log.Error);
        // The log of drain k+1 must show exactly k+1 polls, the last one drained.
        if (log.Polls.size() != k + 1 || !log.Polls.back().Drained)
            return QStringLiteral("drain %1: the log shows %2 polls").arg(k + 1).arg(log.Polls.size());
        const Bytes& drained = *log.Polls.back().Drained;
        if (drained.size() > model.size())
            return QStringLiteral("drain %1 took %2 bytes, more than RxBuf holds").arg(k + 1).arg(drained.size());
        std::copy(drained.begin(), drained.end(), model.begin());
        if (s.RxBuf != model)
            return QStringLiteral("drain %1: RxBuf is not the drained bytes over what was there").arg(k + 1);
        const IndicatorValues expected =
            ExpectedIndicators(rig.Window(), model, s.FirstRegister, s.Count, before);
        const QString differences = IndicatorDifferences(s.Indicators, expected);
        if (!differences.isEmpty())
            return QStringLiteral("drain %1: %2").arg(k + 1).arg(differences);
        // The next drain starts from what this one showed, since indicators outside its block keep
        // their values.
        before = s.Indicators;
    }
    return {};
}

QString CheckNothingLost(const ScenarioRig& rig, bool all)
{
    if (rig.Drains.empty())
        return QStringLiteral("no drain has run");
    const PollLog log = ReadPollLog(rig.Drains.back().Log);
    if (!log.Error.isEmpty())
        return log.Error;
    const Bytes drained = AllDrained(log);

    // What the device sent before the request that follows the last drain
    // reached it: nothing sent later can have been drained.
    const std::vector<sim::WireByte> wire = rig.Wire();
    // The program writes the set-up string and then eight bytes per logged request. With two polls
    // and an S-byte set-up string, written byte S+16 is the first of the next request.
    const std::size_t nextRequest = SetUpString.size() + 8 * log.Polls.size();
    std::size_t written = 0;
    // If no next request reached the device, the cutoff stays past every byte.
    double cutoff = 1e300;
    for (const sim::WireByte& b : wire) {
        if (b.received && written++ == nextRequest) {
            cutoff = b.time;
            break;
        }
    }
    Bytes sent;
    for (const sim::WireByte& b : wire)
        if (!b.received && b.time < cutoff)
            sent.push_back(b.value);

    const std::size_t answerLength = std::string(SetUpAnswer).size();
    // The device's first bytes are the converter's answer to the set-up string, which is never
    // drained.
    if (sent.size() < answerLength)
        return QStringLiteral("the device sent %1 bytes, not even the converter's answer").arg(sent.size());
    const Bytes answers(sent.begin() + static_cast<std::ptrdiff_t>(answerLength), sent.end());
    if (drained.size() > answers.size())
        return QStringLiteral("%1 bytes drained, but the device sent only %2").arg(drained.size()).arg(answers.size());
    // At this point drained is no longer than answers, so the single-range form of mismatch stays
    // in bounds.
    const auto [d, a] = std::mismatch(drained.begin(), drained.end(), answers.begin());
    if (d != drained.end())
        return QStringLiteral("drained byte %1 is %2, the device sent %3")
            .arg(d - drained.begin())
            .arg(*d, 2, 16, QLatin1Char('0'))
            .arg(*a, 2, 16, QLatin1Char('0'));
    // Without all, the drained bytes only need to be a beginning of what was sent.
    if (all && drained.size() != answers.size())
        return QStringLiteral("%1 bytes drained of the %2 the device sent").arg(drained.size()).arg(answers.size());
    return {};
}

QString CheckWritten(const ScenarioRig& rig)
{
    const PollLog log = rig.Polls();
    if (!log.Error.isEmpty())
        return log.Error;
    // Expected writes are the set-up string, then each logged request in log order.
    Bytes expected = SetUpString;
    for (const PollLines& p : log.Polls)
        expected.insert(expected.end(), p.Request.begin(), p.Request.end());
    const Bytes written = rig.Written();
    if (written != expected)
        return QStringLiteral("the program wrote%1, the log shows%2").arg(HexLine(written), HexLine(expected));
    return {};
}
