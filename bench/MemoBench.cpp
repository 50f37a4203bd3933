// Cost per appended line and memory per poll of the log pane over a day of
// polling (43,200 polls of four lines each, some 173,000 lines).
//
//   QT_QPA_PLATFORM=offscreen memo_bench [memo|plain] [polls]
//
// "memo" appends through TMemo::Add; "plain" through a bare QPlainTextEdit's
// appendPlainText, for comparison. Each poll appends the four lines that a
// poll with the start values and a complete 133-byte answer logs (468
// characters with their line ends) and then lets the pane repaint, as the
// window does between ticks. Reports the mean CPU time per line, repaints
// included, over the 1,000 lines from line 1,000 and from line 170,000, and
// the growth of the heap and of the resident set per poll from line 2,000 to
// the end.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>

#include "TMemo.h"

namespace {

double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0;
}

QString HexLine(int count)
{
    QString line;
    for (int i = 0; i < count; ++i)
        line += QString(" %1").arg(i & 0xFF, 2, 16, QChar('0')).toUpper();
    return line;
}

// The process's CPU time so far, in microseconds.
double CpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

struct Window {
    long First = 0;  // line from which a measurement starts
    double Start = 0;
    double MicrosPerLine = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool plain = argc > 1 && std::strcmp(argv[1], "plain") == 0;
    const long polls = argc > 2 ? std::stol(argv[2]) : 43200;

    TMemo memo;
    QPlainTextEdit bare;
    if (plain) {
        bare.setFont(memo.font());
        bare.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        bare.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QPlainTextEdit& pane = plain ? bare : static_cast<QPlainTextEdit&>(memo);
    pane.resize(297, 497);
    pane.show();
    QCoreApplication::processEvents();

    const QStringList lines{QString::fromUtf8("Odesílám CMD4"), HexLine(8),
                            QString::fromUtf8("Pøijata odpovìï 133 byte"), HexLine(133)};
    std::vector<Text> texts;
    for (const QString& line : lines)
        texts.push_back(line.toStdU16String());

    Window early{1000, {}, 0}, late{170000, {}, 0};
    double heapFrom = 0, residentFrom = 0;
    long pollFrom = 0, line = 0;
    for (long poll = 0; poll < polls; ++poll) {
        for (Window* w : {&early, &late}) {
            if (line == w->First)
                w->Start = CpuMicros();
        }
        if (line == 2000) {
            heapFrom = HeapBytes();
            residentFrom = ResidentBytes();
            pollFrom = poll;
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (plain)
                bare.appendPlainText(lines[static_cast<int>(i)]);
            else
                memo.Add(texts[i]);
        }
        QCoreApplication::processEvents();
        line += 4;
        for (Window* w : {&early, &late}) {
            if (line == w->First + 1000)
                w->MicrosPerLine = (CpuMicros() - w->Start) / 1000.0;
        }
    }
    const double grownPolls = static_cast<double>(polls - pollFrom);
    std::printf("%s: %ld polls, %d rows\n", plain ? "QPlainTextEdit::appendPlainText" : "TMemo::Add", polls,
                pane.blockCount());
    std::printf("  per line from line 1,000:   %.1f us\n", early.MicrosPerLine);
    if (late.MicrosPerLine > 0)
        std::printf("  per line from line 170,000: %.1f us (%.2fx)\n", late.MicrosPerLine,
                    late.MicrosPerLine / early.MicrosPerLine);
    std::printf("  growth per poll: heap %.0f bytes, resident %.0f bytes\n",
                (HeapBytes() - heapFrom) / grownPolls, (ResidentBytes() - residentFrom) / grownPolls);
    return 0;
}
