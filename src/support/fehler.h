#pragma once
// Exceptions of the core. Their messages are German and shown to the user as they stand.

#include <stdexcept>
#include <string>
#include <string_view>

namespace fribo {

// Base of every error the core raises on purpose.
class TFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should have been a number and is none (names the text).
class TUngueltigeZahl : public TFehler {
public:
    using TFehler::TFehler;
};

// The ranking file could not be read, locked or written (names the file).
class TDateiFehler : public TFehler {
public:
    using TFehler::TFehler;
};

// A file name in quotes, for messages: whole, as the user must find the file.
std::string InAnfuehrung(std::string_view Text);

// Text quoted for an error message: control characters (a NUL would cut the message short)
// become "?", and a text longer than 80 bytes is cut with "…", so a message box stays
// readable whatever a file holds.
std::string ZitatFuerMeldung(std::string_view Text);

} // namespace fribo
