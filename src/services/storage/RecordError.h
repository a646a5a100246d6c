#pragma once

#include <stdexcept>
#include <string>

// A failure of the mapping between records and rows: an update of a record that has no row, or a row
// that does not fit its record. Database failures themselves arrive as SQLite::Exception.
class RecordError : public std::runtime_error {
public:
    enum class Kind { NotFound, Decoding };

    RecordError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
