#pragma once

#include <QList>
#include <QString>

#include <optional>

// The speech-to-text service's reply bodies. Each lists its JSON members in `fields` (see
// services/JsonFields.h); the key is the member's name unless another one is given.

// The reply to a successful listen request.
struct DeepgramResponse {
    struct DeepgramResults {
        struct Channel {
            struct Alternative {
                QString transcript;
                std::optional<double> confidence;

                static void fields(auto& self, auto&& visit)
                {
                    visit("transcript", self.transcript);
                    visit("confidence", self.confidence);
                }
            };
            QList<Alternative> alternatives;

            static void fields(auto& self, auto&& visit) { visit("alternatives", self.alternatives); }
        };
        QList<Channel> channels;

        static void fields(auto& self, auto&& visit) { visit("channels", self.channels); }
    };
    std::optional<DeepgramResults> results;

    static void fields(auto& self, auto&& visit) { visit("results", self.results); }
};

// The body of a failed listen request.
struct DeepgramErrorResponse {
    std::optional<QString> errCode;
    std::optional<QString> errMsg;

    static void fields(auto& self, auto&& visit)
    {
        visit("err_code", self.errCode);
        visit("err_msg", self.errMsg);
    }
};

// The reply of a Whisper-style transcription endpoint.
struct WhisperResponse {
    QString text;

    static void fields(auto& self, auto&& visit) { visit("text", self.text); }
};
