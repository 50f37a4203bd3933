// An indicator that counts its paint events and notes what it held when painted.
#pragma once

#include <QPaintEvent>

template <typename Indicator, typename Held>
class PaintProbe : public Indicator {
public:
    int Paints = 0;
    Held PaintedValue{};

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++Paints;
        PaintedValue = this->Value();
        Indicator::paintEvent(event);
    }
};
