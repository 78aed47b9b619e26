#pragma once

#include "app/version_check.h"

#include <QString>
#include <functional>

class IniFile;
class QProgressBar;

namespace app {

// Where the updater comes from and how it is checked; settings of the installation (section
// [Atualizacao] of the configuration file), none built into the program.
struct UpdateSettings {
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString sha256; // hex digest the updater file must match
    QString remotePath = QStringLiteral("/httpdocs/update/UPDATE.EXE");
    // The password travels only over TLS unless the installation says plain FTP explicitly
    // (Permite_FTP_Sem_TLS=S); the digest guards the file either way.
    bool plainFtpAllowed = false;
    // A larger download is cut and refused: no updater is near this size.
    qint64 sizeLimit = 256 * 1024 * 1024;

    static UpdateSettings fromIni(const IniFile& ini);
    bool configured() const { return !host.trimmed().isEmpty(); }
};

inline const QString UpdaterFileName = QStringLiteral("UPDATE.EXE");

// True when the file exists and its SHA-256 digest equals `sha256` (hex, any case).
bool verifyUpdater(const QString& path, const QString& sha256);

enum class DownloadResult {
    NotConfigured,
    ConnectFailed,
    TransferFailed,
    VerifyFailed,
    Ok,
    TlsRefused, // the server offers no TLS and plain FTP is not allowed: nothing was sent
    TooLarge    // past the settings' size limit: cut, nothing kept
};

// Progress in bytes received and total bytes (0 when the server does not tell).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// baixa_atualizador: fetches the updater over FTPS (plain FTP only when the settings allow it)
// into a temporary name beside `localPath` (made anew: a file or link left under that name is
// removed, never written through), verifies it, and only then renames it into place. Nothing is
// left behind on failure. Blocking: the window runs it on a thread of its own
// (fetchUpdaterIfNeeded); `progress` is called on that thread.
DownloadResult baixa_atualizador(const UpdateSettings& settings, const QString& localPath,
                                 const DownloadProgress& progress = {});

// The message to show for a download result (empty when nothing is to be shown).
QString downloadMessage(DownloadResult result);

enum class StartResult { Missing, Refused, Started, Failed };

// Starts the updater with the four paths it expects, as an argument list: its bytes are read
// once, checked against the digest and written into a private folder (0700) of their own, and
// that copy is what runs, so the file cannot be swapped between the check and the start.
StartResult startUpdater(const QString& programFolder, const QString& programPath,
                         const UpdateSettings& settings);
QString startMessage(StartResult result);

// The first activation of the main window: fetches the updater when it is missing or does not
// verify, on a worker thread while the window stays responsive, showing the progress in `bar`
// (unit 1024 bytes) and any failure through the dialogs.
void fetchUpdaterIfNeeded(const UpdateSettings& settings, const QString& programFolder,
                          QProgressBar* bar);

// The log-in's update check: true when a newer version is announced (the log-in then goes on with
// no rights); starts the verified updater, or tells why it cannot.
bool checkAndStartUpdate(db::Database& db, const UpdateSettings& settings,
                         const QString& programFolder, const QString& programPath);

} // namespace app
