// What the gauges and LEDs must show after a drain, worked out from the
// receive buffer as it then stands: an indicator whose register lies in the
// polled block shows its word, every other one keeps what it showed.
#pragma once

#include <QMap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

// Indicator name -> value (an LED as 0 or 1).
using IndicatorValues = QMap<QString, double>;

IndicatorValues ReadIndicators(const QWidget& window);

IndicatorValues ExpectedIndicators(const QWidget& window, const std::vector<std::uint8_t>& rxBuf,
                                   std::int32_t firstRegister, std::int32_t count,
                                   const IndicatorValues& before);

// The indicators that differ, "" when none does.
QString IndicatorDifferences(const IndicatorValues& shown, const IndicatorValues& expected);
