#pragma once

#include "app/AppDelegate.h"
#include "app/LinuxPlatform.h"

// The program's entry: a tray program that runs until its popover's Quit, or a signal that asks the
// process to end (SIGTERM, SIGINT, SIGHUP), ends it.
class SondrelApp {
public:
    SondrelApp() = delete;

    // Builds the platform and the delegate, starts the delegate once the event loop runs, and tears
    // everything down after the loop has ended. Returns the process's exit status.
    static int main(int argc, char* argv[]);
    // The same program over the services, folders and settings the options name, for a test that
    // runs it whole in a process of its own.
    static int main(int argc, char* argv[], const LinuxPlatform::Options& platformOptions,
                    const AppDelegate::Options& delegateOptions);
};
