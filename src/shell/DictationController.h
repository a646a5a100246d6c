#pragma once

#include "core/Scene.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

class AlertPresenter;
class AppState;
class PermissionController;
class RecordingOverlay;
class SoundPlayer;
class StatusIcon;
class SystemLog;
class Workspace;

// One press-and-hold dictation from the shell's side: the key going down starts a recording (after the
// microphone check, with the scene of the frontmost application when auto-detection is on), the key
// going up stops it and hands the file to the processing, which runs while the next dictation may
// already record. The tray icon, the overlay and the two sounds follow.
//
// The hotkey's edges are handled one at a time, in order: an edge waits until the recorder has
// answered the edge before it, so a key released during the microphone check or the recorder's start
// finds the recording as it ended up. Quitting is handled the same way, after the edges already
// under way: no recording starts any more, and one under way stops and keeps its file instead of
// going to the processing. Main thread only.
class DictationController : public QObject {
    Q_OBJECT

public:
    using StartRecorder = std::function<QCoro::Task<>()>;
    using StopRecorder = std::function<QCoro::Task<std::optional<QUrl>>()>;
    // Runs one dictation of the recording with the scene; never throws.
    using Process = std::function<QCoro::Task<>(QUrl audioURL, Scene scene)>;

    // Everything given by reference must outlive the controller.
    struct Dependencies {
        AppState& appState;
        // Start and stop the recorder: the start throws what keeps it from recording, the stop
        // returns the recording's file, or nothing.
        StartRecorder startRecorder;
        StopRecorder stopRecorder;
        Process process;
        // Keeps the recording of a dictation that ends at quit, with those of failed dictations.
        std::function<void(const QUrl& audioURL)> keepRecording;
        PermissionController& permissions;
        Workspace& workspace;
        SoundPlayer& sounds;
        AlertPresenter& alerts;
        StatusIcon& statusIcon;
        RecordingOverlay& overlay;
        SystemLog& log;
    };

    explicit DictationController(Dependencies dependencies, QObject* parent = nullptr);
    ~DictationController() override;

    // The hotkey went down or up. Ignored once quitting.
    void keyDown();
    void keyUp();
    // The program quits: once the edges under way are handled, a recording under way stops and its
    // file is kept; quitDone() then tells that nothing records any more.
    void quit();
    bool hasQuit() const { return m_hasQuit; }

    // Makes the first scene associated with the frontmost application current, unless it is already.
    void detectAndSwitchScene();
    // The first scene whose associated applications name `applicationId` exactly (letter case counts).
    static std::optional<Scene> sceneFor(const QList<Scene>& scenes, const QString& applicationId);

    // Dictations from the key going up until their processing has ended.
    int dictationsInFlight() const { return m_dictationsInFlight; }

Q_SIGNALS:
    void quitDone();

private:
    enum class Edge { down, up, quit };

    void handle(Edge edge);
    [[nodiscard]] QCoro::Task<> handleEdges();
    [[nodiscard]] QCoro::Task<> startRecording();
    [[nodiscard]] QCoro::Task<> stopRecording();
    [[nodiscard]] QCoro::Task<> keepRecordingAtQuit();
    // The recorder's file, or nothing when it has none or fails.
    [[nodiscard]] QCoro::Task<std::optional<QUrl>> stopRecorder();
    [[nodiscard]] QCoro::Task<> processRecording(QUrl audioURL);
    // A dictation has left the processing (or never reached it): the flag clears and the overlay goes
    // once no other dictation is processed, and the overlay only when no recording runs either.
    void finishDictation();
    void hideOverlayWhenIdle();

    // The icon and the overlay change once the current handler has returned, in the order asked.
    void updateStatusIcon(bool recording);
    void showRecordingOverlay();
    void hideRecordingOverlay();
    void playSound(const QString& name);
    void showRecordingError(const QString& description);
    void log(const QString& line);

    Dependencies m_dependencies;
    // Hotkey edges not handled yet.
    std::deque<Edge> m_edges;
    bool m_handlingEdges = false;
    int m_dictationsInFlight = 0;
    bool m_quitting = false;
    bool m_hasQuit = false;
};
