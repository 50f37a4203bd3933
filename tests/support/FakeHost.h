// A host for the poll logic made of fakes, with a port that fails on demand.
#pragma once

#include "FakePort.h"
#include "PollFakes.h"

class FakeHost : public FakeWindowParts {
public:
    FakePort Port;
    IComPort& ComPort() override { return Port; }
};
