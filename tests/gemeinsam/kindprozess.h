#pragma once
// Work done in a child process, e.g. under a file size limit that stands in for a full disk.

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fribo::testhilfen {

// Runs Auftrag in a child process and returns the text it returns; empty when the child gave
// no answer. With Dateigrenze the child's files cannot grow beyond that many bytes, and
// SIGXFSZ is ignored, so a write beyond the limit fails with EFBIG as on a full disk.
// The caller must not run other threads that allocate meanwhile: the child has only the
// forking thread, and would wait forever for an allocator lock another thread held.
inline std::string ImKindprozess(const std::function<std::string()>& Auftrag,
                                 std::optional<rlim_t> Dateigrenze = std::nullopt) {
    int Rohr[2];
    if (::pipe(Rohr) != 0)
        return {};
    const pid_t Kind = ::fork();
    if (Kind == 0) {
        ::close(Rohr[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        if (Dateigrenze) {
            const rlimit Begrenzung{*Dateigrenze, *Dateigrenze};
            if (::setrlimit(RLIMIT_FSIZE, &Begrenzung) != 0)
                ::_exit(1);
        }
        const std::string Antwort = Auftrag();
        [[maybe_unused]] const auto n = ::write(Rohr[1], Antwort.data(), Antwort.size());
        ::_exit(0);
    }
    ::close(Rohr[1]);
    std::string Antwort;
    char Puffer[512];
    for (ssize_t n; (n = ::read(Rohr[0], Puffer, sizeof Puffer)) > 0;)
        Antwort.append(Puffer, static_cast<std::size_t>(n));
    ::close(Rohr[0]);
    int Status = 0;
    ::waitpid(Kind, &Status, 0);
    return Antwort;
}

} // namespace fribo::testhilfen
