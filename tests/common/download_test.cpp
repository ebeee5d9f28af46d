/*
 * Runs DownloadFile against a small local HTTP server and checks both the result and what is left
 * on disk. Server and download share one thread, so the server can answer only while DownloadFile
 * lets events run as it waits. Tests that need an answer create their own server on a free port
 * and a temporary folder, whose listing shows whether a partial file stayed behind.
 */
#include "common/download.h"

#include "common/file_io.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace velmora;

namespace {

// A tiny HTTP server on 127.0.0.1 that answers by path:
//   /ok       200 with a short body       /big      200 with 300 000 bytes
//   /missing  404 with an error page      /hang     never answers
//   /short    announces 100 bytes, sends 10 and closes
//   /moved    302 to /ok
class LocalHttpServer : public QObject {
public:
    LocalHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Takes the socket over from the QTcpServer, so it is deleted with this object's
                // children and not with the listener.
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
        // Port 0 lets the system choose a free port, which url() reads back, so test runs side by
        // side do not collide.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    bool listening() const { return m_server.isListening(); }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    // Running numbers make one stretch differ from the next, so a lost, repeated or swapped block
    // shows up in the comparison, as it would not with a constant fill. The loop stops at or past
    // 300000 bytes and left() trims the excess. It is static so that a test can rebuild the
    // expected body.
    static QByteArray bigBody()
    {
        QByteArray body;
        for (int i = 0; body.size() < 300000; ++i)
            body += QByteArray::number(i) + ' ';
        return body.left(300000);
    }

private:
    void serve(QTcpSocket* socket)
    {
        // TCP may deliver the request in pieces, so bytes are gathered per socket until the blank
        // line that ends the headers.
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /ok HTTP/1.1" split at spaces has "/ok" at position 1; value() gives an empty array
        // if there is no such part.
        const QByteArray path = request.split(' ').value(1);
        if (path == "/ok") {
            answer(socket, "200 OK", "Velmora \xFE indirme", {});
        } else if (path == "/big") {
            answer(socket, "200 OK", bigBody(), {});
        } else if (path == "/missing") {
            answer(socket, "404 Not Found", "<html>yok</html>", {});
        } else if (path == "/moved") {
            answer(socket, "302 Found", "", "Location: /ok\r\n");
        } else if (path == "/short") {
            // Ten of the hundred announced bytes arrive before the close, so only a comparison
            // with Content-Length reveals the loss.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789");
            socket->flush();
            socket->disconnectFromHost();
        }
        // "/hang": nothing is sent.
    }
    static void answer(QTcpSocket* socket, const char* status, const QByteArray& body, const QByteArray& headers)
    {
        // The headers argument must end each of its lines with CRLF itself, as the Location line
        // does, because the "\r\n" added after it is the blank line before the body.
        socket->write("HTTP/1.1 " + QByteArray(status) + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n" + headers + "\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

} // namespace

TEST(DownloadFile, WritesTheBody)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("AnaData/Vergi.zip"));  // folder made too
    EXPECT_TRUE(DownloadFile(server.url("/ok"), target, 5000));
    EXPECT_EQ(readWholeFile(target).value_or(QByteArray()), QByteArray("Velmora \xFE indirme"));
    // The target must be the only file, with no temporary one beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("AnaData"))).entryList(QDir::Files),
              QStringList{u"Vergi.zip"_qs});
}

TEST(DownloadFile, LargeBodyAndRedirect)
{
    LocalHttpServer server;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    EXPECT_TRUE(DownloadFile(server.url("/big"), big, 5000));
    EXPECT_EQ(readWholeFile(big).value_or(QByteArray()), LocalHttpServer::bigBody());
    const QString moved = dir.filePath(QStringLiteral("moved.bin"));
    // The Location is a bare path, so it has to be resolved against the address first asked for.
    EXPECT_TRUE(DownloadFile(server.url("/moved"), moved, 5000));
    EXPECT_EQ(readWholeFile(moved).value_or(QByteArray()), QByteArray("Velmora \xFE indirme"));
}

TEST(DownloadFile, NotFoundWritesNothing)
{
    LocalHttpServer server;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("x.zip"));
    EXPECT_FALSE(DownloadFile(server.url("/missing"), target, 5000));
    EXPECT_FALSE(QFile::exists(target));
    // Catches the error page saved under another name too.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(DownloadFile, FailureKeepsTheEarlierFile)
{
    LocalHttpServer server;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Guncel.zip"));
    ASSERT_TRUE(writeFileAtomically(target, "earlier"));
    EXPECT_FALSE(DownloadFile(server.url("/missing"), target, 5000));
    // Unlike the 404, this failure comes after a good status and some body bytes, so writing
    // straight into the target would already have destroyed the earlier file.
    EXPECT_FALSE(DownloadFile(server.url("/short"), target, 5000));
    EXPECT_EQ(readWholeFile(target).value_or(QByteArray()), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Guncel.zip"_qs});
}

TEST(DownloadFile, TimesOut)
{
    LocalHttpServer server;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("hang.zip"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(DownloadFile(server.url("/hang"), target, 300));
    // The lower bound shows that the call really waited, with 50 ms of slack under the 300 for
    // timer precision. The upper one is wide, for slow machines.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(QFile::exists(target));
}

TEST(DownloadFile, UnreachablePortAndBadAddresses)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        // Noted while the probe still listens, because the port number is lost once it closes.
        port = probe.serverPort();
    }  // closed again: nothing listens there now
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("none.zip"));
    EXPECT_FALSE(DownloadFile(QStringLiteral("http://127.0.0.1:%1/ok").arg(port), target, 5000));
    EXPECT_FALSE(DownloadFile(QString(), target, 5000));
    EXPECT_FALSE(DownloadFile(QStringLiteral("not a url"), target, 5000));
    EXPECT_FALSE(QFile::exists(target));
}
