// COM1 that cannot be opened, because another program holds it or because it
// does not exist: two lines in the log, no box, nothing written, and the
// timer stopped for good.
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ScenarioRig.h"
#include "Test_ModBUS_Vek523_unit.h"

class PortScenarios : public QObject {
    Q_OBJECT

private slots:
    void aPortThatCannotBeOpenedEndsTheRunAfterTwoLines_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("held-by-another-program") << true;
        QTest::newRow("missing") << false;
    }

    void aPortThatCannotBeOpenedEndsTheRunAfterTwoLines()
    {
        QFETCH(bool, held);
        ScenarioRig rig({}, held ? QString() : QStringLiteral("/nonexistent/vek523/ttyS0"));
        int holder = -1;
        if (held) {
            // Taken before the first tick, as another program would hold it.
            holder = ::open(rig.Line().Port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(holder >= 0);
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        auto release = qScopeGuard([holder] {
            if (holder >= 0)
                ::close(holder);
        });

        QTRY_VERIFY_WITH_TIMEOUT(!rig.Log().isEmpty(), 5000);
        // Several more ticks would have come by now.
        QTest::qWait(2500);
        QCOMPARE(rig.Log(), QStringList({QString::fromUtf16(u"Otevírám COM1"), QString::fromUtf16(u"COM1 nelze otevøít")}));
        QCOMPARE(rig.Recorder().Ticks.size(), std::size_t{1});
        QVERIFY(!rig.Window().Timer().Enabled());
        QCOMPARE(rig.State(), 0);
        QCOMPARE(rig.Boxes().Boxes.size(), std::size_t{0});
        QCOMPARE(rig.Wire().size(), std::size_t{0});
    }
};

QTEST_MAIN(PortScenarios)
#include "PortScenarios.moc"
