#pragma once
// A helper program driven by lines of text: the child's standard input and
// output are one end of a local socket, so the program sends requests and
// reads answers with a time limit, and a child that has gone never stops the
// program with a broken-pipe signal.

#include <chrono>
#include <string>
#include <vector>

#include "platform/process.h"

namespace tv {

class PipedProcess {
public:
    enum class ReadStatus { Line, TimedOut, Ended, TooLong };

    PipedProcess() = default;  // no process: starting failed
    ~PipedProcess();
    PipedProcess(PipedProcess&& other) noexcept;
    PipedProcess& operator=(PipedProcess&& other) noexcept;
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;

    // Starts the program (searched on PATH when it has no "/"); its standard
    // error stays the program's own. An empty object when it cannot start.
    static PipedProcess Start(const std::string& program, const std::vector<std::string>& arguments);

    explicit operator bool() const { return fd_ >= 0 && static_cast<bool>(child_); }
    pid_t pid() const { return child_.pid(); }

    // Sends the text followed by a line end; false when the child no longer
    // reads (it ended or closed its input).
    bool WriteLine(const std::string& text);

    // The next line the child writes, without its line end. Waits at most
    // `timeout`; Ended when the child closed its output (a last line without
    // a line end is still given first). TooLong as soon as the line is known
    // to pass `maxBytes`: no more than about that is ever read or held, and
    // the child's output is closed (it counts as broken).
    ReadStatus ReadLine(std::string& line, std::chrono::milliseconds timeout, std::size_t maxBytes);

    // Closes the child's input and output, gives it `grace` to end by itself,
    // then kills it; the child is always reaped. Called by the destructor.
    void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

private:
    PipedProcess(ChildProcess child, int fd) : child_(std::move(child)), fd_(fd) {}

    ChildProcess child_;
    int fd_ = -1;
    std::string pending_;  // bytes read after the last line given
};

}  // namespace tv
