// One poll of the simulated device, the window on a real serial port: the
// simulator answers on a pseudo-terminal pair, the window's TComPort opens the
// other end. The log shows the start-up lines and the poll, and every indicator
// shows what its register word says; a picture of the window is kept.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "ModbusCrc.h"
#include "IndicatorTable.h"
#include "LogText.h"
#include "TComPort.h"
#include "TestLockDir.h"
#include "TILLed.h"
#include "TILSegmentGauge.h"
#include "Test_ModBUS_Vek523_unit.h"

namespace {

// The device's registers 16..79 (the start block); every other word of the
// block holds Filler, which no indicator shows.
constexpr std::uint16_t Filler = 0x1234;
const std::map<int, std::uint16_t> Words = {
    {16, 0x7FFF}, {17, 0x7FFF}, {18, 0x8000}, {19, 0xFFFF}, {24, 0x0102}, {28, 0x0040}, {29, 0x0010}, {31, 0xFFFF},
    {32, 0x0102}, {33, 0x0001}, {34, 0x00FF}, {35, 0x7FFE}, {40, 0x0000}, {44, 0x0080}, {45, 0xFFEF}, {47, 0x7FFF},
    {48, 0x0680}, {49, 0x8001}, {50, 0x03E7}, {51, 0x2710}, {56, 0xFC18}, {60, 0x00C0}, {61, 0x0000}, {63, 0x8000},
    {64, 0x0000}, {65, 0x0102}, {66, 0x7FFF}, {67, 0x000A}, {72, 0xFFF6}, {76, 0x0000}, {77, 0x0010}, {79, 0x0102},
};

std::uint16_t WordOf(int reg)
{
    const auto it = Words.find(reg);
    return it == Words.end() ? Filler : it->second;
}

// What each gauge must hold after the poll (0x7FFF held as the limit 99999).
const std::map<QString, double> GaugeValues = {
    {"ILSegmentGauge1", 99999.0},  {"ILSegmentGauge2", 0.1},     {"ILSegmentGauge3", -3276.7}, {"ILSegmentGauge4", 25.8},
    {"ILSegmentGauge5", -3276.8},  {"ILSegmentGauge6", 25.5},    {"ILSegmentGauge7", 99.9},    {"ILSegmentGauge8", 99999.0},
    {"ILSegmentGauge9", -0.1},     {"ILSegmentGauge10", 3276.6}, {"ILSegmentGauge11", 1000.0}, {"ILSegmentGauge12", 1.0},
    {"ILSegmentGauge13", 25.8},    {"ILSegmentGauge14", 0.0},    {"ILSegmentGauge15", -100.0}, {"ILSegmentGauge16", -1.0},
    {"ILSegmentGaugeMH17", 65535}, {"ILSegmentGaugeMH18", 99999}, {"ILSegmentGaugeMH19", 32768}, {"ILSegmentGaugeMH20", 258},
};

// The LEDs that must be lit; all others are dark.
const QStringList LitLeds = {
    "ILLed1",  "ILLed2",  "ILLed5",  "ILLed7",  "ILLed9",  "ILLed11", "ILLed13",
    "ILLed16", "ILLed17", "ILLed19", "ILLed21", "ILLed23", "ILLed26", "ILLed27",
};

QString Hex(const std::vector<std::uint8_t>& bytes)
{
    QString line;
    for (std::uint8_t b : bytes)
        line += QStringLiteral(" %1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

}  // namespace

class PollOverPtyTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QProcess Simulator;

private slots:
    void initTestCase()
    {
        QVERIFY(Dir.isValid());
        QStringList regs;
        for (int reg = 16; reg < 80; ++reg)
            regs << QString::number(WordOf(reg));
        Simulator.setProcessChannelMode(QProcess::ForwardedChannels);
        Simulator.start(QStringLiteral(VEK523_SIM),
                        {"--link", Dir.filePath("com1"), "--ready-file", Dir.filePath("ready"), "--regs",
                         "16=" + regs.join(','), "--setup-answer", "#QZ RS-485 9600bit/s OK"});
        QVERIFY2(Simulator.waitForStarted(5000), qPrintable(Simulator.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Dir.filePath("ready")), 10000);
    }

    void cleanupTestCase()
    {
        Simulator.terminate();
        if (!Simulator.waitForFinished(5000))
            Simulator.kill();
    }

    void onePollLightsExactlyItsIndicators()
    {
        const QString device = QFileInfo(Dir.filePath("com1")).canonicalFilePath();
        QVERIFY(!device.isEmpty());
        auto owned = std::make_unique<TFormTestModBUSQXW>(std::make_unique<TComPort>(device.toStdString(), TestLockDir()));
        TFormTestModBUSQXW& window = *owned;
        window.show();

        // Ticks 1-3 start up, tick 4 sends, tick 5 drains and sets the indicators.
        QTRY_VERIFY_WITH_TIMEOUT(LogLines(window).size() >= 7, 8000);

        std::vector<std::uint8_t> block = {0x0F, 0x04, 0x80};
        for (int reg = 16; reg < 80; ++reg) {
            block.push_back(static_cast<std::uint8_t>(WordOf(reg) >> 8));
            block.push_back(static_cast<std::uint8_t>(WordOf(reg) & 0xFF));
        }
        const std::vector<std::uint8_t> answer = oracle::WithCrc(block);

        const QStringList expected = {
            QString::fromUtf16(u"Otevírám COM1"),
            QString::fromUtf16(u"Nastavuji pøevodník QZ na RS-485 9600bit/s"),
            QStringLiteral("QZ RS-485 9600bit/s OK"),
            QString::fromUtf16(u"Odesílám CMD4"),
            QStringLiteral(" 0F 04 00 10 00 40 F1 11"),
            QString::fromUtf16(u"Pøijata odpovìï 133 byte"),
            Hex(answer),
        };
        QCOMPARE(LogLines(window).mid(0, 7), expected);

        for (const auto& [name, value] : GaugeValues) {
            auto* gauge = window.findChild<TILSegmentGauge*>(name);
            QVERIFY2(gauge, qPrintable(name));
            QVERIFY2(gauge->Value() == value, qPrintable(QStringLiteral("%1 holds %2, not %3").arg(name).arg(gauge->Value()).arg(value)));
        }
        int leds = 0;
        for (TILLed* led : window.findChildren<TILLed*>()) {
            QVERIFY2(led->Value() == LitLeds.contains(led->objectName()), qPrintable(led->objectName()));
            ++leds;
        }
        QCOMPARE(leds, 28);

        QVERIFY(QDir().mkpath(QStringLiteral(VEK_ARTIFACTS_DIR)));
        const QString picture = QStringLiteral(VEK_ARTIFACTS_DIR "/window_after_first_poll.png");
        QVERIFY(window.grab().save(picture));
        qInfo("window picture: %s", qPrintable(picture));

        // Closing the window releases the port: it can be taken again.
        window.close();
        owned.reset();
        TComPort again(device.toStdString(), TestLockDir());
        again.Open();
        QVERIFY(again.Connected());
    }
};

QTEST_MAIN(PollOverPtyTest)
#include "PollOverPtyTest.moc"
