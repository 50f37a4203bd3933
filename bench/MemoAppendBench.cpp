// Cost per appended line of the log pane at about 1,000 lines and at about
// 170,000 lines (a day of polling), through TMemo::Add and, for comparison,
// through a bare QPlainTextEdit's appendPlainText.
//
// The pane is first filled to the given number of lines the way the window
// fills it: the four lines of a poll with the start values and a complete
// 133-byte answer (468 characters with their line ends), then the events
// (a repaint) before the next poll. Each iteration then appends one more
// poll's four lines; only the appends are timed. The repaint that follows is
// timed apart (thread CPU time) and shown as the counter paint_per_poll, in
// seconds. per_line is the appends' CPU time divided by the lines appended.
//
// The pane that was filled to 170,000 lines is kept for the following
// repetitions; it grows by 400 lines in each, less than 0.3 %.
#include <benchmark/benchmark.h>

#include "OffscreenBenchmarks.h"

#include <array>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>

#include <QApplication>
#include <QPlainTextEdit>

#include "HexLine.h"
#include "LogTexts.h"
#include "TMemo.h"

namespace {

constexpr int LinesPerPoll = 4;
constexpr int PollsTimed = 100;

std::array<Text, LinesPerPoll> PollLines()
{
    const std::array<std::uint8_t, 8> request = {0x0F, 0x04, 0x00, 0x10, 0x00, 0x40, 0xF1, 0x11};
    std::array<std::uint8_t, 133> answer{};
    answer[0] = 0x0F;
    answer[1] = 0x04;
    answer[2] = 128;
    for (std::size_t i = 3; i < answer.size(); ++i)
        answer[i] = static_cast<std::uint8_t>(i * 37);
    return {logtext::Sending, HexLine(request, 8), logtext::ReceivedPrefix + u"133" + logtext::ReceivedSuffix,
            HexLine(answer, 133)};
}

const std::array<Text, LinesPerPoll>& Lines()
{
    static const std::array<Text, LinesPerPoll> lines = PollLines();
    return lines;
}

// A pane of either kind, shown at the window's size for it.
struct Pane {
    explicit Pane(bool plain)
    {
        if (plain) {
            auto bare = std::make_unique<QPlainTextEdit>();
            bare->setFont(TMemo().font());
            bare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            bare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            Plain = bare.get();
            Widget = std::move(bare);
            for (const Text& line : Lines())
                PlainLines.push_back(QString::fromStdU16String(line));
        } else {
            auto memo = std::make_unique<TMemo>();
            Memo = memo.get();
            Widget = std::move(memo);
        }
        Widget->resize(297, 497);
        Widget->show();
        QCoreApplication::processEvents();
    }

    void AppendPoll()
    {
        for (int i = 0; i < LinesPerPoll; ++i) {
            if (Memo)
                Memo->Add(Lines()[static_cast<std::size_t>(i)]);
            else
                Plain->appendPlainText(PlainLines[i]);
        }
        Appended += LinesPerPoll;
    }

    std::unique_ptr<QPlainTextEdit> Widget;
    TMemo* Memo = nullptr;
    QPlainTextEdit* Plain = nullptr;
    QStringList PlainLines;
    long Appended = 0;
};

// Filled panes, kept between repetitions (and released before the
// application object goes).
std::map<std::pair<bool, long>, std::unique_ptr<Pane>>& Panes()
{
    static std::map<std::pair<bool, long>, std::unique_ptr<Pane>> panes;
    return panes;
}

// A pane filled to the given number of lines; one that has outgrown that by
// more than a tenth is filled anew.
Pane& Filled(bool plain, long lines)
{
    std::unique_ptr<Pane>& pane = Panes()[{plain, lines}];
    if (!pane || pane->Appended > lines + lines / 10) {
        pane.reset();
        pane = std::make_unique<Pane>(plain);
        while (pane->Appended < lines) {
            pane->AppendPoll();
            QCoreApplication::processEvents();
        }
    }
    return *pane;
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Append(benchmark::State& state, bool plain)
{
    Pane& pane = Filled(plain, state.range(0));
    double paint = 0;
    for (auto _ : state) {
        pane.AppendPoll();
        state.PauseTiming();
        const double from = ThreadCpuSeconds();
        QCoreApplication::processEvents();
        paint += ThreadCpuSeconds() - from;
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["per_line"] = benchmark::Counter(LinesPerPoll, benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
    state.counters["paint_per_poll"] = paint / iterations;  // seconds, shown as "386u" for 386 us
    state.counters["rows"] = pane.Widget->blockCount();
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("lines")->Arg(1000)->Arg(170000)->Iterations(PollsTimed)->Repetitions(5);
    b->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Append, TMemo_Add, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Append, QPlainTextEdit_appendPlainText, true)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { Panes().clear(); });
}
