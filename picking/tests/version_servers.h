#pragma once
// Loopback HTTP servers for the version check's tests. Each runs in threads
// of its own with plain sockets, as a real server does: it sends as fast as
// the program's side of the connection takes it, not at the pace of the
// program's event loop.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/zlib_stream.h"

namespace tv::test {

class VersionServer {
public:
    enum class Kind {
        Page,      // the page at once, with its length
        Silent,    // takes the request and never answers
        Huge,      // announces 4 GiB and sends until the program hangs up
        Chunked,   // an endless chunked answer
        Redirect,  // a redirect to an endless chunked answer
        Trickle,   // one byte every 50 ms
        // Redirects: to the page, to a file of the machine, to itself.
        RedirectToPage,
        RedirectToFile,
        RedirectLoop,
        BadGzip,   // a gzip answer whose body is not gzip data
        Deflated,  // the page compressed, its announced length the compressed one
        // About 5,000 bytes of the 100,000 announced, a whole title among
        // them, and a few milliseconds later the connection closed, or reset.
        CutShort,
        CutShortReset,
        // The page gzip-compressed when the request accepts gzip, as a
        // compressing server answers, else as it is; with its length, and
        // closed after half of it.
        GzipCutShort,
        // The page in chunks, closed before its last chunk, or whole.
        ChunkedCutShort,
        ChunkedWhole,
        // The same with a length announced as well: 1,000 bytes for the cut
        // answer, less than the part that came; a terabyte for the whole
        // one, far above any bound of the fetch. Or half the page in chunks
        // and then the last chunk, with a length of 1,000 bytes: a page cut
        // where the chunks say the answer is whole.
        ChunkedWithLengthCutShort,
        ChunkedWithLengthWhole,
        ChunkedWithLengthEndedEarly,
        // A negative length announced, which Qt does not read by (it reads
        // on until the connection closes), then the whole page, and closed.
        LongerThanItsLength,
    };

    // A page whose title is `title`.
    static std::string TitlePage(const std::string& title) {
        return "<html><head><title>" + title + "</title></head><body>x</body></html>";
    }

    explicit VersionServer(Kind kind, std::string page = {}) : kind_(kind), page_(std::move(page)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }

    ~VersionServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        // The connections are started by the accepting thread: once it has
        // ended, the list is complete.
        acceptor_.join();
        for (const int fd : connections_) ::shutdown(fd, SHUT_RDWR);
        for (std::thread& worker : workers_) worker.join();
        for (const int fd : connections_) ::close(fd);
        ::close(listener_);
    }

    VersionServer(const VersionServer&) = delete;
    VersionServer& operator=(const VersionServer&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The body bytes sent, and whether the program hung up.
    std::int64_t Sent() const { return sent_; }
    bool HungUp() const { return hungUp_; }
    int Connections() const { return connectionCount_; }
    // The request lines received, in order.
    std::vector<std::string> Requests() const {
        const std::lock_guard lock(requestsMutex_);
        return requests_;
    }

private:
    static constexpr std::int64_t kCap = std::int64_t{1} << 30;

    void Accept() {
        while (!stopping_) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            connections_.push_back(fd);
            ++connectionCount_;
            if (kind_ == Kind::CutShort || kind_ == Kind::CutShortReset) {
                CutShort(fd);
                continue;
            }
            if (kind_ == Kind::GzipCutShort || kind_ == Kind::ChunkedCutShort ||
                kind_ == Kind::ChunkedWhole || kind_ == Kind::ChunkedWithLengthCutShort ||
                kind_ == Kind::ChunkedWithLengthWhole || kind_ == Kind::ChunkedWithLengthEndedEarly ||
                kind_ == Kind::LongerThanItsLength) {
                PageAtOnce(fd);
                continue;
            }
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads one request (its head); false when the program hung up.
    bool ReadRequest(int fd, std::string& request) {
        request.clear();
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads one request, waited for no more than 10 s so that the server can
    // always be stopped, and notes its first line; false when none came.
    bool TakeRequest(int fd, std::string& request) {
        const timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (!ReadRequest(fd, request)) return false;
        const std::lock_guard lock(requestsMutex_);
        requests_.push_back(request.substr(0, request.find('\r')));
        return true;
    }

    // Answered here, without a thread of its own to start first: Qt ends
    // such a reply without an error now and then, and far more often when
    // the answer comes at once.
    void CutShort(int fd) {
        std::string request;
        if (!TakeRequest(fd, request)) return;
        const std::string start =
            "<html><head><title>Tervane-Vision Online 01 / May / 2026</title></head><body>";
        Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n" + start +
                     std::string(5000 - start.size(), ' '));
        sent_ += 5000;
        // Once the program has taken the part sent, as a server failing
        // midway.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (kind_ == Kind::CutShort) {
            ::shutdown(fd, SHUT_WR);
            return;
        }
        // Closing with a zero linger time resets the connection. The
        // descriptor is closed by putting /dev/null in its place, so that it
        // stays open until the server closes its connections.
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, fd);
        ::close(nothing);
    }

    // The page with a length or in chunks (or both), cut short, whole or
    // longer than its length, answered at once as the cut answers above.
    void PageAtOnce(int fd) {
        std::string request;
        if (!TakeRequest(fd, request)) return;
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
        if (kind_ == Kind::GzipCutShort) {
            std::string lower = request;
            for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            const std::size_t accept = lower.find("\r\naccept-encoding:");
            const bool gzip =
                accept != std::string::npos &&
                lower.substr(accept, lower.find('\r', accept + 2) - accept).find("gzip") != std::string::npos;
            const std::string body = gzip ? Gzip(page_) : page_;
            Send(fd, ok + (gzip ? "Content-Encoding: gzip\r\n" : "") + "Content-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, body.size() / 2));
            sent_ += static_cast<std::int64_t>(body.size() / 2);
        } else if (kind_ == Kind::LongerThanItsLength) {
            Send(fd, ok + "Content-Length: -1\r\n\r\n" + page_);
            sent_ += static_cast<std::int64_t>(page_.size());
        } else {
            const bool whole = kind_ == Kind::ChunkedWhole || kind_ == Kind::ChunkedWithLengthWhole;
            const bool lastChunk = whole || kind_ == Kind::ChunkedWithLengthEndedEarly;
            std::string length;
            if (kind_ == Kind::ChunkedWithLengthCutShort || kind_ == Kind::ChunkedWithLengthEndedEarly)
                length = "Content-Length: 1000\r\n";
            if (kind_ == Kind::ChunkedWithLengthWhole) length = "Content-Length: 1099511627776\r\n";
            std::string chunks;
            const std::size_t end = whole ? page_.size() : page_.size() / 2;
            for (std::size_t at = 0; at < end; at += 1000) {
                const std::string chunk = page_.substr(at, std::min<std::size_t>(1000, end - at));
                char size[16];
                std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
                chunks += size + chunk + "\r\n";
            }
            if (lastChunk) chunks += "0\r\n\r\n";
            Send(fd, ok + length + "Transfer-Encoding: chunked\r\n\r\n" + chunks);
            sent_ += static_cast<std::int64_t>(end);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::shutdown(fd, SHUT_WR);
    }

    static std::string Gzip(const std::string& text) {
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 32, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z.avail_in = static_cast<uInt>(text.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

    bool Send(int fd, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Sends `block` again and again until the program hangs up.
    void Flood(int fd, const std::string& block, std::int64_t bodyBytes) {
        while (sent_ < kCap && !stopping_) {
            if (!Send(fd, block)) {
                hungUp_ = true;
                return;
            }
            sent_ += bodyBytes;
        }
    }

    void Serve(int fd) {
        const std::string title = "<html><head><title>Tervane-Vision Online 01 / May / 2026</title>";
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
        const std::string spaces(64 << 10, ' ');
        std::string request;
        // A redirect may come back on the same connection.
        while (ReadRequest(fd, request)) {
            {
                const std::lock_guard lock(requestsMutex_);
                requests_.push_back(request.substr(0, request.find('\r')));
            }
            switch (kind_) {
                case Kind::Page:
                    Send(fd, ok + "Connection: close\r\nContent-Length: " + std::to_string(page_.size()) +
                                 "\r\n\r\n" + page_);
                    ::shutdown(fd, SHUT_WR);
                    break;
                case Kind::Silent:
                    break;
                case Kind::Huge:
                    Send(fd, ok + "Content-Length: 4294967296\r\n\r\n" + title);
                    Flood(fd, spaces, static_cast<std::int64_t>(spaces.size()));
                    return;
                case Kind::Redirect:
                    if (request.rfind("GET /endless", 0) != 0) {
                        Send(fd, "HTTP/1.1 302 Found\r\nLocation: " + Address() +
                                     "endless\r\nContent-Length: 0\r\n\r\n");
                        break;
                    }
                    [[fallthrough]];
                case Kind::Chunked: {
                    Send(fd,
                         ok + "Transfer-Encoding: chunked\r\n\r\n" + "40\r\n" + title.substr(0, 64) + "\r\n");
                    Flood(fd, "10000\r\n" + spaces + "\r\n", static_cast<std::int64_t>(spaces.size()));
                    return;
                }
                case Kind::RedirectToPage:
                case Kind::RedirectToFile:
                case Kind::RedirectLoop: {
                    const bool toPage = kind_ == Kind::RedirectToPage;
                    if (toPage && request.rfind("GET /page", 0) == 0) {
                        Send(fd, ok + "Content-Length: " + std::to_string(page_.size()) + "\r\n\r\n" + page_);
                        break;
                    }
                    const std::string target = toPage                        ? "/page"
                                               : kind_ == Kind::RedirectLoop ? "/"
                                                                             : "file:///etc/hostname";
                    Send(fd, "HTTP/1.1 301 Moved Permanently\r\nLocation: " + target +
                                 "\r\nContent-Length: 0\r\n\r\n");
                    break;
                }
                case Kind::BadGzip: {
                    const std::string body = "this is not gzip data, " + spaces.substr(0, 64);
                    Send(fd, ok + "Connection: close\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body);
                    ::shutdown(fd, SHUT_WR);
                    break;
                }
                case Kind::Deflated: {
                    std::vector<std::uint8_t> bytes(page_.begin(), page_.end());
                    ZLibCompressStreamInPlace(bytes);
                    Send(fd, ok + "Connection: close\r\nContent-Encoding: deflate\r\nContent-Length: " +
                                 std::to_string(bytes.size()) + "\r\n\r\n" +
                                 std::string(bytes.begin(), bytes.end()));
                    ::shutdown(fd, SHUT_WR);
                    break;
                }
                case Kind::CutShort:
                case Kind::CutShortReset:
                case Kind::GzipCutShort:
                case Kind::ChunkedCutShort:
                case Kind::ChunkedWhole:
                case Kind::ChunkedWithLengthCutShort:
                case Kind::ChunkedWithLengthWhole:
                case Kind::ChunkedWithLengthEndedEarly:
                case Kind::LongerThanItsLength:
                    break;  // answered by the accepting thread
                case Kind::Trickle:
                    Send(fd, ok + "Content-Length: 100000\r\n\r\n");
                    while (!stopping_) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        if (!Send(fd, " ")) {
                            hungUp_ = true;
                            return;
                        }
                        ++sent_;
                    }
                    return;
            }
        }
        hungUp_ = true;
    }

    Kind kind_;
    std::string page_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> sent_{0};
    std::atomic<bool> hungUp_{false};
    std::atomic<int> connectionCount_{0};
    mutable std::mutex requestsMutex_;
    std::vector<std::string> requests_;
    std::vector<int> connections_;  // touched by the accepting thread until it ends
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace tv::test
