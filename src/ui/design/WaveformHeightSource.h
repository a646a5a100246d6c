#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The heights a waveform's bars swing to: drawn uniformly from 8 to 24, both ends included.
class WaveformHeightSource : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // A draw gives a level from 0 (the lowest height) to 1 (the highest).
    using Draw = std::function<double()>;

    static constexpr qreal minimumHeight = 8;
    static constexpr qreal maximumHeight = 24;

    explicit WaveformHeightSource(QObject* parent = nullptr);
    WaveformHeightSource(Draw draw, QObject* parent = nullptr);

    Q_INVOKABLE qreal nextHeight();

    // The height for a level; a level outside 0 to 1 (or not a number) is brought to the nearest end
    // (0 for not a number) first.
    static qreal heightForLevel(double level);

private:
    Draw m_draw;
};
