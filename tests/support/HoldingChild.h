// Another process for a test: a forked child that keeps none of the test's
// descriptors, does what it is given (opens and holds a device, or nothing),
// and then waits until it is ended.
#pragma once

#include <sys/types.h>

#include <functional>

class HoldingChild {
public:
    // Returns once `hold` has run in the child; throws when it returned false.
    explicit HoldingChild(const std::function<bool()>& hold = [] { return true; });
    ~HoldingChild() { End(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    pid_t Pid() const { return Child; }
    // Kills the child and reaps it: its PID then names no living process.
    void End();

private:
    pid_t Child = -1;
};
