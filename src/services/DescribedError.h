#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error that carries the text shown to the user when it ends an operation. `what()` is the same
// text in UTF-8, so a caller that only knows std::exception still shows the right words.
class DescribedError : public std::exception {
public:
    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

protected:
    explicit DescribedError(const QString& description);

private:
    QString m_description;
    QByteArray m_utf8;
};

// The two texts of a caught failure.
struct ErrorTexts {
    // What the user reads in an alert: the error's description, or what() of another exception.
    QString description;
    // What the log says: the error's type with its description.
    QString textualForm;
};

ErrorTexts describe(const std::exception_ptr& error);
