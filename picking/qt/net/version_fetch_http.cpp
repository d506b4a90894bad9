// The version page fetched over HTTP with Qt Network: the body of the
// module libtv_version_fetch.so.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "picking/qt/version_fetch.h"

namespace tv {
namespace {

// As many redirects as Qt follows by itself.
constexpr int kMaxRedirects = 50;

// A redirect a reply ended with: its target, resolved, or nothing when the
// target goes where a browser's safe default does not (only http to http or
// https, https to https).
struct Redirect {
    std::optional<QUrl> target;
};

std::optional<Redirect> RedirectOf(const QNetworkReply& reply) {
    if (reply.error() != QNetworkReply::NoError) return std::nullopt;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl target = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status < 300 || status > 399 || target.isEmpty()) return std::nullopt;
    const QUrl next = reply.url().resolved(target);
    const QString from = reply.url().scheme().toLower();
    const QString to = next.scheme().toLower();
    if (!next.isValid() ||
        (to != QLatin1String("https") && !(to == QLatin1String("http") && from == QLatin1String("http"))))
        return Redirect{};
    return Redirect{next};
}

// Whether the answer comes in chunks, which frame it whatever length its
// header also announces.
bool IsChunked(const QNetworkReply& reply) {
    return reply.rawHeader("Transfer-Encoding").toLower().contains("chunked");
}

// Whether the answer is the whole page. It is asked for uncompressed, so that
// Qt keeps its length (Qt drops the length of an answer it decompresses
// itself): an answer compressed all the same is not the page. A connection
// closed or reset early may end the reply without an error. An answer in
// chunks is framed by its chunks, whatever length its header also
// announces (HTTP/1.1 lets the chunks win), and Qt reads it so; as Qt does
// not tell whether its last chunk arrived, it is whole only when the page's
// closing tag came, as is one ended by closing the connection. An answer
// with a length is whole only when exactly that many bytes came: Qt reads
// one whose length it cannot go by (a negative one) until the connection
// closes.
bool IsWholePage(const QNetworkReply& reply, const QByteArray& body) {
    const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity") return false;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!IsChunked(reply) && length.isValid()) return body.size() == length.toLongLong();
    return body.toLower().contains("</html>");
}

// The answer is taken as it arrives and never beyond the bound, and the whole
// fetch, redirects included, has one deadline: an endless or huge answer, a
// redirect to one, or a server sending a byte now and then ends it. Nothing
// raised here may leave the event handler.
//
// Redirects are followed here, each with a reply of its own: a reply that
// follows a redirect by itself reads the next answer without handing it over
// or bounding it. Every connection to a reply ends with that reply (`Detach`),
// and the deadline with the fetch: once the fetch has finished, been given up
// or been deleted, nothing it set going runs again, and nothing refers to a
// reply that Qt frees on its own time.
class HttpVersionFetch : public VersionFetch {
public:
    HttpVersionFetch(const VersionFetchRequest& request, VersionFetchDone done)
        : done_(std::move(done)),
          maxBytes_(std::clamp<std::int64_t>(request.maxBytes, 0, std::numeric_limits<qint64>::max() - 1)),
          deadlineMs_(static_cast<int>(request.deadline.count())) {
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, &context_, [this] { GiveUp(); });
        deadline_.start(deadlineMs_);
        Send(QUrl(QString::fromStdString(request.address)));
    }

    ~HttpVersionFetch() override {
        // Given up: `done` is not called, and the reply goes with the manager.
        deadline_.stop();
        if (QNetworkReply* reply = Detach()) reply->abort();
    }

    HttpVersionFetch(const HttpVersionFetch&) = delete;
    HttpVersionFetch& operator=(const HttpVersionFetch&) = delete;

private:
    void Send(const QUrl& address) {
        QNetworkRequest get{address};
        get.setTransferTimeout(deadlineMs_);
        get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Uncompressed, so that the answer keeps its length (IsWholePage).
        get.setRawHeader("Accept-Encoding", "identity");
        reply_ = manager_.get(get);
        // Qt's own buffer of the answer is bounded as well as what is kept here.
        reply_->setReadBufferSize(maxBytes_ + 1);
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, &context_, [this] {
            try {
                // An answer in chunks is bounded by what comes (readyRead),
                // not by a length its header also announces.
                const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
                if (!IsChunked(*reply_) && length.isValid() && length.toLongLong() > maxBytes_) GiveUp();
            } catch (...) {
                GiveUp();
            }
        });
        QObject::connect(reply_, &QNetworkReply::readyRead, &context_, [this] {
            try {
                const qint64 room = maxBytes_ - body_.size();
                if (reply_->bytesAvailable() > room) return GiveUp();
                body_.append(reply_->readAll());
            } catch (...) {
                GiveUp();
            }
        });
        QObject::connect(reply_, &QNetworkReply::finished, &context_, [this] { Finished(); });
        // An error ends the fetch at once: after some (an answer it cannot
        // decompress) Qt sends no `finished` until the transfer timeout.
        QObject::connect(reply_, &QNetworkReply::errorOccurred, &context_, [this] { Finished(); });
    }

    // Aborting makes the reply finish at once, through `Finished`.
    void GiveUp() {
        if (reply_ != nullptr && reply_->isRunning()) reply_->abort();
    }

    // Cuts every connection to the reply under way and returns it; the fetch
    // no longer refers to it (null when there is none).
    QNetworkReply* Detach() {
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        if (reply != nullptr) QObject::disconnect(reply, nullptr, &context_, nullptr);
        return reply;
    }

    void Finished() {
        QNetworkReply* reply = Detach();
        if (reply == nullptr) return;
        reply->deleteLater();
        // A redirect not followed (unsafe, one too many, or out of memory
        // while sending the next request) gives no page.
        bool failed = false;
        try {
            if (const std::optional<Redirect> redirect = RedirectOf(*reply)) {
                failed = true;
                if (redirect->target && redirects_ < kMaxRedirects) {
                    ++redirects_;
                    body_.clear();
                    Send(*redirect->target);
                    return;
                }
            }
        } catch (...) {
            failed = true;
        }
        deadline_.stop();
        VersionFetchDone done = std::move(done_);
        done_ = nullptr;
        if (!done) return;
        std::string page;
        bool answered = false;
        if (!failed && reply->error() == QNetworkReply::NoError) {
            try {
                if (reply->bytesAvailable() <= maxBytes_ - body_.size()) {
                    body_.append(reply->readAll());
                    // A page cut short is no answer, whatever part of it came.
                    if (IsWholePage(*reply, body_)) {
                        page = body_.toStdString();
                        answered = true;
                    }
                }
            } catch (...) {
                // Out of memory while reading the page: the fetch failed.
                page.clear();
                answered = false;
            }
        }
        body_.clear();
        done(answered, std::move(page));
    }

    // Destroyed in reverse order: the deadline and the connections go with
    // `context_` before the manager frees a reply still under way.
    QNetworkAccessManager manager_;
    QObject context_;
    QTimer deadline_;
    QNetworkReply* reply_ = nullptr;  // the reply under way; null once detached
    VersionFetchDone done_;
    std::int64_t maxBytes_;
    int deadlineMs_;
    int redirects_ = 0;
    QByteArray body_;
};

}  // namespace
}  // namespace tv

extern "C" __attribute__((visibility("default"))) tv::VersionFetch* tv_version_fetch_start(
    const tv::VersionFetchRequest& request, tv::VersionFetchDone done) {
    return new tv::HttpVersionFetch(request, std::move(done));
}
