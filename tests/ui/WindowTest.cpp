// The window at work: its state before the first tick, the guard that keeps
// ticks back until it is shown, resizing, and the error box of a failed step,
// which holds the window's input but not its closing.
#include <QtTest>

#include "BoxWatcher.h"
#include "ErrorBoxText.h"
#include "FakePort.h"
#include "LogText.h"
#include "Test_ModBUS_Vek523_unit.h"

class WindowTest : public QObject {
    Q_OBJECT

    FakePort* Port = nullptr;  // owned by the window
    std::unique_ptr<TFormTestModBUSQXW> Window;

    QStringList LogLines() const { return ::LogLines(*Window); }
    QMessageBox* OpenBox() const
    {
        for (QMessageBox* box : Window->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }
    std::int32_t State() { return Window->Timer().Tag(); }

private slots:
    void init()
    {
        auto port = std::make_unique<FakePort>();
        Port = port.get();
        Window = std::make_unique<TFormTestModBUSQXW>(std::move(port));
    }
    void cleanup() { Window.reset(); }

    void startsWithItsDesignedStateBeforeTheFirstTick()
    {
        QCOMPARE(Window->PollMachine().RxBuf.size(), 0u);
        QCOMPARE(Window->PollMachine().TxBuf.size(), 0u);
        Window->show();  // no event is handled in between: no tick can come

        QCOMPARE(Window->SpinEditAddr().Value(), 15);
        QCOMPARE(Window->SpinEditReg1().Value(), 16);
        QCOMPARE(Window->SpinEditN().Value(), 64);
        QCOMPARE(Window->SpeedButtonPause().Down(), false);
        QVERIFY(LogLines().isEmpty());
        QCOMPARE(State(), 0);
        QVERIFY(Window->Timer().Enabled());
        QCOMPARE(Window->findChild<QTimer*>("Timer")->interval(), 500);
        QCOMPARE(Port->OpenCalls, 0);
        QCOMPARE(Window->PollMachine().RxBuf, std::vector<std::uint8_t>(4096, 0));
        QCOMPARE(Window->PollMachine().TxBuf, std::vector<std::uint8_t>(256, 0));
    }

    void ticksWaitUntilTheWindowIsShown()
    {
        QTest::qWait(1300);  // two ticks fall due while the window is hidden
        QCOMPARE(Port->OpenCalls, 0);
        QVERIFY(LogLines().isEmpty());
        QCOMPARE(State(), 0);

        Window->show();
        QTRY_COMPARE_WITH_TIMEOUT(Port->OpenCalls, 1, 3000);
        QCOMPARE(LogLines(), QStringList({QString::fromUtf16(u"Otevírám COM1")}));
        QCOMPARE(State(), 10);
        QCOMPARE(Window->PollMachine().RxBuf.size(), 4096u);
    }

    void theLogHasTheFocusWhenTheWindowIsFirstActivated()
    {
        Window->show();
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        QCOMPARE(QApplication::focusWidget(), Window->findChild<QWidget*>("Memo"));
    }

    void thePauseButtonHoldsThePollAfterItEnds()
    {
        QWidget* pause = Window->findChild<QWidget*>("SpeedButtonPause");
        Window->show();
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(Window->SpeedButtonPause().Down());

        // The first poll still goes out (eight one-byte writes), then it holds.
        QTRY_COMPARE_WITH_TIMEOUT(State(), 29, 8000);
        QTest::qWait(1200);
        QCOMPARE(State(), 29);
        QCOMPARE(Port->WriteCalls, 8);

        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(!Window->SpeedButtonPause().Down());
        QTRY_COMPARE_WITH_TIMEOUT(Port->WriteCalls, 16, 3000);
    }

    void showingAgainKeepsTheBuffers()
    {
        Window->show();
        Window->PollMachine().RxBuf[7] = 0xAB;
        Window->hide();
        Window->show();
        QCOMPARE(Window->PollMachine().RxBuf.size(), 4096u);
        QCOMPARE(Window->PollMachine().RxBuf[7], 0xAB);
    }

    void resizingKeepsThePanelOnTheRight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("logWidth");
        QTest::newRow("designed") << 657 << 297;
        QTest::newRow("wider") << 1000 << 640;
        QTest::newRow("one pixel left") << 361 << 1;
        QTest::newRow("just the panel") << 360 << 0;
        QTest::newRow("narrower than the panel") << 200 << 0;
    }
    void resizingKeepsThePanelOnTheRight()
    {
        QFETCH(int, width);
        QFETCH(int, logWidth);
        Window->show();
        Window->resize(width, 400);
        QWidget* panel = Window->findChild<QWidget*>("PanelRight");
        QWidget* log = Window->findChild<QWidget*>("Memo");
        QTRY_COMPARE(panel->geometry(), QRect(width - 360, 0, 360, 400));
        QCOMPARE(log->geometry(), QRect(0, 0, logWidth, 400));
        // The panel's contents keep their places within it.
        QCOMPARE(Window->findChild<QWidget*>("SpinEditAddr")->pos(), QPoint(5, 20));
        QCOMPARE(Window->findChild<QWidget*>("ILSegmentGaugeMH20")->pos(), QPoint(283, 393));
    }

    void errorTextGetsAFullStopUnlessItEndsInOne_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text") << "Invalid class typecast" << "Invalid class typecast.";
        QTest::newRow("port failure") << "WriteFile function failed (Error: 5)" << "WriteFile function failed (Error: 5)";
        QTest::newRow("full stop") << "Done." << "Done.";
        QTest::newRow("comma, below the stop") << "a," << "a,";
        QTest::newRow("space") << "a " << "a ";
        QTest::newRow("slash, above the stop") << "a/" << "a/.";
        QTest::newRow("digit") << "Error 5" << "Error 5.";
        QTest::newRow("non-ASCII last") << QString::fromUtf16(u"odpovìï") << QString::fromUtf16(u"odpovìï.");
        QTest::newRow("empty") << "" << ".";
    }
    void errorTextGetsAFullStopUnlessItEndsInOne()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(ErrorBoxText(message.toStdString())), shown);
    }

    void aPersistingFailureNeverStacksBoxes()
    {
        Port->FailOp = FakePort::Op::Write;  // every request fails to go out
        BoxWatcher boxes(*Window, 1300, [this] { return Port->WriteCalls; });
        Window->show();

        // Ticks 1-3 open and set up, tick 4 fails to send; the box stands for
        // more than two ticks, then the next tick fails again.
        QTRY_VERIFY_WITH_TIMEOUT(boxes.Boxes.size() >= 2, 10000);

        QCOMPARE(boxes.MostOpenAtOnce, 1);
        const BoxWatcher::Seen& first = boxes.Boxes[0];
        QCOMPARE(first.Text, QStringLiteral("WriteFile function failed (Error: 5)"));
        QCOMPARE(first.Icon, QMessageBox::Critical);
        QCOMPARE(first.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(first.CounterAtClose, first.CounterAtOpen);  // no step ran meanwhile
        QCOMPARE(boxes.Boxes[1].CounterAtOpen, first.CounterAtClose + 1);
        QCOMPARE(State(), 20);
        QVERIFY(Window->Timer().Enabled());
        QVERIFY(!LogLines().contains(QString::fromUtf16(u"Odesílám CMD4")));
    }

    void closingTheWindowUnderABoxClosesBoth()
    {
        Port->FailOp = FakePort::Op::Write;
        Window->show();
        QPointer<QMessageBox> box;
        QTRY_VERIFY_WITH_TIMEOUT((box = OpenBox()) != nullptr, 5000);

        // The box is modal to no one, so that the window system's close
        // request still reaches the window; the window takes no input itself.
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        QTest::mouseClick(Window->findChild<QWidget*>("SpeedButtonPause"), Qt::LeftButton);
        QVERIFY(!Window->SpeedButtonPause().Down());
        QWidget* addr = Window->findChild<QWidget*>("SpinEditAddr");
        QTest::keyClick(addr, Qt::Key_Up);
        QTest::mouseDClick(addr, Qt::LeftButton);
        QTest::keyClicks(addr, "7");
        QCOMPARE(Window->SpinEditAddr().Value(), 15);
        QVERIFY(box->isVisible());

        QVERIFY(Window->close());
        QVERIFY(box.isNull() || !box->isVisible());
        QVERIFY(!Window->isVisible());
        QVERIFY(!Window->Timer().Enabled());
        QCOMPARE(State(), 20);
    }

    void aFailedIndicatorPassIsShownAndThePollGoesOn()
    {
        // A caption that takes an LED's name: the pass cannot convert it.
        Window->findChild<QWidget*>("Label1")->setObjectName("Label1ILLed");
        BoxWatcher boxes(*Window, 100, [this] { return State(); });
        Window->show();

        QTRY_VERIFY_WITH_TIMEOUT(!boxes.Boxes.empty() && boxes.Boxes[0].CounterAtClose >= 0, 5000);
        QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("Invalid class typecast."));
        QCOMPARE(boxes.Boxes[0].CounterAtOpen, 22);  // the drain had moved on
        QTRY_COMPARE_WITH_TIMEOUT(State(), 29, 3000);
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
