/*
 * Turns hotkey edges into recordings. `keyDown`, `keyUp` and `quit` push an edge onto a queue, and
 * a single detached `handleEdges` coroutine drains it, awaiting `startRecording`, `stopRecording`
 * or `keepRecordingAtQuit` before taking the next edge. `stopRecording` hands the file to a
 * separately detached `processRecording`, so processing overlaps later edges.
 * `m_dictationsInFlight` counts those dictations, and the processing flag and overlay clear only
 * when it falls to zero. After every await, a QPointer check stops the work if the controller was
 * destroyed meanwhile.
 */
#include "shell/DictationController.h"

#include "core/AppState.h"
#include "platform/AlertPresenter.h"
#include "platform/DetachedTask.h"
#include "platform/SoundPlayer.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "services/DescribedError.h"
#include "shell/PermissionController.h"
#include "shell/RecordingOverlay.h"
#include "shell/StatusIcon.h"

#include <QPointer>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

DictationController::DictationController(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
}

DictationController::~DictationController() = default;

void DictationController::keyDown()
{
    handle(Edge::down);
}

void DictationController::keyUp()
{
    handle(Edge::up);
}

void DictationController::quit()
{
    handle(Edge::quit);
}

void DictationController::handle(Edge edge)
{
    // Once quit is asked, every later edge is dropped, including a second quit.
    if (m_quitting)
        return;
    if (edge == Edge::quit)
        m_quitting = true;
    m_edges.push_back(edge);
    // While the loop runs, a new edge only joins the queue and the running loop picks it up; the
    // loop sets the flag before its first await.
    if (!m_handlingEdges)
        startDetached(handleEdges(), m_dependencies.log, QStringLiteral("[Sondrel] Handling the hotkey"));
}

QCoro::Task<> DictationController::handleEdges()
{
    // The QPointer becomes null if the controller is destroyed while an awaited step is suspended;
    // the loop then ends without touching members.
    const QPointer<DictationController> self(this);
    m_handlingEdges = true;
    while (!m_edges.empty()) {
        const Edge edge = m_edges.front();
        m_edges.pop_front();
        switch (edge) {
        case Edge::down:
            co_await startRecording();
            break;
        case Edge::up:
            co_await stopRecording();
            break;
        case Edge::quit:
            co_await keepRecordingAtQuit();
            break;
        }
        if (!self)
            co_return;
    }
    m_handlingEdges = false;
    // quitDone is emitted only after the queue is empty, so edges queued before the quit are
    // handled first; `m_hasQuit` keeps it to one emission.
    if (m_quitting && !m_hasQuit) {
        m_hasQuit = true;
        Q_EMIT quitDone();
    }
}

QCoro::Task<> DictationController::startRecording()
{
    AppState& state = m_dependencies.appState;
    log(QStringLiteral("[Sondrel] startRecording called, isRecording: ") + boolText(state.isRecording()));
    // A second key-down while recording is ignored rather than starting another recorder.
    if (state.isRecording()) {
        log(QStringLiteral("[Sondrel] Already recording, ignoring"));
        co_return;
    }
    const QPointer<DictationController> self(this);
    const bool authorized = co_await m_dependencies.permissions.checkMicrophonePermission();
    if (!self)
        co_return;
    // `m_quitting` is set by `handle` at once, not when the quit edge is dequeued, so a quit that
    // arrives during the permission check stops this start.
    if (m_quitting) {
        log(QStringLiteral("[Sondrel] Quitting: the recording does not start"));
        co_return;
    }
    if (!authorized) {
        log(QStringLiteral("[Sondrel] Microphone permission not granted"));
        m_dependencies.permissions.showMicrophonePermissionAlert();
        co_return;
    }

    // The scene is switched before the recording flag is set, so the dictation is tagged with the
    // frontmost application's scene.
    if (state.settings().autoDetectScene)
        detectAndSwitchScene();
    // State, icon and overlay change before the recorder is awaited; on failure, the lines below
    // undo all three.
    state.setIsRecording(true);
    updateStatusIcon(true);
    showRecordingOverlay();
    log(QStringLiteral("[Sondrel] Starting audio recorder..."));
    // The failure is held rather than handled inside the catch, so that `self` is checked before
    // any member is used.
    std::exception_ptr failure;
    try {
        co_await m_dependencies.startRecorder();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        log(QStringLiteral("[Sondrel] Audio recorder started successfully"));
        // Quitting stops it at once.
        if (!m_quitting)
            playSound(QStringLiteral("start_recording"));
        co_return;
    }

    // Both texts come from the exception: the textual form goes to the log, and the description
    // goes to the user's alert.
    const ErrorTexts error = describe(failure);
    log(QStringLiteral("[Sondrel] Failed to start recording: ") + error.textualForm);
    state.setIsRecording(false);
    updateStatusIcon(false);
    hideOverlayWhenIdle();
    showRecordingError(error.description);
}

QCoro::Task<> DictationController::stopRecording()
{
    AppState& state = m_dependencies.appState;
    log(QStringLiteral("[Sondrel] stopRecording called, isRecording: ") + boolText(state.isRecording()));
    if (!state.isRecording()) {
        log(QStringLiteral("[Sondrel] Not recording, ignoring"));
        co_return;
    }
    state.setIsRecording(false);
    // The counter rises before the stop is awaited, so while the recorder answers,
    // `hideOverlayWhenIdle` elsewhere keeps the overlay up for this dictation.
    ++m_dictationsInFlight;
    state.setIsProcessing(true);
    updateStatusIcon(false);
    playSound(QStringLiteral("end_recording"));

    const QPointer<DictationController> self(this);
    const std::optional<QUrl> audioURL = co_await stopRecorder();
    if (!self)
        co_return;
    // With no file there is nothing to process, so the dictation ends here and the counter raised
    // above goes back down.
    if (!audioURL) {
        log(QStringLiteral("[Sondrel] No audio URL returned"));
        finishDictation();
        co_return;
    }
    log(QStringLiteral("[Sondrel] Audio saved to: ") + audioURL->toLocalFile());
    // Processing is detached, so `handleEdges` moves to the next edge without waiting; the next
    // dictation may record meanwhile.
    startDetached(processRecording(*audioURL), m_dependencies.log,
                  QStringLiteral("[Sondrel] Processing the recording"));
}

QCoro::Task<std::optional<QUrl>> DictationController::stopRecorder()
{
    // The controller may be gone when the recorder answers.
    const StopRecorder stop = m_dependencies.stopRecorder;
    try {
        // The copied function object lives in this coroutine's frame, so the await does not depend
        // on the controller's members.
        co_return co_await stop();
    } catch (...) {
        // The recording is lost either way; what the recorder threw is only its detail.
        co_return std::nullopt;
    }
}

QCoro::Task<> DictationController::keepRecordingAtQuit()
{
    AppState& state = m_dependencies.appState;
    if (!state.isRecording())
        co_return;
    log(QStringLiteral("[Sondrel] Quitting while recording: the recording is kept"));
    // Unlike `stopRecording`, this raises no in-flight count and sends nothing to processing; the
    // file goes to `keepRecording` instead.
    state.setIsRecording(false);
    updateStatusIcon(false);
    hideOverlayWhenIdle();
    const QPointer<DictationController> self(this);
    const std::optional<QUrl> audioURL = co_await stopRecorder();
    if (!self)
        co_return;
    if (audioURL)
        m_dependencies.keepRecording(*audioURL);
    else
        log(QStringLiteral("[Sondrel] No audio URL returned"));
}

QCoro::Task<> DictationController::processRecording(QUrl audioURL)
{
    const QPointer<DictationController> self(this);
    log(QStringLiteral("[Sondrel] Starting processing pipeline..."));
    // The scene current when the processing begins, not when the key went up.
    const Scene scene = m_dependencies.appState.currentScene();
    co_await m_dependencies.process(audioURL, scene);
    if (!self)
        co_return;
    log(QStringLiteral("[Sondrel] Processing complete"));
    // This balances the increment in `stopRecording`; it is skipped only if the controller is
    // gone.
    finishDictation();
}

void DictationController::finishDictation()
{
    // With two dictations in flight, the first finish takes the count from 2 to 1 and returns; the
    // second takes it to 0, clears the processing flag and may hide the overlay.
    --m_dictationsInFlight;
    if (m_dictationsInFlight > 0)
        return;
    m_dependencies.appState.setIsProcessing(false);
    hideOverlayWhenIdle();
}

void DictationController::hideOverlayWhenIdle()
{
    // The overlay stays while a new recording runs, so a processing that ends mid-recording does
    // not hide it.
    if (m_dictationsInFlight == 0 && !m_dependencies.appState.isRecording())
        hideRecordingOverlay();
}

void DictationController::detectAndSwitchScene()
{
    AppState& state = m_dependencies.appState;
    const std::optional<QString> applicationId = m_dependencies.workspace.frontmostApplicationId();
    if (!applicationId || applicationId->isEmpty()) {
        log(QStringLiteral("[Sondrel] Cannot detect frontmost app"));
        return;
    }
    log(QStringLiteral("[Sondrel] Frontmost app: ") + *applicationId);
    const Scene current = state.currentScene();
    const std::optional<Scene> match = sceneFor(state.scenes(), *applicationId);
    if (!match) {
        log(QStringLiteral("[Sondrel] No matching scene for ") + *applicationId +
            QStringLiteral(", keeping current: ") + current.name);
        return;
    }
    // Scenes are compared by id, so the current scene is not set again when it already matches.
    if (match->id() == current.id())
        return;
    log(QStringLiteral("[Sondrel] Auto-switching to scene: ") + match->name);
    state.setCurrentScene(*match);
}

std::optional<Scene> DictationController::sceneFor(const QList<Scene>& scenes, const QString& applicationId)
{
    for (const Scene& scene : scenes) {
        // When an application appears in several scenes, the first in list order wins.
        if (scene.associatedApps.contains(applicationId, Qt::CaseSensitive))
            return scene;
    }
    return std::nullopt;
}

void DictationController::updateStatusIcon(bool recording)
{
    // Queued with the controller as context, so the change runs after the current call returns and
    // never after the controller is destroyed.
    QMetaObject::invokeMethod(
        this, [this, recording] { m_dependencies.statusIcon.showDictation(recording); }, Qt::QueuedConnection);
}

void DictationController::showRecordingOverlay()
{
    QMetaObject::invokeMethod(
        this, [this] { m_dependencies.overlay.show(); }, Qt::QueuedConnection);
}

void DictationController::hideRecordingOverlay()
{
    QMetaObject::invokeMethod(
        this, [this] { m_dependencies.overlay.hide(); }, Qt::QueuedConnection);
}

void DictationController::playSound(const QString& name)
{
    // The setting is read each time a sound plays, so a change applies at once.
    if (m_dependencies.appState.settings().playSounds)
        m_dependencies.sounds.play(name);
}

void DictationController::showRecordingError(const QString& description)
{
    QMetaObject::invokeMethod(
        this,
        [this, description] {
            // Nobody waits for the answer.
            startDetached(m_dependencies.alerts.showWarning({
                              .messageText = QStringLiteral("Recording Error"),
                              .informativeText = description,
                              .buttons = {QStringLiteral("OK")},
                          }),
                          m_dependencies.log, QStringLiteral("[Sondrel] Showing the recording error"));
        },
        Qt::QueuedConnection);
}

void DictationController::log(const QString& line)
{
    m_dependencies.log.write(line);
}
