// Records every tick of the window's 500 ms timer: when it began, when the
// window's step had ended, the step state before and after, and the log's
// line count after it. A callback may look at the window right after a step.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QTimer;
class TFormTestModBUSQXW;

struct Tick {
    double Start = 0;  // seconds since the epoch, as the simulator's wire log
    double End = 0;
    int TagBefore = 0;
    int TagAfter = 0;
    int LogLines = 0;
};

// Wall-clock seconds since the epoch.
double Now();

class TickRecorder : public QObject {
public:
    // Must be made before the first tick; the window's own timer slot runs
    // before the recorder's.
    explicit TickRecorder(TFormTestModBUSQXW& window);

    std::vector<Tick> Ticks;
    std::function<void(const Tick&)> AfterStep;

    // Ticks recorded from index `from` on whose step began in `state`.
    int CountFrom(std::size_t from, int state) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepEnded();

    TFormTestModBUSQXW& Window;
    QTimer* Timer;
    std::vector<Tick> Open;  // begun, not yet ended
};
