#pragma once

#include <stdexcept>
#include <string>

// A failure of the audio server or of the audio file, with the platform's own description, which
// reaches the user unchanged.
class AudioError : public std::runtime_error {
public:
    explicit AudioError(const std::string& description) : std::runtime_error(description) {}
};
