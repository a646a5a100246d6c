/*
 * Turns a microphone level into a fraction held to 0–1 and three bar heights for QML. setLevel
 * stores each new level and recomputes the bar levels that barHeights scales into points. A level
 * set between classBegin and componentComplete changes only the level, so the bars keep their
 * resting shape until a later change.
 */
#include "ui/statusitem/AudioLevelMeter.h"

#include "ui/design/DesignAnimations.h"

#include <algorithm>
#include <cmath>

AudioLevelMeter::AudioLevelMeter(QObject* parent) : QObject(parent), m_barLevels(restingBarLevels())
{
}

qreal AudioLevelMeter::clampedLevel(float level)
{
    if (std::isnan(level))
        return 0;
    return std::clamp(qreal(level), 0.0, 1.0);
}

QList<qreal> AudioLevelMeter::barLevelsFor(float level)
{
    const qreal n = clampedLevel(level);
    // Each bar has its own floor and span: at a level of 0.5 the bars stand at 0.65, 0.75 and 0.5.
    return {0.3 + 0.7 * n, 0.5 + 0.5 * n, 0.2 + 0.6 * n};
}

QList<qreal> AudioLevelMeter::restingBarLevels()
{
    return {0.3, 0.5, 0.4};
}

qreal AudioLevelMeter::barHeightFor(qreal barLevel)
{
    return barLevel * 20 + 4;
}

void AudioLevelMeter::setLevel(float level)
{
    // Not-a-number never equals itself; one is no change from another.
    if (level == m_level || (std::isnan(level) && std::isnan(m_level)))
        return;
    m_level = level;
    Q_EMIT levelChanged();
    if (m_beingMade)
        return;
    m_barLevels = barLevelsFor(level);
    Q_EMIT barHeightsChanged();
}

QList<qreal> AudioLevelMeter::barHeights() const
{
    QList<qreal> heights;
    heights.reserve(m_barLevels.size());
    for (const qreal barLevel : m_barLevels)
        heights.append(barHeightFor(barLevel));
    return heights;
}

AnimationToken AudioLevelMeter::levelAnimation()
{
    return {100, DesignAnimations::easeOut()};
}

void AudioLevelMeter::classBegin()
{
    m_beingMade = true;
}

void AudioLevelMeter::componentComplete()
{
    m_beingMade = false;
}
