#pragma once

#include "platform/OneShotTimers.h"
#include "ui/design/AnimationToken.h"

#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AppState;

// What the recording overlay draws, from the shared state: sixteen bars that ripple as a travelling
// wave and grow with the microphone level while a recording runs, ten dots whose brightness ripples
// while it is processed, nothing otherwise. The two phases and the level live as long as the model,
// so the one model kept with the overlay window carries them from one dictation to the next. The
// processing look's spinner turns on the same tick, so that one timer paces every frame of the overlay.
class RecordingOverlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay's host makes its model over the shared AppState.")
    Q_PROPERTY(Look look READ look NOTIFY lookChanged)
    Q_PROPERTY(int barCount READ barCount CONSTANT)
    Q_PROPERTY(int dotCount READ dotCount CONSTANT)
    Q_PROPERTY(QList<qreal> barHeights READ barHeights NOTIFY barHeightsChanged)
    Q_PROPERTY(QList<qreal> dotOpacities READ dotOpacities NOTIFY dotOpacitiesChanged)
    Q_PROPERTY(qreal spinnerRotation READ spinnerRotation NOTIFY spinnerRotationChanged)
    Q_PROPERTY(AnimationToken lookTransition READ lookTransition CONSTANT)
    Q_PROPERTY(bool isTicking READ isTicking NOTIFY isTickingChanged)

public:
    enum class Look { None, Recording, Processing };
    Q_ENUM(Look)

    // Milliseconds on a clock that never goes back.
    using SteadyClock = std::function<qint64()>;

    static constexpr int bars = 16;
    static constexpr int dots = 10;
    static constexpr int tickIntervalMs = 30;
    static constexpr qreal wavePhaseStep = 0.15;
    static constexpr qreal processingPhaseStep = 0.08;
    static constexpr qreal initialIntensity = 0.3;
    static constexpr int smoothingMs = 100;
    static constexpr int spinnerTurnMs = 800;

    // The animation's steps come from `timers`, which must outlive the model.
    RecordingOverlayModel(AppState& appState, OneShotTimers& timers, QObject* parent = nullptr);
    RecordingOverlayModel(AppState& appState, OneShotTimers& timers, SteadyClock clock, QObject* parent = nullptr);

    // The recording look wins when both flags are set.
    static Look lookFor(bool isRecording, bool isProcessing);
    // Bar `index` of sixteen, in points; never below zero.
    static qreal barHeight(int index, qreal wavePhase, qreal intensity);
    // Dot `index` of ten, from 0.3 to 1.
    static qreal dotOpacity(int index, qreal processingPhase);
    // The level from 0.1 to 1 that a microphone level scales the bars by.
    static qreal intensityForLevel(float level);

    Look look() const { return m_look; }
    int barCount() const { return bars; }
    int dotCount() const { return dots; }
    qreal wavePhase() const { return m_wavePhase; }
    qreal processingPhase() const { return m_processingPhase; }
    // The level that scales the bars at this moment: it eases out to each new level over 0.1 s.
    qreal audioIntensity() const;
    QList<qreal> barHeights() const { return m_barHeights; }
    QList<qreal> dotOpacities() const { return m_dotOpacities; }
    // Degrees the spinner has turned clockwise since the processing look entered: 0 at the entry,
    // one full turn every 0.8 s, wrapping back to 0 after each.
    qreal spinnerRotation() const { return m_spinnerRotation; }
    // The looks enter and leave growing from and shrinking to 95 % while they fade, over 0.2 s.
    static AnimationToken lookTransition();
    bool isTicking() const { return m_tick != nullptr; }

    // One step of the animation. The model's timer takes one every 0.03 s while a look is shown;
    // the first step with nothing shown stops it.
    void tick();

Q_SIGNALS:
    void lookChanged();
    void barHeightsChanged();
    void dotOpacitiesChanged();
    void spinnerRotationChanged();
    void isTickingChanged();

private:
    void updateLook();
    void smoothTowards(float level);
    void updateBarHeights();
    void updateProcessingLook();

    AppState& m_appState;
    SteadyClock m_clock;
    OneShotTimers& m_timers;
    // The steps' timer while the model ticks.
    std::unique_ptr<OneShotTimers::Timer> m_tick;
    QEasingCurve m_smoothing;
    Look m_look = Look::None;
    qreal m_wavePhase = 0;
    qreal m_processingPhase = 0;
    // The level eases from `from` to `to`, starting at `since`.
    qreal m_intensityFrom = initialIntensity;
    qreal m_intensityTo = initialIntensity;
    qint64 m_intensitySince = 0;
    QList<qreal> m_barHeights;
    QList<qreal> m_dotOpacities;
    qint64 m_processingSince = 0;
    qreal m_spinnerRotation = 0;
};
