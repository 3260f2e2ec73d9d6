#pragma once
// What screen readers are told about Fribo's controls beyond Qt's defaults.

namespace fribo {

// On Linux Qt gives a combo box its current text as its name and leaves the caption to the
// label relation. A combo box that carries an accessible name (the caption beside it) is
// named by it instead, with the text as its value, as every other input. Call after the
// application object exists, before the first window; later calls change nothing. Shared by
// Fribo and fribo-auswertung.
void InstalliereZugang();

} // namespace fribo
