#pragma once

class AacFileWriter;
class Accessibility;
class AccessibilityTrust;
class AlertPresenter;
class AudioInput;
class Clock;
class DesktopDisplay;
class FilePanels;
class KeyEventMonitor;
class KeyEventSynthesizer;
class KeychainService;
class MicrophoneAccess;
class MouseDownMonitor;
class OnboardingManager;
class OneShotTimers;
class Pasteboard;
class SingleInstance;
class SoundPlayer;
class StandardOutput;
class SystemLog;
class TrayIcon;
class UrlOpener;
class UserDefaults;
class Workspace;

// The platform's services as the program uses them: the Linux backends in the running program,
// stand-ins in a test. Everything must outlive the delegate built over it.
struct Platform {
    SystemLog& log;
    UserDefaults& defaults;
    const Clock& clock;
    KeychainService& keychain;
    OnboardingManager& onboarding;
    StandardOutput& standardOutput;
    AudioInput& audioInput;
    AacFileWriter& fileWriter;
    MicrophoneAccess& microphone;
    Pasteboard& pasteboard;
    KeyEventSynthesizer& keys;
    Accessibility& accessibility;
    Workspace& workspace;
    KeyEventMonitor& keyMonitor;
    MouseDownMonitor& mouseMonitor;
    AccessibilityTrust& accessibilityTrust;
    AlertPresenter& alerts;
    SoundPlayer& sounds;
    UrlOpener& urls;
    TrayIcon& tray;
    OneShotTimers& timers;
    FilePanels& filePanels;
    SingleInstance& instance;
    DesktopDisplay& display;
};
