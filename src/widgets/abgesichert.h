#pragma once
// Event handlers that can fail: what they throw is reported through the error boundary's
// melder instead of unwinding through Qt's code, which Qt leaves undefined.

#include "widgets/anwendung.h"

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace fribo {

// The message that the user is shown for an exception: what it says, or a general text for
// one that is no std::exception.
inline QString MeldungVon(const std::exception_ptr& Fehler) {
    try {
        std::rethrow_exception(Fehler);
    } catch (const std::exception& Bekannt) {
        return QString::fromUtf8(Bekannt.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler.");
    }
}

// Runs Handler; an exception it throws is reported and goes no further.
template <class THandler> void FuehreAbgesichertAus(THandler&& Handler) noexcept {
    try {
        std::forward<THandler>(Handler)();
    } catch (...) {
        TAnwendung::MeldeFehler(MeldungVon(std::current_exception()));
    }
}

// A callable for connect() that runs Handler through FuehreAbgesichertAus, with the signal's
// arguments when it takes them, else without any.
template <class THandler> auto Abgesichert(THandler Handler) {
    return [Handler = std::move(Handler)](auto&&... Argumente) {
        FuehreAbgesichertAus([&] {
            if constexpr (std::is_invocable_v<const THandler&, decltype(Argumente)...>)
                Handler(std::forward<decltype(Argumente)>(Argumente)...);
            else
                Handler();
        });
    };
}

} // namespace fribo
