#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// An X selection held by an unmapped window on a connection of its own, as trays and compositing
// managers hold theirs: the X server lets it go when the connection closes, with the object or with
// the process, so that no claim outlives its holder. Use from one thread at a time.
class X11SelectionClaim {
public:
    // Connects to the display named by $DISPLAY.
    X11SelectionClaim();
    ~X11SelectionClaim();
    X11SelectionClaim(const X11SelectionClaim&) = delete;
    X11SelectionClaim& operator=(const X11SelectionClaim&) = delete;

    // Whether there is a display to claim on.
    bool hasDisplay() const;
    // The display's name as the connection opened it (":0", "host:10.0").
    QByteArray displayName() const;

    // Takes the selection unless another client holds it, and says whether it did. The X server runs
    // no other client's request between the look at the owner and the taking, nor before `whileAlone`
    // has run: what it readies is there by the time any other client finds the selection taken.
    bool take(const QByteArray& selection, const std::function<void()>& whileAlone = {});
    bool isHeld() const;

    struct Connection;

private:
    std::unique_ptr<Connection> m_connection;
};
