#pragma once

#include <QObject>

class QCoreApplication;

// Makes every button, row, menu item and switch of the views act on the primary mouse button only.
// A control that holds a pointer handler (a TapHandler for its context menu, a HoverHandler for its
// cursor) is handed every mouse button by Qt Quick, and the control templates then count a press and
// release of any of them as a click. The filter passes such presses on as if the control had not
// taken them: its own handlers still see them, and so does whatever lies beneath it.
class PrimaryClickFilter : public QObject {
    Q_OBJECT

public:
    // Watches every event of `application` from now on; a second call adds nothing.
    static void install(QCoreApplication& application);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
