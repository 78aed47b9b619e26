/*
 * Exercises the download of an updater over FTP and its launch, against a real FTP server run on
 * loopback. The set-up writes the served files and fills payload_, the shared reference for both
 * content and digest. The download tests start a server, take settings that match it, fetch
 * towards target() and check the result code together with what is left on disk. The launch tests
 * need no server: they write a small shell script at target() and hand its folder and expected
 * digest to startUpdater.
 */
#include "app/self_update.h"
#include "core/ini_file.h"
#include "db/query.h"
#include "test_db.h"
#include "test_registry.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Port 0 lets the system choose a free port. The listener closes on return, so the number is free
// again but not reserved: use it soon.
int freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// An FTP server on loopback serving `root`, for the length of one test.
class FtpServer {
public:
    // Returns as soon as a connection succeeds, but also when the process ends early or the minute
    // runs out. None of this is reported.
    explicit FtpServer(const QString& root)
        : port_(freePort()) {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments({QStringLiteral("-m"), QStringLiteral("pyftpdlib"),
                               QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("-p"), QString::number(port_), QStringLiteral("-d"),
                               root, QStringLiteral("-u"), QStringLiteral("garagem"),
                               QStringLiteral("-P"), QStringLiteral("s3nha")});
        // Nobody reads the server's output, so it is discarded rather than left to fill a pipe
        // while a test blocks.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        // The loop below goes on only while running() is true, and a process still in the Starting
        // state does not count. Without this wait the loop could end before its first probe.
        process_.waitForStarted(5000);
        // A loaded machine may take long to start the interpreter: wait up to a minute.
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired() && running();) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
            if (probe.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
    }
    ~FtpServer() { stop(); }
    // Tests may call this before the destructor does, or several times over: once the process has
    // ended, a further call does nothing. Waiting after the kill lets the state reach NotRunning.
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    bool running() const { return process_.state() == QProcess::Running; }
    int port() const { return port_; }

private:
    int port_;
    QProcess process_;
};

} // namespace

class TestSelfUpdate : public QObject {
    Q_OBJECT

private:
    QTemporaryDir remote_;
    QTemporaryDir local_;
    QByteArray payload_;

    // The digest is taken from `expected`, not from what the server holds, so passing other bytes
    // sets up a mismatch. The remote path and size limit keep their defaults, and the log-in must
    // match the arguments FtpServer gives the server.
    app::UpdateSettings settingsFor(const FtpServer& server, const QByteArray& expected) {
        app::UpdateSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.user = QStringLiteral("garagem");
        s.password = QStringLiteral("s3nha");
        s.sha256 = sha256Of(expected);
        // The test server speaks plain FTP only.
        s.plainFtpAllowed = true;
        return s;
    }
    QString target() const { return local_.filePath(app::UpdaterFileName); }
    // A failed QVERIFY returns only from this helper: the test is marked as failed, but its
    // remaining lines still run.
    void expectNothingLeft() {
        QVERIFY(!QFile::exists(target()));
        QVERIFY(!QFile::exists(target() + QStringLiteral(".part")));
    }

private slots:
    // A skip here skips every test of the class, including those that start no server.
    void initTestCase() {
        if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
            QSKIP("python3 is not installed");
        QDir(remote_.path()).mkpath(QStringLiteral("httpdocs/update"));
        payload_.resize(3 * 1024 * 1024);
        for (int i = 0; i < payload_.size(); ++i)
            payload_[i] = char((i * 7919) & 0xFF);
        QFile f(remote_.filePath(QStringLiteral("httpdocs/update/UPDATE.EXE")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(payload_);
        // Larger than what socket buffers hold, so stopping the server cuts the transfer.
        QFile big(remote_.filePath(QStringLiteral("httpdocs/update/BIG.EXE")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 32 copies of the 3 MiB payload make a file of 96 MiB.
        for (int i = 0; i < 32; ++i)
            big.write(payload_);
    }
    // Runs after each test, failed ones included. The launch test that expects Missing relies on
    // no earlier download remaining at target(). Removing a link takes away the link, not the file
    // it names.
    void cleanup() {
        QFile::remove(target());
        QFile::remove(target() + QStringLiteral(".part"));
    }

    void settingsComeFromTheConfiguration() {
        // The section is written atualizacao here and Atualizacao below, and both must be found,
        // so its lookup cannot depend on case.
        const IniFile ini = IniFile::fromText(QStringLiteral(
            "[atualizacao]\nHOST=ftp.exemplo\nPorta=2121\nUsuario=u\nSenha=p;w\nSHA256=AB12\n"));
        const app::UpdateSettings s = app::UpdateSettings::fromIni(ini);
        QCOMPARE(s.host, QStringLiteral("ftp.exemplo"));
        QCOMPARE(s.port, 2121);
        // The semicolon belongs to the password and must not cut the value short.
        QCOMPARE(s.password, QStringLiteral("p;w"));
        // The text names no remote path, so this is the default, and the set-up creates the served
        // file under that same path.
        QCOMPARE(s.remotePath, QStringLiteral("/httpdocs/update/UPDATE.EXE"));
        QVERIFY(!s.plainFtpAllowed);
        QVERIFY(app::UpdateSettings::fromIni(
                    IniFile::fromText(QStringLiteral("[Atualizacao]\nPermite_FTP_Sem_TLS=S\n")))
                    .plainFtpAllowed);
        QVERIFY(!app::UpdateSettings::fromIni(IniFile()).configured());
    }

    // Without the setting the password never goes out in clear: a server with no TLS is refused
    // before the log-in.
    void plainFtpRefusedUnlessAllowed() {
        FtpServer server(remote_.path());
        app::UpdateSettings s = settingsFor(server, payload_);
        s.plainFtpAllowed = false;
        const app::DownloadResult r = app::baixa_atualizador(s, target());
        QCOMPARE(r, app::DownloadResult::TlsRefused);
        QVERIFY(app::downloadMessage(r).contains(QStringLiteral("TLS")));
        expectNothingLeft();
    }

    void downloadsVerifiesAndPutsInPlace() {
        FtpServer server(remote_.path());
        QVERIFY(server.running());
        qint64 lastReceived = 0;
        const app::DownloadResult r =
            app::baixa_atualizador(settingsFor(server, payload_), target(),
                                   [&](qint64 received, qint64) { lastReceived = received; });
        QCOMPARE(r, app::DownloadResult::Ok);
        // Only the last progress call is kept, so the final report must give the full 3,145,728
        // bytes.
        QCOMPARE(lastReceived, qint64(payload_.size()));
        QFile f(target());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), payload_);
        QVERIFY(!QFile::exists(target() + QStringLiteral(".part")));
    }

    void digestMismatchIsRefused() {
        FtpServer server(remote_.path());
        // Log-in and transfer are both good here; only the announced digest differs from the
        // served bytes.
        const app::DownloadResult r =
            app::baixa_atualizador(settingsFor(server, QByteArray("something else")), target());
        QCOMPARE(r, app::DownloadResult::VerifyFailed);
        expectNothingLeft();
    }

    void refusedLoginOrNoServer() {
        FtpServer server(remote_.path());
        app::UpdateSettings s = settingsFor(server, payload_);
        s.password = QStringLiteral("errada");
        QCOMPARE(app::baixa_atualizador(s, target()), app::DownloadResult::ConnectFailed);
        QCOMPARE(app::downloadMessage(app::DownloadResult::ConnectFailed),
                 QStringLiteral("Não foi possível baixar componente para atualização do Sistema."));
        expectNothingLeft();
        // port() still gives the old number after the stop, so the second attempt goes to a port
        // its server has left.
        server.stop();
        QCOMPARE(app::baixa_atualizador(settingsFor(server, payload_), target()),
                 app::DownloadResult::ConnectFailed);
        expectNothingLeft();
    }

    void interruptedDownloadIsNotLeftInPlace() {
        FtpServer server(remote_.path());
        app::UpdateSettings s = settingsFor(server, payload_);
        s.remotePath = QStringLiteral("/httpdocs/update/BIG.EXE");
        const app::DownloadResult r =
            app::baixa_atualizador(s, target(), [&](qint64 received, qint64) {
                // Waiting for the first bytes puts the cut inside the transfer instead of before
                // it. Later progress calls may stop the server again without effect.
                if (received > 0)
                    server.stop();
            });
        QCOMPARE(r, app::DownloadResult::TransferFailed);
        QCOMPARE(app::downloadMessage(r),
                 QStringLiteral("Falha baixando componente para atualização do Sistema."));
        expectNothingLeft();
    }

    // The partial file is made new: a link planted under its name is not followed, and the
    // file it names is left as it was.
    void partialFileFollowsNoLink() {
        const QString victim = local_.filePath(QStringLiteral("victim"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep me");
        // Closing writes the buffered text out, so the victim has its content before the download
        // runs.
        v.close();
        QVERIFY(QFile::link(victim, target() + QStringLiteral(".part")));
        app::UpdateSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = freePort(); // nothing listens there
        s.sha256 = sha256Of(payload_);
        // The result is not checked: the download cannot succeed with no server, and what matters
        // is what happened to the link and the victim.
        app::baixa_atualizador(s, target());
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("keep me"));
        v.close();
        QFile::remove(victim);
        // With the victim removed, a link still in place would dangle, and QFile::exists answers
        // false for a dangling link. expectNothingLeft alone would miss it, so the link itself is
        // looked for.
        QVERIFY(!QFileInfo(target() + QStringLiteral(".part")).isSymLink());
        expectNothingLeft();
    }

    // A download past the size an updater may have is cut and nothing is kept.
    void downloadPastItsLimitIsRefused() {
        FtpServer server(remote_.path());
        app::UpdateSettings s = settingsFor(server, payload_);
        // One byte short of the payload: a limit of 3,145,727 against 3,145,728 bytes served.
        s.sizeLimit = payload_.size() - 1;
        const app::DownloadResult r = app::baixa_atualizador(s, target());
        QCOMPARE(r, app::DownloadResult::TooLarge);
        QCOMPARE(app::downloadMessage(r),
                 QStringLiteral("Componente para atualização do Sistema maior que o permitido; "
                                "não foi baixado."));
        expectNothingLeft();
        // A file of exactly the limit is accepted, so the bound is inclusive. It also shows that a
        // refused download does not block the next one.
        s.sizeLimit = payload_.size();
        QCOMPARE(app::baixa_atualizador(s, target()), app::DownloadResult::Ok);
    }

    void startOnlyAVerifiedUpdater() {
        app::UpdateSettings s;
        s.sha256 = sha256Of(QByteArray("#!/bin/sh\nexit 0\n"));
        QCOMPARE(app::startUpdater(local_.path(), local_.filePath(QStringLiteral("darvo")), s),
                 app::StartResult::Missing);
        QCOMPARE(app::startMessage(app::StartResult::Missing),
                 QStringLiteral("Componente para baixar atualização do Sistema, não encontrado."));
        QFile f(target());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Same length as the script whose digest is expected, with one character changed, so size
        // alone cannot tell them apart.
        f.write("#!/bin/sh\nexit 1\n");
        f.close();
        QCOMPARE(app::startUpdater(local_.path(), local_.filePath(QStringLiteral("darvo")), s),
                 app::StartResult::Refused);
    }

    // What runs is a private copy of the bytes that were checked, not the file in the program's
    // folder, which could be swapped after the check.
    void startsTheVerifiedPrivateCopy() {
        const QString marker = local_.filePath(QStringLiteral("started"));
        // The script writes its own path, $0, into the marker, which is how the test learns which
        // file really ran.
        const QByteArray script =
            QByteArray("#!/bin/sh\necho \"$0\" > '") + marker.toUtf8() + QByteArray("'\n");
        QFile f(target());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        app::UpdateSettings s;
        s.sha256 = sha256Of(script);
        QCOMPARE(app::startUpdater(local_.path(), local_.filePath(QStringLiteral("darvo")), s),
                 app::StartResult::Started);
        // The script runs in its own process, so the marker appears some time after startUpdater
        // returns. The shell creates it empty before echo writes, hence the wait for a size above
        // zero and not for mere existence.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 20000);
        QFile m(marker);
        QVERIFY(m.open(QIODevice::ReadOnly));
        const QString ran = QString::fromUtf8(m.readAll()).trimmed();
        QVERIFY2(ran != target(), qPrintable(ran));
        QFile copy(ran);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), script);
        const QString folder = QFileInfo(ran).absolutePath();
        // The mask keeps the owner, group and other bits and drops 0x0700, the current user's,
        // which Qt reports separately. Only the owner's three may be set, as in mode 700.
        QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x7077),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // cleanup() knows only target() and its partial file, so the private folder and the marker
        // are removed here.
        QDir(folder).removeRecursively();
        QFile::remove(marker);
    }
};

DARVO_TEST(TestSelfUpdate)
#include "test_self_update.moc"
