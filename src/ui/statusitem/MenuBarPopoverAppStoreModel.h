#pragma once

#include "ui/design/AnimationToken.h"
#include "ui/statusitem/MenuBarPopoverModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class UrlOpener;

// The tray popover of the clipboard-only edition. It leads with a record card that starts and stops
// a dictation with the mouse, then shows the scenes as pills, Settings and History tiles, a banner to
// the download page of the edition that pastes by itself, and today's count with Quit. It shares the
// menu-bar popover's scenes, hover keys and actions, and like it writes nothing but
// AppState.currentScene: the record card, the tiles and Quit only announce that they were chosen, and
// the host acts. The host makes a new model with each opening, so the hover starts empty every time.
class MenuBarPopoverAppStoreModel : public MenuBarPopoverModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The popover's host makes its model over the shared AppState.")
    Q_PROPERTY(QString recordTitle READ recordTitle NOTIFY recordCardChanged)
    Q_PROPERTY(QString recordSubtitle READ recordSubtitle NOTIFY recordCardChanged)
    Q_PROPERTY(QString recordSymbol READ recordSymbol NOTIFY recordCardChanged)
    Q_PROPERTY(float audioLevel READ audioLevel NOTIFY audioLevelChanged)
    Q_PROPERTY(QString todayText READ todayText NOTIFY countTextChanged)
    Q_PROPERTY(AnimationToken pulseAnimation READ pulseAnimation CONSTANT)

public:
    // `urlOpener` must outlive the model.
    MenuBarPopoverAppStoreModel(AppState& appState, UrlOpener& urlOpener, QObject* parent = nullptr);

    // "Click to Record" and a reminder of the hotkey while idle; "Recording..." and "Tap to stop"
    // while a recording runs.
    QString recordTitle() const;
    QString recordSubtitle() const;
    QString recordSymbol() const;
    // The microphone level as the shared state holds it; the meters hold it to 0–1.
    float audioLevel() const;
    // Today's count in plain digits, then " today".
    QString todayText() const;
    // One swing of the ring around the record button, from 1 to 1.4 or back: ease-in-out over 1.2 s.
    static AnimationToken pulseAnimation();

    // The record card asks to stop while a recording runs, else to start one; it changes nothing
    // itself, and its look follows the state when the host changes it.
    Q_INVOKABLE void tapRecordCard();
    // The banner: the download page of the edition that pastes by itself, in the user's browser.
    Q_INVOKABLE void openFullVersionDownload();

Q_SIGNALS:
    void recordRequested();
    void stopRecordRequested();

    void recordCardChanged();
    void audioLevelChanged();

private:
    AppState& m_appState;
    UrlOpener& m_urlOpener;
};
