#pragma once

#include "ui/design/AnimationToken.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// What the two level meters draw for a microphone level, which is expected from 0 to 1: the level
// held to 0–1 (a level that is not a number counts as 0), and the heights of three bars. The bars
// stand at their resting heights of 10, 14 and 12 until the level first changes after the meter was
// made, so a fresh set of bars always starts the same way.
class AudioLevelMeter : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(float level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(qreal fraction READ fraction NOTIFY levelChanged)
    Q_PROPERTY(int barCount READ barCount CONSTANT)
    Q_PROPERTY(QList<qreal> barHeights READ barHeights NOTIFY barHeightsChanged)
    Q_PROPERTY(AnimationToken levelAnimation READ levelAnimation CONSTANT)

public:
    static constexpr int bars = 3;

    explicit AudioLevelMeter(QObject* parent = nullptr);

    // The level held to 0–1; not a number gives 0.
    static qreal clampedLevel(float level);
    // How far each bar stands out at this level, from 0 to 1, before the meter scales it.
    static QList<qreal> barLevelsFor(float level);
    static QList<qreal> restingBarLevels();
    // A bar's height in points: 4 at a bar level of 0, 24 at 1.
    static qreal barHeightFor(qreal barLevel);

    float level() const { return m_level; }
    void setLevel(float level);
    qreal fraction() const { return clampedLevel(m_level); }
    int barCount() const { return bars; }
    QList<qreal> barHeights() const;
    // Each change of level moves the bars and the fill along an ease-out curve over 0.1 s.
    static AnimationToken levelAnimation();

    // The level that a view sets while the meter is being made is where it starts, not a change.
    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void levelChanged();
    void barHeightsChanged();

private:
    float m_level = 0;
    QList<qreal> m_barLevels;
    bool m_beingMade = false;
};
