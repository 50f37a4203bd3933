// The window on a real serial port polling the simulated device, driven by
// its own 500 ms timer: the schedule of a device that answers, and each kind
// of answer a device can give logged as it came, nothing lost.
#include <QtTest>

#include "ModbusCrc.h"
#include "ScenarioRig.h"
#include "Test_ModBUS_Vek523_unit.h"

namespace {

const QString Opening = QString::fromUtf16(u"Otevírám COM1");
const QString SettingUp = QString::fromUtf16(u"Nastavuji pøevodník QZ na RS-485 9600bit/s");

// The first wire byte from index `from` on in the given direction.
const sim::WireByte* FirstFrom(const std::vector<sim::WireByte>& wire, bool received, std::size_t from)
{
    std::size_t seen = 0;
    for (const sim::WireByte& b : wire) {
        if (b.received != received)
            continue;
        if (seen++ == from)
            return &b;
    }
    return nullptr;
}

// Whether the byte went out while the step of tick t (counted from 1) ran:
// after that tick began and before the next one did.
bool DuringTick(const std::vector<Tick>& ticks, double time, std::size_t t)
{
    return t >= 1 && t < ticks.size() && time >= ticks[t - 1].Start && time < ticks[t].Start;
}

Bytes Flood(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i & 0xFF);
    return b;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

Q_DECLARE_METATYPE(Bytes)

class AnswerScenarios : public QObject {
    Q_OBJECT

private slots:
    void aDeviceThatAnswersIsPolledEveryFourTicks()
    {
        constexpr int polls = 3;
        ScenarioRig rig;
        // Tick 4 + 4k sends request k; the tick after it drains the answer.
        QTRY_VERIFY_WITH_TIMEOUT(rig.DrainsDone() >= polls, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Recorder().Ticks.size() >= 4 * polls + 2, true, 3000);
        const std::vector<Tick> ticks = rig.Recorder().Ticks;
        const std::vector<sim::WireByte> wire = rig.Wire();

        // The log: the start-up lines, then four lines a poll.
        const PollLog log = rig.Polls();
        QVERIFY2(log.Error.isEmpty(), qPrintable(log.Error));
        QCOMPARE(log.StartUp, QStringList({Opening, SettingUp, QString(SetUpAnswer).mid(1)}));
        QVERIFY(log.Polls.size() >= polls);
        for (int k = 0; k < polls; ++k) {
            QCOMPARE(log.Polls[k].Request, Request(15, 16, 64));
            QVERIFY(log.Polls[k].Drained);
            QCOMPARE(*log.Polls[k].Drained, NormalAnswer(16, 64));
        }

        // One step a tick: 0, 10, 11, then 20, 21, 22, 29 over and over.
        const int steps[] = {0, 10, 11, 20, 21, 22, 29};
        for (std::size_t t = 0; t < ticks.size(); ++t) {
            const int expected = t < 3 ? steps[t] : steps[3 + (t - 3) % 4];
            QVERIFY2(ticks[t].TagBefore == expected, qPrintable(QStringLiteral("tick %1 ran state %2").arg(t + 1).arg(ticks[t].TagBefore)));
        }

        // The set-up string, exactly, at the second tick.
        Bytes written;
        for (const sim::WireByte& b : wire)
            if (b.received)
                written.push_back(b.value);
        QVERIFY(written.size() >= SetUpString.size() + 8 * polls);
        QCOMPARE(Bytes(written.begin(), written.begin() + SetUpString.size()), SetUpString);
        const double setUpAt = FirstFrom(wire, true, 0)->time;
        const double lastSetUpByte = FirstFrom(wire, true, SetUpString.size() - 1)->time;
        QVERIFY2(DuringTick(ticks, setUpAt, 2) && DuringTick(ticks, lastSetUpByte, 2),
                 qPrintable(QStringLiteral("set-up string at %1 s, tick 2 at %2 s, tick 3 at %3 s")
                                .arg(setUpAt - rig.CreatedAt).arg(ticks[1].Start - rig.CreatedAt).arg(ticks[2].Start - rig.CreatedAt)));
        // Ticks of 500 ms from the window's creation, never early: about 1 s in.
        QVERIFY2(setUpAt - rig.CreatedAt > 0.99 && setUpAt - rig.CreatedAt < 3.0,
                 qPrintable(QString::number(setUpAt - rig.CreatedAt)));

        // The first request at the fourth tick, then one every four ticks.
        double previous = setUpAt;
        for (int k = 0; k < polls; ++k) {
            const std::size_t first = SetUpString.size() + 8 * k;
            QCOMPARE(Bytes(written.begin() + first, written.begin() + first + 8), Request(15, 16, 64));
            const double at = FirstFrom(wire, true, first)->time;
            const std::size_t tick = 4 + 4 * k;
            QVERIFY2(DuringTick(ticks, at, tick) && DuringTick(ticks, FirstFrom(wire, true, first + 7)->time, tick),
                     qPrintable(QStringLiteral("request %1 at %2 s, tick %3 at %4 s")
                                    .arg(k + 1).arg(at - rig.CreatedAt).arg(tick).arg(ticks[tick - 1].Start - rig.CreatedAt)));
            const double gap = at - previous;
            // Two ticks, then four, within 100 ms on a loaded machine.
            const double low = k == 0 ? 0.9 : 1.9;
            const double high = k == 0 ? 1.1 : 2.1;
            QVERIFY2(gap > low && gap < high, qPrintable(QStringLiteral("request %1 came %2 s after the one before").arg(k + 1).arg(gap)));
            previous = at;
        }

        QVERIFY2(CheckDrains(rig).isEmpty(), qPrintable(CheckDrains(rig)));
        QVERIFY2(CheckNothingLost(rig, true).isEmpty(), qPrintable(CheckNothingLost(rig, true)));
        QTRY_VERIFY2_WITH_TIMEOUT(CheckWritten(rig).isEmpty(), qPrintable(CheckWritten(rig)), 2000);
    }

    void everyAnswerIsLoggedAsItCame_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<int>("polls");
        // The device's answer to each request, when each comes whole before its
        // drain; empty for a device whose answers run into later polls.
        QTest::addColumn<Bytes>("answer");

        const Bytes normal = NormalAnswer(16, 64);
        Bytes badCrc = normal;
        badCrc.back() ^= 0xFF;
        QTest::newRow("silent") << QStringList{"--mode", "silent"} << 2 << Bytes{};
        QTest::newRow("exception") << QStringList{"--mode", "exception"} << 2 << oracle::WithCrc({0x0F, 0x84, 0x02});
        QTest::newRow("other-slave") << QStringList{"--mode", "other-slave"} << 2 << NormalAnswer(16, 64, 0x10);
        QTest::newRow("bad-crc") << QStringList{"--mode", "bad-crc"} << 2 << badCrc;
        QTest::newRow("short") << QStringList{"--mode", "short"} << 2 << Bytes(normal.begin(), normal.begin() + 66);
        QTest::newRow("garbage") << QStringList{"--mode", "garbage"} << 2 << Concat({0xFF, 0xFE, 0xFD}, normal);
        // 133 bytes over about 1.1 s from 0.1 s after the request: the drain,
        // half a second after the request, finds part of them.
        QTest::newRow("straddling") << QStringList{"--delay", "100", "--byte-gap", "8"} << 3 << Bytes{};
        QTest::newRow("flood") << QStringList{"--mode", "flood:5000"} << 3 << Bytes{};
    }

    void everyAnswerIsLoggedAsItCame()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(int, polls);
        QFETCH(Bytes, answer);
        const bool whole = !answer.empty() || simOptions.contains("silent");

        ScenarioRig rig(simOptions);
        QTRY_VERIFY_WITH_TIMEOUT(rig.DrainsDone() >= polls, 8000 + 2000 * polls);

        const PollLog log = ReadPollLog(rig.Drains[polls - 1].Log);
        QVERIFY2(log.Error.isEmpty(), qPrintable(log.Error));
        QStringList counts;
        for (const PollLines& p : log.Polls)
            counts << QString::number(p.Drained ? p.Drained->size() : 0);
        qInfo("bytes drained, poll by poll: %s", qPrintable(counts.join(' ')));
        QCOMPARE(log.StartUp, QStringList({Opening, SettingUp, QString(SetUpAnswer).mid(1)}));
        QCOMPARE(int(log.Polls.size()), polls);
        for (const PollLines& p : log.Polls)
            QCOMPARE(p.Request, Request(15, 16, 64));

        if (whole) {
            for (const PollLines& p : log.Polls)
                QCOMPARE(HexLine(*p.Drained), HexLine(answer));
        }
        if (simOptions.contains("--byte-gap")) {
            // The first answer is split at the drain; its rest comes in front
            // of the second answer, whose own beginning follows it.
            const Bytes normal = NormalAnswer(16, 64);
            const std::size_t first = log.Polls[0].Drained->size();
            QVERIFY2(first > 0 && first < normal.size(), qPrintable(QString::number(first)));
            const Bytes& second = *log.Polls[1].Drained;
            QVERIFY(second.size() > normal.size() - first);
            QCOMPARE(Bytes(second.begin(), second.begin() + (normal.size() - first)), Bytes(normal.begin() + first, normal.end()));
            QCOMPARE(Bytes(second.begin() + (normal.size() - first), second.end()),
                     Bytes(normal.begin(), normal.begin() + (second.size() - (normal.size() - first))));
        }
        if (simOptions.contains("flood:5000")) {
            // 5000 bytes an answer: every drain finds a full queue (a pty shows
            // at most 4095 bytes at a time, refilled as they are taken) and
            // stops once RxBuf's 4096 are taken; the rest waits for the next.
            for (const PollLines& p : log.Polls) {
                QVERIFY2(p.Drained->size() >= 4095 && p.Drained->size() <= 4096,
                         qPrintable(QString::number(p.Drained->size())));
            }
            const Bytes flood = Flood(5000);
            QCOMPARE(*log.Polls[0].Drained, Bytes(flood.begin(), flood.begin() + log.Polls[0].Drained->size()));
            QCOMPARE(rig.Window().PollMachine().RxBuf.size(), std::size_t{4096});
        }

        QVERIFY2(CheckDrains(rig).isEmpty(), qPrintable(CheckDrains(rig)));
        QVERIFY2(CheckNothingLost(rig, whole).isEmpty(), qPrintable(CheckNothingLost(rig, whole)));
        QTRY_VERIFY2_WITH_TIMEOUT(CheckWritten(rig).isEmpty(), qPrintable(CheckWritten(rig)), 2000);
        QCOMPARE(rig.Boxes().Boxes.size(), std::size_t{0});
    }
};

QTEST_MAIN(AnswerScenarios)
#include "AnswerScenarios.moc"
