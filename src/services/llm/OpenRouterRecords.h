#pragma once

#include <QList>
#include <QString>

#include <optional>

// The chat-completion service's reply bodies. Each lists its JSON members in `fields` (see
// services/JsonFields.h); the key is the member's name unless another one is given.

// The token counts of a chat reply. It is not nested in ChatCompletionResponse: clang takes a nested
// struct with default member initializers for one that cannot be default-constructed until the
// enclosing struct is complete, and refuses std::optional<Usage>::emplace().
struct ChatCompletionUsage {
    qint64 promptTokens = 0;
    qint64 completionTokens = 0;
    qint64 totalTokens = 0;

    static void fields(auto& self, auto&& visit)
    {
        visit("prompt_tokens", self.promptTokens);
        visit("completion_tokens", self.completionTokens);
        visit("total_tokens", self.totalTokens);
    }
};

// The reply to a successful chat request.
struct ChatCompletionResponse {
    struct Choice {
        struct Message {
            QString content;

            static void fields(auto& self, auto&& visit) { visit("content", self.content); }
        };
        Message message;

        static void fields(auto& self, auto&& visit) { visit("message", self.message); }
    };
    using Usage = ChatCompletionUsage;
    QList<Choice> choices;
    std::optional<Usage> usage;

    static void fields(auto& self, auto&& visit)
    {
        visit("choices", self.choices);
        visit("usage", self.usage);
    }
};

// The body of a failed request.
struct OpenRouterErrorResponse {
    struct ErrorDetail {
        QString message;
        std::optional<qint64> code;

        static void fields(auto& self, auto&& visit)
        {
            visit("message", self.message);
            visit("code", self.code);
        }
    };
    ErrorDetail error;

    static void fields(auto& self, auto&& visit) { visit("error", self.error); }
};

// One event of a streamed completion.
struct StreamChunk {
    struct Choice {
        struct Delta {
            std::optional<QString> content;

            static void fields(auto& self, auto&& visit) { visit("content", self.content); }
        };
        Delta delta;

        static void fields(auto& self, auto&& visit) { visit("delta", self.delta); }
    };
    QList<Choice> choices;

    static void fields(auto& self, auto&& visit) { visit("choices", self.choices); }
};

// One model the service offers; `id` is what a chat request names as its "model".
struct OpenRouterModel {
    // Prices as the service writes them: texts, not numbers.
    struct Pricing {
        QString prompt;
        QString completion;

        static void fields(auto& self, auto&& visit)
        {
            visit("prompt", self.prompt);
            visit("completion", self.completion);
        }
    };
    QString id;
    QString name;
    std::optional<Pricing> pricing;

    static void fields(auto& self, auto&& visit)
    {
        visit("id", self.id);
        visit("name", self.name);
        visit("pricing", self.pricing);
    }
};

// The reply of the model list.
struct ModelsResponse {
    QList<OpenRouterModel> data;

    static void fields(auto& self, auto&& visit) { visit("data", self.data); }
};
