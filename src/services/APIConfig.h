#pragma once

#include <QString>
#include <QStringList>

// The addresses of the two outside services and the model identifiers the clients know by name.
// Every value is made once, on first use, and shared by the whole process. The base addresses are
// fixed at build time; the overloads that take a base address form the same endpoints under another
// one, which is how a client is pointed at a test server.
struct APIConfig {
    static const QString& deepgramBaseURL();
    static const QString& deepgramSTTEndpoint();
    static QString deepgramSTTEndpoint(const QString& baseURL);

    static const QString& openRouterBaseURL();
    static const QString& chatEndpoint();
    static QString chatEndpoint(const QString& baseURL);
    static const QString& modelsEndpoint();
    static QString modelsEndpoint(const QString& baseURL);
    static const QString& openRouterChatEndpoint();

    // Where a user gets a key of each service; the key fields of the settings and of the first-run
    // wizard link there.
    static const QString& deepgramKeyPageURL();
    static const QString& openRouterKeyPageURL();

    struct Models {
        static const QString& nova2();
        static const QString& nova2General();
        static const QString& whisper();
        static const QString& whisperLarge();

        static const QString& gpt4oMini();
        static const QString& claudeHaiku();
        static const QString& deepseekChat();
        static const QString& gpt4o();
        static const QString& claude35Sonnet();

        // Speech-to-text models, the speech client's default first.
        static const QStringList& allSTT();
        // Language models, the chat client's default first.
        static const QStringList& allLLM();
    };
};
