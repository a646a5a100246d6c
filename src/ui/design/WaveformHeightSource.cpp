/*
 * Turns a draw into a bar height: the default draw is a uniform level from the global generator,
 * and any injected draw goes through the same clamping before being stretched over 8 to 24.
 */
#include "ui/design/WaveformHeightSource.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// 2^53 + 1 equally likely steps from 0 to 1, so that both ends can come up.
double uniformLevel()
{
    constexpr quint64 steps = quint64(1) << 53;
    // bounded(n) returns 0 to n-1, so bounding by steps + 1 lets the numerator reach steps and the
    // level reach exactly 1.
    return double(QRandomGenerator::global()->bounded(steps + 1)) / double(steps);
}

} // namespace

WaveformHeightSource::WaveformHeightSource(QObject* parent) : WaveformHeightSource(uniformLevel, parent)
{
}

WaveformHeightSource::WaveformHeightSource(Draw draw, QObject* parent) : QObject(parent), m_draw(std::move(draw))
{
}

qreal WaveformHeightSource::nextHeight()
{
    return heightForLevel(m_draw());
}

qreal WaveformHeightSource::heightForLevel(double level)
{
    // For example, a level of 1.5 gives 24, and NaN gives 8.
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
    return minimumHeight + clamped * (maximumHeight - minimumHeight);
}
