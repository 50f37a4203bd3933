// The spin boxes typed into between two polls: the next request carries the
// low bytes of what they now read, on the wire and in the log, and the
// indicators follow the new block.
#include <QLineEdit>
#include <QtTest>

#include "ScenarioRig.h"
#include "Test_ModBUS_Vek523_unit.h"

Q_DECLARE_METATYPE(Bytes)

class SpinScenarios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The decimal separator that the spin boxes take when typed.
        QLocale::setDefault(QLocale::c());
    }

    void theNextRequestCarriesWhatWasTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Bytes>("request");
        QTest::addColumn<Bytes>("answer");

        QTest::newRow("address") << "SpinEditAddr" << "7" << "7" << Request(7, 16, 64) << Bytes{};
        QTest::newRow("address-low-byte") << "SpinEditAddr" << "271" << "271" << Request(15, 16, 64) << NormalAnswer(16, 64);
        QTest::newRow("negative-address") << "SpinEditAddr" << "-241" << "-241" << Request(15, 16, 64) << NormalAnswer(16, 64);
        QTest::newRow("lone-sign") << "SpinEditAddr" << "-" << "-" << Request(0, 16, 64) << Bytes{};
        QTest::newRow("first-register") << "SpinEditReg1" << "40" << "40" << Request(15, 40, 64) << NormalAnswer(40, 64);
        QTest::newRow("count") << "SpinEditN" << "5" << "5" << Request(15, 16, 5) << NormalAnswer(16, 5);
        QTest::newRow("count-low-byte") << "SpinEditN" << "300" << "300" << Request(15, 16, 44) << NormalAnswer(16, 44);
        // Letters are refused; "1.5" is no whole number and reads 0.
        QTest::newRow("junk") << "SpinEditReg1" << "a1b.5x" << "1.5" << Request(15, 0, 64) << NormalAnswer(0, 64);
    }

    void theNextRequestCarriesWhatWasTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(Bytes, request);
        QFETCH(Bytes, answer);

        ScenarioRig rig;
        QTRY_VERIFY_WITH_TIMEOUT(rig.DrainsDone() >= 1, 8000);
        // Two ticks before the next request goes out.
        QWidget* spin = rig.Window().findChild<QWidget*>(box);
        QVERIFY(spin);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->findChild<QLineEdit*>()->text(), shown);

        QTRY_VERIFY_WITH_TIMEOUT(rig.DrainsDone() >= 2, 5000);
        const PollLog log = ReadPollLog(rig.Drains[1].Log);
        QVERIFY2(log.Error.isEmpty(), qPrintable(log.Error));
        QCOMPARE(HexLine(log.Polls[0].Request), HexLine(Request(15, 16, 64)));
        QCOMPARE(HexLine(log.Polls[1].Request), HexLine(request));
        QCOMPARE(HexLine(*log.Polls[1].Drained), HexLine(answer));
        const Bytes written = rig.Written();
        QVERIFY(written.size() >= SetUpString.size() + 16);
        QCOMPARE(HexLine(Bytes(written.begin() + SetUpString.size() + 8, written.begin() + SetUpString.size() + 16)),
                 HexLine(request));

        QVERIFY2(CheckDrains(rig).isEmpty(), qPrintable(CheckDrains(rig)));
        QVERIFY2(CheckNothingLost(rig, true).isEmpty(), qPrintable(CheckNothingLost(rig, true)));
        QCOMPARE(rig.Boxes().Boxes.size(), std::size_t{0});
    }
};

QTEST_MAIN(SpinScenarios)
#include "SpinScenarios.moc"
