#pragma once
// Starting the helper program as a separate process with its stdout on a pipe.

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fribo::zuverlaessigkeit {

struct THelfer {
    pid_t Pid = -1;
    int Ausgabe = -1; // read end of the helper's stdout
};

// Starts FRIBO_SPEICHERHELFER with Argumente; Pid stays -1 when that fails.
inline THelfer StarteHelfer(const std::vector<std::string>& Argumente) {
    THelfer Helfer;
    int Rohr[2];
    if (::pipe2(Rohr, O_CLOEXEC) != 0)
        return Helfer;
    std::vector<std::string> Alle{FRIBO_SPEICHERHELFER};
    Alle.insert(Alle.end(), Argumente.begin(), Argumente.end());
    std::vector<char*> Zeiger;
    for (std::string& Argument : Alle)
        Zeiger.push_back(Argument.data());
    Zeiger.push_back(nullptr);
    posix_spawn_file_actions_t Aktionen;
    posix_spawn_file_actions_init(&Aktionen);
    posix_spawn_file_actions_adddup2(&Aktionen, Rohr[1], STDOUT_FILENO);
    if (posix_spawn(&Helfer.Pid, Zeiger[0], &Aktionen, nullptr, Zeiger.data(), environ) != 0)
        Helfer.Pid = -1;
    posix_spawn_file_actions_destroy(&Aktionen);
    ::close(Rohr[1]);
    Helfer.Ausgabe = Rohr[0];
    return Helfer;
}

// Reads one byte; 0 at the end of the output.
inline char LiesZeichen(int Handle) {
    char Zeichen = 0;
    while (true) {
        const ssize_t n = ::read(Handle, &Zeichen, 1);
        if (n == 1)
            return Zeichen;
        if (n == 0 || errno != EINTR)
            return 0;
    }
}

// Waits for the process; its exit status, or 128 + signal.
inline int Warte(pid_t Pid) {
    int Status = 0;
    while (::waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(Status))
        return WEXITSTATUS(Status);
    return 128 + WTERMSIG(Status);
}

} // namespace fribo::zuverlaessigkeit
