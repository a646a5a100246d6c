#pragma once

#include <QString>

// Opens an address the way the desktop opens links: web pages in the user's browser, a system
// settings page in the desktop's settings program.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Hands `url` to the program that shows it and returns without waiting for that program.
    // Nothing is reported back; an address that nothing on this desktop opens is only logged.
    virtual void open(const QString& url) = 0;
};
