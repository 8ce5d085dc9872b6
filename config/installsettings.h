#pragma once

#include "config/profilewriter.h"
#include "config/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>
#include <expected>

// Settings of this installation, kept in one INI file in the installation folder.
struct InstallSettings {
    QString odbcDriver = QStringLiteral("SQL Server");
    // Drivers that take the port apart get "host,port" split into Server and Port.
    bool splitPort = false;
    // Further keywords the driver needs, appended to every ODBC connection text.
    QString odbcExtra;
    // Seconds after which a message box nobody confirms closes by itself ([ui] message_timeout):
    // the server is unattended at night, and a box must not hold a job's timer for days.
    int messageTimeoutSeconds = 600;
    // Seconds a quit of the resident program waits for the running jobs ([ui] quit_wait); then
    // what still runs is cut off, its flag set back and its run recorded as interrupted.
    int quitWaitSeconds = 20;

    // Login of the pump component to the automation's database `pumpdata` (section [pump]: user,
    // and password as two hexadecimal digits per Windows-1254 byte, as the product's giris.ini
    // keeps it, so that any text stays one value). The password is never logged or shown.
    QString pumpUser;
    QString pumpPassword;
    // Names the unusable [pump] entry, never its value; empty when the login is usable.
    QString pumpError;
    // The update server of the renewal. The password has to be sent as it is, so the file holding
    // it is kept readable by its owner only; none of these is ever logged or shown.
    struct UpdateServer {
        QString host;
        QString port = QStringLiteral("21");
        QString user;
        QString password;
        QString folder = QStringLiteral("Tervan");
        // Its own transfer limits ([update] connect_timeout, stall_timeout, min_rate).
        int connectTimeout = 20; // seconds
        int stallTimeout = 60;   // seconds
        int minRate = 1024;      // bytes a second
    } update;
    // The vendor's Ed25519 public key for renewed program files (32 bytes; empty when not set).
    QByteArray renewalKey;
    // The service code that unlocks the renewal button, as a salted hash only.
    QString serviceCodeHash;

    // The integration FTP server: its port, and how long a transfer may wait for a connection
    // and for any progress before it gives up, so a dead or silent server never hangs the program.
    quint16 ftpPort = 21;
    int ftpConnectTimeout = 15; // seconds
    int ftpStallTimeout = 60;   // seconds
    // A transfer moving less than this over the stall time ends ([ftp] min_rate, bytes a second).
    int ftpMinRate = 1024;

    // The backup ([backup]): threads that deflate an archive (zip_threads; 0 is half the cores,
    // at most 4), and whether each archived backup is read back and checked by the server (verify).
    int zipThreads = 0;
    bool verifyBackups = true;
    // Retirement ([backup] keep_days, keep_min): at the end of a run that backed up every company,
    // a company's backups of keep_days days ago and before are removed (0: none ever is), but its
    // keep_min newest verified ones always stay.
    int keepDays = 0;
    int keepMin = 3;
    // Whether a backup file stays beside its verified archive ([backup] keep_bak).
    bool keepBak = true;
    // The weekly restore test ([backup] restore_test): the hh:mm from which it runs once a week;
    // empty: never.
    QString restoreTestTime;

    // The copy of each verified archive off the machine ([offsite]): an FTP server folder
    // ("ftp://host:port/folder/", with user and password) or a folder that may be a network share.
    // Like the update server's, the password is sent as it is, so the owner-only file holds it;
    // it is never logged or shown. Empty target: no copy.
    struct Offsite {
        QString target;
        QString user;
        QString password;
        bool tls = false; // 1: explicit FTPS required; otherwise used when the server offers it
        QString caFile;   // a PEM file of the certificates to trust instead of the system's store
        int keepDays = 0; // copies older than this many days are retired there; 0 keeps everything
        int keepMin = 3;  // a company's newest copies that always stay, whatever their age
        // A marked company whose last copy is older than this, or whose last try failed, is shown
        // as at risk.
        int warnAfterDays = 2;
    } offsite;

    // The daily history files are kept this many days ([log] keep_days).
    int logKeepDays = 90;
    // A marked company whose last good backup is older than this many days is shown as at risk
    // ([backup] warn_after_days).
    int warnAfterDays = 2;
    // A calendar schedule whose minute passed while the program was not running, within the
    // last day, runs once at the next start ([schedule] catch_up).
    bool catchUp = false;

    // The station's name in messages and status files ([station] name); empty: the computer's name.
    QString stationName;

    // Mail on failure ([mail]). The password has to be sent as it is, as [update] keeps its own;
    // it is never logged or shown.
    struct Mail {
        enum class Tls { StartTls, Implicit, None };
        enum class When { Failure, Always, Off };
        QString server;
        int port = 0; // 0: by tls (587 for starttls, 465 for ssl, 25 for none)
        QString user;
        QString password;
        QString caFile; // PEM file of a server certificate's authority; empty: the system's store
        QString from;
        QStringList to;
        Tls tls = Tls::StartTls;
        When on = When::Failure;
        QTime daily; // the day's summary at this minute; invalid: none
        // Names an unusable [mail] entry, never its value; empty when usable or not set.
        QString error;

        bool configured() const { return !server.isEmpty() && on != When::Off; }
        int effectivePort() const {
            if (port > 0) return port;
            return tls == Tls::Implicit ? 465 : tls == Tls::None ? 25 : 587;
        }
    } mail;

    // The folder of the monitoring status file ruradiz.prom ([monitor] folder); empty: none.
    QString monitorFolder;

    // A missing file gives the defaults; one that cannot be opened or decoded is refused with a
    // text naming it, since defaults in its place would dial the wrong port or drop the service code.
    static Result<InstallSettings> read(const QString& path);
    // As read, with the defaults for a file that cannot be read.
    static InstallSettings load(const QString& path);
    // Replaces the stored service code hash in the file at `path`, keeping everything else.
    // `ownerOnly` protects the file, which holds passwords too (config/profilewriter.h).
    static Result<> storeServiceCodeHash(const QString& path, const QString& hash, const OwnerOnly& ownerOnly);
};
