#include "ui/overlay/RecordingOverlayModel.h"

#include "core/AppState.h"
#include "ui/design/DesignAnimations.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {

RecordingOverlayModel::SteadyClock monotonicClock()
{
    QElapsedTimer started;
    started.start();
    return [started] {
        return started.elapsed();
    };
}

} // namespace

RecordingOverlayModel::RecordingOverlayModel(AppState& appState, OneShotTimers& timers, QObject* parent)
    : RecordingOverlayModel(appState, timers, monotonicClock(), parent)
{
}

RecordingOverlayModel::RecordingOverlayModel(AppState& appState, OneShotTimers& timers, SteadyClock clock,
                                             QObject* parent)
    : QObject(parent), m_appState(appState), m_clock(std::move(clock)), m_timers(timers),
      m_smoothing(DesignAnimations::easeOut())
{
    connect(&appState, &AppState::isRecordingChanged, this, &RecordingOverlayModel::updateLook);
    connect(&appState, &AppState::isProcessingChanged, this, &RecordingOverlayModel::updateLook);
    // Only a change counts: the level the state holds when the overlay is made does not.
    connect(&appState, &AppState::audioLevelChanged, this, [this] { smoothTowards(m_appState.audioLevel()); });

    m_intensitySince = m_clock();
    m_processingSince = m_intensitySince;
    updateBarHeights();
    updateProcessingLook();
    updateLook();
}

RecordingOverlayModel::Look RecordingOverlayModel::lookFor(bool isRecording, bool isProcessing)
{
    if (isRecording)
        return Look::Recording;
    if (isProcessing)
        return Look::Processing;
    return Look::None;
}

qreal RecordingOverlayModel::barHeight(int index, qreal wavePhase, qreal intensity)
{
    const double centre = bars / 2.0;
    const double distance = std::abs(index - centre) / centre;
    const double wave1 = std::sin(index * 0.5 + wavePhase);
    const double wave2 = std::sin(index * 0.3 - wavePhase * 0.7);
    const double combined = (wave1 + wave2 * 0.5) * 0.5 + 0.5;
    const double centreBoost = 1 - distance * 0.6;
    // At full level the wave dips a little below zero near the middle; such a bar is drawn flat.
    return std::max(0.0, 3 + (combined * intensity * centreBoost) * 17);
}

qreal RecordingOverlayModel::dotOpacity(int index, qreal processingPhase)
{
    return 0.3 + (std::sin(index * 0.6 + processingPhase) + 1) * 0.35;
}

qreal RecordingOverlayModel::intensityForLevel(float level)
{
    // A level that is not a number counts as silence rather than spreading into every bar.
    if (std::isnan(level))
        level = 0;
    return qreal(std::min(std::max(level, 0.1F), 1.0F));
}

AnimationToken RecordingOverlayModel::lookTransition()
{
    return {200, DesignAnimations::easeInOut()};
}

qreal RecordingOverlayModel::audioIntensity() const
{
    const qint64 elapsed = m_clock() - m_intensitySince;
    if (elapsed >= smoothingMs)
        return m_intensityTo;
    const qreal progress = m_smoothing.valueForProgress(qreal(std::max<qint64>(elapsed, 0)) / smoothingMs);
    return m_intensityFrom + (m_intensityTo - m_intensityFrom) * progress;
}

void RecordingOverlayModel::smoothTowards(float level)
{
    // A new level eases on from wherever the bars stand now.
    m_intensityFrom = audioIntensity();
    m_intensityTo = intensityForLevel(level);
    m_intensitySince = m_clock();
}

void RecordingOverlayModel::tick()
{
    // Nothing moves while nothing is shown, so the program stays idle between dictations. The timer
    // stops at the first tick with nothing to show rather than at once, so that the two steps of
    // the switch from bars to dots do not stop and start it.
    if (m_look == Look::None) {
        if (m_tick) {
            m_tick.reset();
            Q_EMIT isTickingChanged();
        }
        return;
    }
    if (m_appState.isRecording())
        m_wavePhase += wavePhaseStep;
    if (m_appState.isProcessing())
        m_processingPhase += processingPhaseStep;
    // The bars are redrawn while they show, also for a level that is still easing.
    if (m_look == Look::Recording)
        updateBarHeights();
    else
        updateProcessingLook();
}

void RecordingOverlayModel::updateLook()
{
    const Look look = lookFor(m_appState.isRecording(), m_appState.isProcessing());
    if (look == m_look)
        return;
    m_look = look;
    // A look that enters starts from the phases where the last one stopped.
    if (look == Look::Recording) {
        updateBarHeights();
    } else if (look == Look::Processing) {
        // The spinner starts afresh at each entry.
        m_processingSince = m_clock();
        updateProcessingLook();
    }
    Q_EMIT lookChanged();

    if (look != Look::None && !m_tick) {
        // One repeating timer for as long as a look shows: its steps keep to the 0.03 s rhythm even
        // when the thread is late for one, and no timer is made per step.
        m_tick = m_timers.startRepeating(std::chrono::milliseconds(tickIntervalMs), *this, [this] { tick(); });
        Q_EMIT isTickingChanged();
    }
}

void RecordingOverlayModel::updateBarHeights()
{
    const qreal intensity = audioIntensity();
    QList<qreal> heights;
    heights.reserve(bars);
    for (int i = 0; i < bars; ++i)
        heights.append(barHeight(i, m_wavePhase, intensity));
    if (heights == m_barHeights)
        return;
    m_barHeights = std::move(heights);
    Q_EMIT barHeightsChanged();
}

void RecordingOverlayModel::updateProcessingLook()
{
    QList<qreal> opacities;
    opacities.reserve(dots);
    for (int i = 0; i < dots; ++i)
        opacities.append(dotOpacity(i, m_processingPhase));
    if (opacities != m_dotOpacities) {
        m_dotOpacities = std::move(opacities);
        Q_EMIT dotOpacitiesChanged();
    }

    const qint64 elapsed = std::max<qint64>(m_clock() - m_processingSince, 0);
    const qreal rotation = qreal(elapsed % spinnerTurnMs) * 360 / spinnerTurnMs;
    if (rotation != m_spinnerRotation) {
        m_spinnerRotation = rotation;
        Q_EMIT spinnerRotationChanged();
    }
}
