/*
 * Runs a child whose standard input and output are both one end of a socketpair, so requests and
 * answers travel over a single descriptor. ReadLine keeps received bytes in pending_ and cuts
 * lines out of it, bounded by a deadline and a byte limit. Closing fd_ is how every read path
 * marks the output as ended. Moves set the source's descriptor to -1, so only one object ever
 * closes it.
 */
#include "platform/piped_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/spawn_attributes.h"

extern char** environ;

namespace tv {

namespace {

// Takes the descriptor by reference so the caller's copy is reset to -1 and a second call does
// nothing.
void CloseQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

PipedProcess::~PipedProcess() {
    Stop();
}

PipedProcess::PipedProcess(PipedProcess&& other) noexcept
    : child_(std::move(other.child_)), fd_(other.fd_), pending_(std::move(other.pending_)) {
    other.fd_ = -1;
}

PipedProcess& PipedProcess::operator=(PipedProcess&& other) noexcept {
    if (this != &other) {
        // The old child is stopped and reaped before the new one's state is taken over.
        Stop();
        child_ = std::move(other.child_);
        fd_ = other.fd_;
        pending_ = std::move(other.pending_);
        other.fd_ = -1;
    }
    return *this;
}

PipedProcess PipedProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return {};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies; both originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    pid_t pid = -1;
    const SpawnAttributes attributes;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (rc != 0) {
        ::close(ends[0]);
        return {};
    }
    return PipedProcess(ChildProcess(pid), ends[0]);
}

bool PipedProcess::WriteLine(const std::string& text) {
    if (fd_ < 0) return false;
    const std::string data = text + "\n";
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL: a child that has gone gives EPIPE, not a signal.
        const ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

PipedProcess::ReadStatus PipedProcess::ReadLine(std::string& line, std::chrono::milliseconds timeout,
                                                std::size_t maxBytes) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::size_t end = pending_.find('\n');
        // A line end found past maxBytes does not count: that line is too long even though it is
        // complete.
        if (end != std::string::npos && end <= maxBytes) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return ReadStatus::Line;
        }
        if (pending_.size() > maxBytes) break;
        if (fd_ < 0) {
            // The child's output has ended: what is left is a last line.
            if (pending_.empty()) return ReadStatus::Ended;
            line = std::move(pending_);
            pending_.clear();
            return ReadStatus::Line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return ReadStatus::TimedOut;
        pollfd p{fd_, POLLIN, 0};
        // The remaining wait is capped at 2^30 ms so it fits poll's int argument.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno != EINTR) {
            CloseQuietly(fd_);
            continue;
        }
        if (ready <= 0) continue;
        // Never more than one byte past the bound: that byte tells a line of
        // exactly maxBytes from a longer one.
        char buffer[65536];
        // The size check earlier in the loop keeps maxBytes - pending_.size() from wrapping. For
        // example, with maxBytes 10 and 4 bytes pending, at most min(65535, 6) + 1 = 7 bytes are
        // read.
        const std::size_t room = std::min(sizeof buffer - 1, maxBytes - pending_.size()) + 1;
        const ssize_t n = ::recv(fd_, buffer, room, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            CloseQuietly(fd_);
            continue;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    CloseQuietly(fd_);
    pending_.clear();
    pending_.shrink_to_fit();
    return ReadStatus::TooLong;
}

void PipedProcess::Stop(std::chrono::milliseconds grace) {
    CloseQuietly(fd_);
    pending_.clear();
    if (!child_) return;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // Checks every 5 ms whether the child has exited after its input closed, up to the grace
    // period.
    while (child_.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (child_.Running()) ::kill(child_.pid(), SIGKILL);
    child_.Wait();
    child_ = ChildProcess();
}

}  // namespace tv
