/*
 * Wraps a spawned child's pid in a move-only owner that collects its exit status with waitpid,
 * either by polling (Running) or by blocking (Wait). The status is kept in exitCode_, so the child
 * is waited on only once. Release hands a still-running child to a detached thread that reaps it.
 * Free functions spawn programs with posix_spawnp, test whether a name resolves to an executable,
 * and split a parameter string into words.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/spawn_attributes.h"

extern char** environ;

namespace tv {

namespace {

int DecodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by signal 9 thus reports 137, as shells do.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    // The name, with links followed by stat, must be a regular file with some execute bit set, and
    // executable by this process.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ChildProcess::~ChildProcess() {
    Release();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), exitCode_(other.exitCode_) {
    other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Release();
        pid_ = other.pid_;
        exitCode_ = other.exitCode_;
        other.pid_ = -1;
    }
    return *this;
}

bool ChildProcess::Running() {
    // Once the exit code is stored, the pid may already name another process, so it is not waited
    // on again.
    if (pid_ <= 0 || exitCode_) return false;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // WNOHANG gives 0 while the child is still alive.
    if (r == 0) return true;
    // r < 0: the child was collected elsewhere; nothing is left to wait for.
    exitCode_ = r == pid_ ? DecodeStatus(status) : -1;
    return false;
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    if (!exitCode_) {
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status, 0);
        } while (r < 0 && errno == EINTR);
        // A failed wait is stored as -1, so later calls return it without waiting.
        exitCode_ = r == pid_ ? DecodeStatus(status) : -1;
    }
    return *exitCode_;
}

void ChildProcess::Release() noexcept {
    if (pid_ <= 0) return;
    // Running reaps an already exited child here, so only a live one needs the waiter thread.
    if (Running()) {
        // Still running (a viewer the user keeps open): reap it when it ends.
        const pid_t pid = pid_;
        try {
            std::thread([pid] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (...) {
            // No thread available: the child stays unreaped until the program ends.
        }
    }
    pid_ = -1;
}

ChildProcess StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp reports a program that cannot be executed as its result.
    const SpawnAttributes attributes;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, attributes.get(), argv.data(), environ) != 0)
        return {};
    return ChildProcess(pid);
}

bool IsRunnableProgram(const std::string& file) {
    if (file.empty()) return false;
    if (file.find('/') != std::string::npos) return IsExecutableFile(file);
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= lets the loop visit the empty entry after a trailing colon; start passes the size
    // only after the last entry.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty PATH entry, as from a leading, trailing or doubled colon, means the current
        // directory.
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        if (IsExecutableFile(dir + "/" + file)) return true;
        start = end + 1;
    }
    return false;
}

ChildProcess OpenWithDefaultProgram(const std::string& target) {
    return StartProgram("xdg-open", {target});
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        // A quoted empty string still marks a word, so '' yields an empty argument.
        inWord = true;
        if (c == '\'') {
            // An unclosed single quote takes the rest of the line literally.
            const std::size_t close = line.find('\'', i + 1);
            const std::size_t end = close == std::string::npos ? line.size() : close;
            word.append(line, i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace tv
