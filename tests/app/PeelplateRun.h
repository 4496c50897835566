// Runs the built game as a separate process, as the suites that test the executable do: its
// exit status and what it printed. The including test target defines PEELPLATE_BINARY.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace apptest {

struct Outcome {
    int exitCode = -1;  // -1: killed by a signal (an abort, or the time limit)
    std::string output; // what the redirection sends to the pipe
};

// `redirect`: where stderr goes ("2>&1" reads it with stdout). A positive `limitSeconds` kills
// a run that blocks, so that it fails instead of hanging the suite.
inline Outcome Peelplate(const std::string& arguments, const std::string& redirect = "2>&1",
                         int limitSeconds = 0) {
    const std::string limit = limitSeconds > 0 ? "timeout -s KILL " + std::to_string(limitSeconds) + " " : "";
    const std::string command = limit + std::string(PEELPLATE_BINARY) + " " + arguments + " " + redirect;
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace apptest
