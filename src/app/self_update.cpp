/*
 * Downloads the updater program by FTP, checks it against the SHA-256 in the settings and starts
 * it when the database announces a newer version. fetchUpdaterIfNeeded runs baixa_atualizador on a
 * worker thread and leaves the file in the program's folder; checkAndStartUpdate later has
 * startUpdater run a copy of it. The two halves share only that file and the expected digest,
 * which is tested after the download and again before the start, as the file may have changed in
 * between. Outcomes travel as enum values and become warnings only at the end.
 */
#include "app/self_update.h"

#include "core/dialogs.h"
#include "core/ini_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace app {

// A blank, non-numeric or non-positive port and a blank path leave the values that UpdateSettings
// starts with. User and password are not trimmed, since spaces may belong to them.
UpdateSettings UpdateSettings::fromIni(const IniFile& ini) {
    const QString section = QStringLiteral("Atualizacao");
    UpdateSettings s;
    s.host = ini.value(section, QStringLiteral("Host")).trimmed();
    const int port = ini.value(section, QStringLiteral("Porta")).toInt();
    if (port > 0)
        s.port = port;
    s.user = ini.value(section, QStringLiteral("Usuario"));
    s.password = ini.value(section, QStringLiteral("Senha"));
    s.sha256 = ini.value(section, QStringLiteral("SHA256")).trimmed();
    // Only "S" or "s" allows a connection without TLS; other text, "Sim" included, keeps TLS
    // required.
    s.plainFtpAllowed =
        ini.value(section, QStringLiteral("Permite_FTP_Sem_TLS")).trimmed().toUpper() == u"S";
    const QString remote = ini.value(section, QStringLiteral("Arquivo")).trimmed();
    if (!remote.isEmpty())
        s.remotePath = remote;
    return s;
}

// Hashes the file from the disk. An empty digest or an unreadable file counts as a mismatch, and
// the expected text may have outer spaces or capitals because toHex yields lower case.
bool verifyUpdater(const QString& path, const QString& sha256) {
    if (sha256.trimmed().isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return false;
    return hash.result().toHex() == sha256.trimmed().toLower().toLatin1();
}

namespace {

// State that libcurl passes back to both callbacks as a bare pointer. It lives on the stack of
// baixa_atualizador and has to outlast curl_easy_perform.
struct Transfer {
    QFile* file;
    const DownloadProgress* progress;
    qint64 limit;
    qint64 written = 0;
    bool tooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl abort, which is how both the limit and a
// failed write stop the transfer. With a limit of 1000 and 900 written, a chunk of 100 passes and
// one of 101 is refused whole. tooLarge records the reason, as libcurl reports a write error in
// both cases.
size_t writeChunk(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = qint64(size * count);
    // A server that does not tell the size, or tells it wrong, is cut at the limit.
    if (t->written + n > t->limit) {
        t->tooLarge = true;
        return 0;
    }
    t->written += n;
    return t->file->write(data, n) == n ? size_t(n) : 0;
}

// Runs on the thread of the transfer. total is 0 while the size is unknown, and a result other
// than 0 would abort the download.
int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->progress && *t->progress)
        (*t->progress)(qint64(received), qint64(total));
    return 0;
}

} // namespace

// Blocks until the transfer ends. The data goes to a ".part" file, and localPath is touched only
// after the digest matches; the failures after the partial file is opened remove it again.
DownloadResult baixa_atualizador(const UpdateSettings& settings, const QString& localPath,
                                 const DownloadProgress& progress) {
    if (!settings.configured())
        return DownloadResult::NotConfigured;
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(settings.host);
    url.setPort(settings.port);
    url.setPath(settings.remotePath);
    if (!url.isValid() || url.host().isEmpty())
        return DownloadResult::ConnectFailed;

    // The program's folder may hold a link planted under the partial file's name: it goes, and
    // the file is made new (O_EXCL follows no link), so nothing is written through one.
    const QString partial = localPath + QStringLiteral(".part");
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return DownloadResult::TransferFailed;

    // libcurl's global set-up runs once per process, and its result is remembered for later calls.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CURL* curl = initialised ? curl_easy_init() : nullptr;
    if (!curl) {
        file.remove();
        return DownloadResult::ConnectFailed;
    }
    Transfer transfer{&file, &progress, settings.sizeLimit};
    const QByteArray urlText = url.toEncoded();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // CURLUSESSL_ALL fails when the server refuses TLS, which becomes TlsRefused below;
    // CURLUSESSL_TRY goes on without it.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(settings.plainFtpAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    // Gives up after 60 seconds below 1 byte per second. There is no limit on the total time, so a
    // slow but steady download can finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings.sizeLimit));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Flushes what QFile still buffers; verifyUpdater opens the file anew by its path and must
    // find all of it.
    file.close();

    if (rc != CURLE_OK) {
        file.remove();
        // Asked before the switch, where the write error caused by writeChunk would come out as
        // TransferFailed.
        if (transfer.tooLarge)
            return DownloadResult::TooLarge;
        switch (rc) {
        case CURLE_FILESIZE_EXCEEDED:
            return DownloadResult::TooLarge;
        case CURLE_USE_SSL_FAILED:
            return DownloadResult::TlsRefused;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_LOGIN_DENIED:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
            return DownloadResult::ConnectFailed;
        default:
            return DownloadResult::TransferFailed;
        }
    }
    if (!verifyUpdater(partial, settings.sha256)) {
        file.remove();
        return DownloadResult::VerifyFailed;
    }
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QFile::remove(localPath);
    if (!QFile::rename(partial, localPath)) {
        QFile::remove(partial);
        return DownloadResult::TransferFailed;
    }
    QFile::setPermissions(localPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup);
    return DownloadResult::Ok;
}

// An empty text means there is nothing to tell the user: the download worked or none is
// configured.
QString downloadMessage(DownloadResult result) {
    switch (result) {
    case DownloadResult::ConnectFailed:
        return QStringLiteral("Não foi possível baixar componente para atualização do Sistema.");
    case DownloadResult::TransferFailed:
        return QStringLiteral("Falha baixando componente para atualização do Sistema.");
    case DownloadResult::VerifyFailed:
        return QStringLiteral("Componente para atualização do Sistema recebido com conteúdo "
                              "inválido; não foi instalado.");
    case DownloadResult::TooLarge:
        return QStringLiteral("Componente para atualização do Sistema maior que o permitido; não "
                              "foi baixado.");
    case DownloadResult::TlsRefused:
        return QStringLiteral("O servidor de atualização não oferece conexão segura (TLS); o "
                              "componente para atualização do Sistema não foi baixado.");
    case DownloadResult::NotConfigured:
    case DownloadResult::Ok:
        break;
    }
    return {};
}

// Reads the file once and uses those same bytes for the digest and for the copy, so a change on
// the disk after the read cannot reach what is run.
StartResult startUpdater(const QString& programFolder, const QString& programPath,
                         const UpdateSettings& settings) {
    const QString updater = QDir(programFolder).filePath(UpdaterFileName);
    QFile source(updater);
    if (!source.exists())
        return StartResult::Missing;
    if (!source.open(QIODevice::ReadOnly))
        return StartResult::Refused;
    const QByteArray bytes = source.readAll();
    source.close();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (settings.sha256.trimmed().isEmpty() ||
        digest != settings.sha256.trimmed().toLower().toLatin1())
        return StartResult::Refused;
    // The bytes just checked go into a folder only this user can enter; that copy runs.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/darvo-update-XXXXXX"));
    if (!folder.isValid())
        return StartResult::Failed;
    // The updater runs from this folder after the function has returned, so only the failure paths
    // remove it.
    folder.setAutoRemove(false);
    const QString copy = folder.filePath(UpdaterFileName);
    QFile out(copy);
    // The folder is restricted before the copy is created in it. flush is part of the test because
    // a full disk may show only when the buffer is written out.
    if (!QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner) ||
        !out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        out.write(bytes) != bytes.size() || !out.flush()) {
        out.close();
        folder.remove();
        return StartResult::Failed;
    }
    // Linux refuses to execute a file that is still open for writing.
    out.close();
    const QFileInfo program(programPath);
    // Puts "_BACKUP" before the last suffix: prog.exe gives prog_BACKUP.exe, and prog without a
    // suffix gives prog_BACKUP.
    const QString backup = program.absolutePath() + u'/' + program.completeBaseName() +
                           QStringLiteral("_BACKUP") +
                           (program.suffix().isEmpty() ? QString() : u'.' + program.suffix());
    // The updater's own path is its argv[0]; then the program, its backup and its file name.
    const QStringList args{program.absoluteFilePath(), backup, program.fileName()};
    if (QProcess::startDetached(copy, args))
        return StartResult::Started;
    folder.remove();
    return StartResult::Failed;
}

QString startMessage(StartResult result) {
    switch (result) {
    case StartResult::Missing:
        return QStringLiteral("Componente para baixar atualização do Sistema, não encontrado.");
    case StartResult::Refused:
        return QStringLiteral("Atenção !  O componente de atualização do Sistema não confere "
                              "com a assinatura esperada; a atualização não pode ser instalada.");
    case StartResult::Failed:
        return QStringLiteral("Atenção !  Não foi possível iniciar a atualização do Sistema.");
    case StartResult::Started:
        break;
    }
    return {};
}

void fetchUpdaterIfNeeded(const UpdateSettings& settings, const QString& programFolder,
                          QProgressBar* bar) {
    const QString path = QDir(programFolder).filePath(UpdaterFileName);
    // A file that does not verify is fetched again rather than kept as if it were good.
    if (!settings.configured() || (QFileInfo::exists(path) && verifyUpdater(path, settings.sha256)))
        return;
    if (bar) {
        bar->setValue(0);
        bar->show();
    }
    // The transfer runs on a thread of its own; the window goes on drawing meanwhile, and the
    // progress comes back to the bar through its own thread's queue.
    const QPointer<QProgressBar> shown(bar);
    DownloadResult result = DownloadResult::ConnectFailed;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = baixa_atualizador(settings, path, [shown](qint64 received, qint64 total) {
            if (!shown)
                return;
            QMetaObject::invokeMethod(
                shown,
                [shown, received, total] {
                    if (!shown)
                        return;
                    // Counts in KiB to keep large sizes within int: 5242880 bytes give a maximum
                    // of 5120. An unknown total gives 0, which a bar with minimum 0 shows as a
                    // busy indicator.
                    shown->setMaximum(int(total > 0 ? total / 1024 : total));
                    shown->setValue(int(received / 1024));
                },
                Qt::QueuedConnection);
        });
    }));
    // The signal comes from the worker and is queued to the loop's thread, so a transfer that ends
    // before exec() still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Holds back clicks and keys, so the user cannot start anything else from inside this nested
    // loop.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker writes result and uses settings and path by reference, so it must have ended
    // before result is read and these go out of scope.
    worker->wait();
    if (bar)
        bar->hide();
    const QString message = downloadMessage(result);
    if (!message.isEmpty())
        dialogs::warning(message);
}

// True means that a newer version is pending, not that the updater started: a failed start is
// shown as a warning and still returns true.
bool checkAndStartUpdate(db::Database& db, const UpdateSettings& settings,
                         const QString& programFolder, const QString& programPath) {
    if (!versao_pendente(db))
        return false;
    const QString message = startMessage(startUpdater(programFolder, programPath, settings));
    if (!message.isEmpty())
        dialogs::warning(message);
    return true;
}

} // namespace app
