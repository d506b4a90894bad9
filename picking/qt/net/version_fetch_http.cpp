// The version page fetched over HTTP with Qt Network: the body of the
// module libtv_version_fetch.so.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "picking/qt/version_fetch.h"

namespace tv {
namespace {

class HttpVersionFetch : public VersionFetch {
public:
    HttpVersionFetch(const VersionFetchRequest& request, VersionFetchDone done)
        : done_(std::move(done)), maxBytes_(request.maxBytes) {
        const int deadline = static_cast<int>(request.deadline.count());
        QNetworkRequest get{QUrl(QString::fromStdString(request.address))};
        get.setTransferTimeout(deadline);
        QNetworkReply* reply = manager_.get(get);
        // The answer is taken as it arrives and never beyond the bound, and
        // the whole fetch has one deadline: an endless or huge answer, a
        // redirect to one, or a server sending a byte now and then ends it.
        // Nothing raised here may leave the event handler.
        auto giveUp = [reply] {
            if (reply->isRunning()) reply->abort();
        };
        auto* timer = new QTimer(&context_);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &context_, giveUp);
        timer->start(deadline);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &context_, [this, reply, giveUp] {
            try {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                if (length.isValid() && length.toLongLong() > maxBytes_) giveUp();
            } catch (...) {
                giveUp();
            }
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &context_, [this, reply, giveUp] {
            try {
                const qint64 room = maxBytes_ - body_.size();
                if (reply->bytesAvailable() > room) return giveUp();
                body_.append(reply->readAll());
            } catch (...) {
                giveUp();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &context_, [this, reply] { Finish(reply); });
    }

private:
    void Finish(QNetworkReply* reply) {
        reply->deleteLater();
        VersionFetchDone done = std::move(done_);
        done_ = nullptr;
        if (!done) return;
        std::string page;
        bool answered = false;
        if (reply->error() == QNetworkReply::NoError) {
            try {
                body_.append(reply->readAll());
                if (body_.size() <= maxBytes_) {
                    page = body_.toStdString();
                    answered = true;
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

    // Destroyed in reverse order: the connections go with `context_` before
    // the manager gives up a request still under way.
    QNetworkAccessManager manager_;
    QObject context_;
    VersionFetchDone done_;
    std::int64_t maxBytes_;
    QByteArray body_;
};

}  // namespace
}  // namespace tv

extern "C" __attribute__((visibility("default"))) tv::VersionFetch* tv_version_fetch_start(
    const tv::VersionFetchRequest& request, tv::VersionFetchDone done) {
    return new tv::HttpVersionFetch(request, std::move(done));
}
