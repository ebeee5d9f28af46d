/*
 * Fetches a URL into a staged file, blocking the caller in a local event loop until the reply
 * finishes or stays silent too long. Chunks are appended as they arrive, and the file is committed
 * only once the timeout, write, network and status checks pass. The outcome separates a local
 * write failure from an unanswered request and from an unsuccessful answer.
 */
#include "common/download.h"

#include "common/file_io.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace velmora {

bool DownloadFile(const QString& url, const QString& targetFile, int timeoutMs)
{
    return downloadFile(url, targetFile, timeoutMs) == DownloadOutcome::Done;
}

DownloadOutcome downloadFile(const QString& url, const QString& targetFile, int timeoutMs)
{
    const QUrl address(url);
    // A relative address such as "a/b.pdf" has no scheme and ends here, before a staged file
    // exists.
    if (!address.isValid() || address.scheme().isEmpty() || targetFile.isEmpty())
        return DownloadOutcome::NoFile;
    StagedFile file(targetFile);
    if (!file.isValid())
        return DownloadOutcome::WriteFailed;

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    bool timedOut = false;
    bool writeFailed = false;

    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        // Each arrival restarts the countdown, so timeoutMs limits silence, not total time: at
        // 5000, a one-minute transfer passes if no gap reaches five seconds.
        idle.start(timeoutMs);
        // Only a successful answer is kept; the body of an error page is dropped.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray chunk = reply->readAll();
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
            return;
        if (!file.append(chunk))
            writeFailed = true;
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&] { idle.start(timeoutMs); });
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop, [&] { idle.start(timeoutMs); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start(timeoutMs);
    // A reply already finished would not emit finished again, and the loop would never quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();

    if (reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        if (!file.append(rest))
            writeFailed = true;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool httpOk = !status.isValid() || (status.toInt() >= 200 && status.toInt() <= 299);
    const bool ok = !timedOut && !writeFailed && reply->error() == QNetworkReply::NoError && httpOk;
    // On failure the temporary file goes with `file`.
    if (writeFailed)
        return DownloadOutcome::WriteFailed;
    // A 404 carries a status and gives NoFile; a refused connection has none and gives
    // Unreachable.
    if (!ok)
        return timedOut || !status.isValid() ? DownloadOutcome::Unreachable : DownloadOutcome::NoFile;
    return file.commit() ? DownloadOutcome::Done : DownloadOutcome::WriteFailed;
}

} // namespace velmora
