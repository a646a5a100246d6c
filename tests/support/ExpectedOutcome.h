#pragma once

#include "QtPrinters.h"
#include "RunTask.h"
#include "services/PlatformError.h"

#include <QString>

#include <gtest/gtest.h>

// How a service call that yields a text should end, for tables of replies: with that text, with
// an error of the client's own type carrying a description, or with a reply that does not decode.
// Rows name one with outcome::returns(), outcome::failsWith() or outcome::failsToDecode().
struct ExpectedOutcome {
    enum class Kind { Text, ClientError, DecodingError };
    Kind kind;
    QString text; // the text returned, or the client error's description

    // Runs the call and checks that it ends as expected; ClientError is the client's error type.
    template <typename ClientError> void check(QCoro::Task<QString> call) const
    {
        switch (kind) {
        case Kind::Text:
            EXPECT_EQ(runTask(std::move(call)), text);
            break;
        case Kind::ClientError:
            if (const auto error = runTaskExpecting<ClientError>(std::move(call))) {
                EXPECT_EQ(error->description(), text);
            }
            break;
        case Kind::DecodingError:
            if (const auto error = runTaskExpecting<PlatformError>(std::move(call))) {
                EXPECT_EQ(error->domain(), PlatformError::Domain::Decoding) << error->what();
            }
            break;
        }
    }
};

namespace outcome {

inline ExpectedOutcome returns(const QString& text)
{
    return {ExpectedOutcome::Kind::Text, text};
}

inline ExpectedOutcome failsWith(const QString& description)
{
    return {ExpectedOutcome::Kind::ClientError, description};
}

inline ExpectedOutcome failsToDecode()
{
    return {ExpectedOutcome::Kind::DecodingError, {}};
}

} // namespace outcome
