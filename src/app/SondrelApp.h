#pragma once

// The program's entry: a tray program that runs until its popover's Quit ends it.
class SondrelApp {
public:
    SondrelApp() = delete;

    // Builds the platform and the delegate, starts the delegate once the event loop runs, and tears
    // everything down after the loop has ended. Returns the process's exit status.
    static int main(int argc, char* argv[]);
};
