#pragma once

#include "ui/statusitem/MenuBarSceneListModel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;
struct AppSettings;

// The popover under the tray icon: whether a recording runs, the hotkey, today's count, the scene
// list with the current scene, and the Settings, History and Quit rows. It writes nothing but
// AppState.currentScene; the three rows only announce that they were chosen, and the host acts.
// The host makes a new model with each opening, so the hover starts empty every time.
class MenuBarPopoverModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The popover's host makes its model over the shared AppState.")
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY isRecordingChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY isRecordingChanged)
    Q_PROPERTY(QString hotkeyText READ hotkeyText NOTIFY hotkeyTextChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countTextChanged)
    Q_PROPERTY(MenuBarSceneListModel* scenes READ scenes CONSTANT)
    Q_PROPERTY(QString hoveredItem READ hoveredItem NOTIFY hoveredItemChanged)
    Q_PROPERTY(QString settingsKey READ settingsKey CONSTANT)
    Q_PROPERTY(QString historyKey READ historyKey CONSTANT)
    Q_PROPERTY(QString quitKey READ quitKey CONSTANT)

public:
    explicit MenuBarPopoverModel(AppState& appState, QObject* parent = nullptr);

    bool isRecording() const;
    // "Recording..." while a recording runs, else "Ready"; processing shows as ready.
    QString statusText() const;
    // The status dot: red while recording, else green.
    QColor statusColor() const;
    // The name of the record hotkey the settings hold ("Right Ctrl", "Alt Space", ...).
    QString hotkeyText() const;
    static QString hotkeyTextFor(const AppSettings& settings);
    // Today's count in plain digits, then " inputs today".
    QString countText() const;
    MenuBarSceneListModel* scenes() { return &m_scenes; }

    // The hover key of the row under the pointer, or empty.
    QString hoveredItem() const { return m_hoveredItem; }
    static QString settingsKey() { return QStringLiteral("settings"); }
    static QString historyKey() { return QStringLiteral("history"); }
    static QString quitKey() { return QStringLiteral("quit"); }

    // The pointer entered or left the row of this hover key. Leaving clears the hover only when that
    // row is the hovered one, so a late leave of the previous row keeps the next row highlighted.
    Q_INVOKABLE void enterRow(const QString& hoverKey);
    Q_INVOKABLE void leaveRow(const QString& hoverKey);

    // Makes the scene of this row current, also when it is current already (the state announces
    // every choice). The popover stays open.
    Q_INVOKABLE void chooseScene(int row);
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openHistory();
    Q_INVOKABLE void quit();

    // The standard red and green of the desktop's status colours.
    static QColor recordingColor();
    static QColor readyColor();

Q_SIGNALS:
    void settingsRequested();
    void historyRequested();
    void quitRequested();

    void isRecordingChanged();
    void hotkeyTextChanged();
    void countTextChanged();
    void hoveredItemChanged();

private:
    void setHoveredItem(const QString& key);

    AppState& m_appState;
    MenuBarSceneListModel m_scenes;
    QString m_hoveredItem;
    QString m_hotkeyText;
};
