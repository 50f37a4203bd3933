// The pause button clicked with the mouse while a poll is under way or while
// the port is being set up, then clicked again: the poll under way runs to its
// end, nothing goes out while the button is down, and the next request goes
// out at the second tick after the release.
#include <QtTest>

#include "ScenarioRig.h"
#include "Test_ModBUS_Vek523_unit.h"

class PauseScenarios : public QObject {
    Q_OBJECT

private slots:
    void thePauseButtonHoldsThePollAfterItEnds_data()
    {
        QTest::addColumn<int>("clickedIn");  // the step state when the button is pressed
        QTest::newRow("before-the-first-tick") << 0;
        QTest::newRow("converter-answer") << 11;
        QTest::newRow("state-20") << 20;
        QTest::newRow("state-21") << 21;
        QTest::newRow("state-22") << 22;
    }

    void thePauseButtonHoldsThePollAfterItEnds()
    {
        QFETCH(int, clickedIn);
        ScenarioRig rig;
        QWidget* pause = rig.Window().findChild<QWidget*>(QStringLiteral("SpeedButtonPause"));
        QVERIFY(pause);
        if (clickedIn == 0)
            QCOMPARE(rig.Recorder().Ticks.size(), std::size_t{0});
        else
            QTRY_COMPARE_WITH_TIMEOUT(rig.State(), clickedIn, 6000);
        const std::size_t pressedAt = rig.Recorder().Ticks.size();
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(rig.Window().SpeedButtonPause().Down());

        // The first poll runs to its end all the same; then four ticks (2 s)
        // pass in state 29 and nothing goes out.
        QTRY_VERIFY_WITH_TIMEOUT(rig.Recorder().CountFrom(pressedAt, 29) >= 4, 10000);
        QCOMPARE(rig.State(), 29);
        QCOMPARE(rig.DrainsDone(), 1);
        const PollLog held = rig.Polls();
        QVERIFY2(held.Error.isEmpty(), qPrintable(held.Error));
        QCOMPARE(held.Polls.size(), std::size_t{1});
        QCOMPARE(*held.Polls[0].Drained, NormalAnswer(16, 64));
        QCOMPARE(rig.Written().size(), SetUpString.size() + 8);

        const std::size_t releasedAt = rig.Recorder().Ticks.size();
        const int linesAtRelease = static_cast<int>(rig.Log().size());
        const double releaseTime = Now();
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(!rig.Window().SpeedButtonPause().Down());

        QTRY_VERIFY_WITH_TIMEOUT(rig.Recorder().Ticks.size() >= releasedAt + 3, 4000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.Written().size(), SetUpString.size() + 16, 2000);
        const std::vector<Tick> ticks = rig.Recorder().Ticks;
        // The first tick after the release passes the gate, writing nothing ...
        QCOMPARE(ticks[releasedAt].TagBefore, 29);
        QCOMPARE(ticks[releasedAt].TagAfter, 20);
        QCOMPARE(ticks[releasedAt].LogLines, linesAtRelease);
        // ... the second sends the request.
        QCOMPARE(ticks[releasedAt + 1].TagBefore, 20);
        QCOMPARE(ticks[releasedAt + 1].LogLines, linesAtRelease + 2);
        const Bytes written = rig.Written();
        QCOMPARE(Bytes(written.end() - 8, written.end()), Request(15, 16, 64));
        const std::vector<sim::WireByte> wire = rig.Wire();
        double firstByte = 0;
        std::size_t seen = 0;
        for (const sim::WireByte& b : wire)
            if (b.received && seen++ == SetUpString.size() + 8)
                firstByte = b.time;
        QVERIFY2(firstByte > releaseTime && firstByte >= ticks[releasedAt + 1].Start &&
                     firstByte < ticks[releasedAt + 2].Start,
                 qPrintable(QStringLiteral("request at %1 s after the release; ticks at %2, %3, %4 s")
                                .arg(firstByte - releaseTime)
                                .arg(ticks[releasedAt].Start - releaseTime)
                                .arg(ticks[releasedAt + 1].Start - releaseTime)
                                .arg(ticks[releasedAt + 2].Start - releaseTime)));

        QTRY_VERIFY_WITH_TIMEOUT(rig.DrainsDone() >= 2, 3000);
        QVERIFY2(CheckDrains(rig).isEmpty(), qPrintable(CheckDrains(rig)));
        QVERIFY2(CheckNothingLost(rig, true).isEmpty(), qPrintable(CheckNothingLost(rig, true)));
        QCOMPARE(rig.Boxes().Boxes.size(), std::size_t{0});
    }
};

QTEST_MAIN(PauseScenarios)
#include "PauseScenarios.moc"
