#pragma once
// Starting programs and opening documents with the desktop's default
// program, through an owning process object that always reaps its child.

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// A started child process. The object owns the child: when it goes, an
// exited child is reaped at once and a running one is reaped by a detached
// waiter when it ends, so no child is ever left as a zombie.
class ChildProcess {
public:
    ChildProcess() = default;  // no process: starting failed
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    explicit operator bool() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // True while the child has not ended; collects its exit status when it has.
    bool Running();
    // Blocks until the child ends; its exit code (128 + signal when killed),
    // -1 when there is no child.
    int Wait();
    // The exit code once the child has ended and been collected.
    std::optional<int> ExitCode() const { return exitCode_; }

private:
    void Release() noexcept;

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

// Starts the program (searched on PATH when it has no "/") with the given
// arguments; an empty object when it cannot be started.
ChildProcess StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// True when the file names a program that can be run: an executable regular
// file, found on PATH when the name has no "/".
bool IsRunnableProgram(const std::string& file);

// Opens a document, folder or address with the desktop's default program
// (xdg-open); the process is xdg-open's.
ChildProcess OpenWithDefaultProgram(const std::string& target);

// Splits a parameter text into arguments the way a POSIX shell splits words:
// blanks separate, '...' is literal, "..." allows \" and \\, a backslash
// outside quotes takes the next character as it is.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace tv
