// The line goes away in the middle of a run (the converter pulled out): the
// port's failure is shown in an error box, one box at a time, while the
// window goes on handling events without spinning a core; the failed step is
// tried again after the box; closing the box and then the window ends cleanly.
#include <QMessageBox>
#include <QtTest>
#include <cerrno>
#include <ctime>

#include "ScenarioRig.h"
#include "Test_ModBUS_Vek523_unit.h"

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

QMessageBox* OpenBox(QWidget& window)
{
    for (QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

// A hung-up terminal fails every call with EIO.
QString FailureText(int state)
{
    return QStringLiteral("%1 function failed (Error: %2)").arg(state == 21 ? "ClearCommError" : "WriteFile").arg(EIO);
}

}  // namespace

class HangUpScenario : public QObject {
    Q_OBJECT

private slots:
    void aLineThatGoesAwayShowsThePortFailureOneBoxAtATime_data()
    {
        QTest::addColumn<bool>("whilePaused");
        // The device answers the first request and hangs up at the second: the
        // drain meets the dead line (or, if the hang-up overtook the last byte
        // of the request, the write does).
        QTest::newRow("at-a-request") << false;
        // The line goes while the poll is held; the first request after the
        // release meets it.
        QTest::newRow("while-paused") << true;
    }

    void aLineThatGoesAwayShowsThePortFailureOneBoxAtATime()
    {
        QFETCH(bool, whilePaused);
        constexpr int boxHoldMs = 2300;
        constexpr int measureMs = 2000;
        ScenarioRig rig(whilePaused ? QStringList() : QStringList{"--mode", "hangup", "--after", "1"}, {}, boxHoldMs);

        // While the first box stands: a single-shot timer of the test fires,
        // and the process's CPU time over two seconds is taken.
        bool firedUnderBox = false;
        double cpuUsed = -1, wallUsed = -1;
        bool started = false;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            if (started || !OpenBox(rig.Window()))
                return;
            started = true;
            const double cpu0 = CpuSeconds(), wall0 = Now();
            QTimer::singleShot(300, this, [&] { firedUnderBox = OpenBox(rig.Window()) != nullptr; });
            QTimer::singleShot(measureMs, this, [&, cpu0, wall0] {
                if (!OpenBox(rig.Window()))
                    return;
                cpuUsed = CpuSeconds() - cpu0;
                wallUsed = Now() - wall0;
            });
        });
        look.start(20);

        if (whilePaused) {
            QTRY_VERIFY_WITH_TIMEOUT(rig.DrainsDone() >= 1, 8000);
            QWidget* pause = rig.Window().findChild<QWidget*>(QStringLiteral("SpeedButtonPause"));
            QTest::mouseClick(pause, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(rig.State(), 29, 3000);
            rig.EndLine();
            // Held, the machine touches no port: no box.
            QTest::qWait(1200);
            QCOMPARE(rig.Boxes().Boxes.size(), std::size_t{0});
            QTest::mouseClick(pause, Qt::LeftButton);
        }

        // Box one stands 2.3 s and is accepted; the failed step runs again at
        // a later tick and box two follows; it too is accepted.
        QTRY_VERIFY_WITH_TIMEOUT(rig.Boxes().Boxes.size() >= 2 && rig.Boxes().Boxes[1].CounterAtClose >= 0, 25000);
        look.stop();

        const BoxWatcher& boxes = rig.Boxes();
        QCOMPARE(boxes.MostOpenAtOnce, 1);
        const int state = boxes.Boxes[0].CounterAtOpen;
        if (whilePaused)
            QCOMPARE(state, 20);
        else
            QVERIFY2(state == 21 || state == 20, qPrintable(QString::number(state)));
        qInfo("box text: %s", qPrintable(boxes.Boxes[0].Text));
        for (const BoxWatcher::Seen& seen : boxes.Boxes) {
            QCOMPARE(seen.Text, FailureText(state));
            QCOMPARE(seen.Icon, QMessageBox::Critical);
            QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(seen.CounterAtOpen, state);
        }
        // No step ran while the first box stood.
        QCOMPARE(boxes.Boxes[0].CounterAtClose, state);

        QVERIFY2(firedUnderBox, "a timer of the test did not fire while the box stood");
        QVERIFY2(wallUsed > 0, "the box did not stand for the measurement");
        qInfo("CPU time with the box up: %.3f s over %.3f s", cpuUsed, wallUsed);
        QVERIFY2(cpuUsed / wallUsed < 0.5, qPrintable(QStringLiteral("%1 s CPU in %2 s").arg(cpuUsed).arg(wallUsed)));

        // The failure has no line in the log: the first poll, then the second
        // request if it went out.
        const PollLog log = rig.Polls();
        QVERIFY2(log.Error.isEmpty(), qPrintable(log.Error));
        QCOMPARE(log.Polls.size(), std::size_t{state == 21 ? 2u : 1u});
        QCOMPARE(*log.Polls[0].Drained, NormalAnswer(16, 64));
        if (state == 21)
            QVERIFY(!log.Polls[1].Drained);
        QVERIFY(rig.Window().Timer().Enabled());
        if (!whilePaused)
            QVERIFY(rig.Line().WaitForEnd(5000));

        // Closing after the box: the window and its port go, no box is left
        // and no tick comes any more.
        QVERIFY(!OpenBox(rig.Window()));
        rig.CloseWindow();
        QTest::qWait(700);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
};

QTEST_MAIN(HangUpScenario)
#include "HangUpScenario.moc"
