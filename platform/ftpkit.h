#pragma once

#include "platform/ftpclient.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The FTP client kit of the renewal, on the shared FTP connection: one logged-in connection, a
// current folder, listings by mask with the kind of each entry, and downloads. Every operation
// gives up after the connect timeout or when the server stalls, so a dead server never hangs the
// program.
class FtpKit {
public:
    using Entry = ftp::Entry; // kind "N" plain file, "D" folder, "L" link, "?" other
    struct Timeouts {
        int connectSeconds = 20;
        int stallSeconds = 60;
        int minRate = 1024; // bytes a second over stallSeconds
    };
    // The code of a listing that matched nothing.
    static constexpr int noMatch = 18;
    // Transfer failures are reported as this plus libcurl's code, apart from noMatch.
    static constexpr int transferBase = 1000;

    explicit FtpKit(Timeouts t);
    FtpKit() : FtpKit(Timeouts{}) {}
    ~FtpKit();
    FtpKit(const FtpKit&) = delete;
    FtpKit& operator=(const FtpKit&) = delete;

    // True when connected and logged in.
    bool open(const QString& user, const QString& password, const QString& host, const QString& port);
    // The path as written, separators included, relative to the login folder; true when current.
    bool changeFolder(const QString& path);
    // Entries of the current folder matching the mask ("*" and "?"; case ignored, as on Windows
    // servers). False when the listing failed or nothing matched (error code noMatch).
    bool list(const QString& mask, std::vector<Entry>& entries);
    // The code of the last failure (0 none); `reset` clears it.
    int errorCode(bool reset);
    // What went wrong last, for messages; never holds the password.
    QString errorText() const { return lastText; }
    // Whether the last failure was a remote file that does not exist.
    bool lastMissing() const { return missing; }
    // Stores the remote file of the current folder at localPath, whole or not at all.
    bool fetch(const QString& remoteName, const QString& localPath, bool failIfExists);
    // Reads a small remote file of the current folder into memory; false when it is larger than maxBytes.
    bool fetchBytes(const QString& remoteName, QByteArray& into, qint64 maxBytes);
    void close();

    // Entries of a listing text matching the mask: a machine listing (MLSD) or a plain one in
    // the Unix or the Windows form.
    static std::vector<Entry> parseListing(const QByteArray& text, bool machine, const QString& mask) {
        return ftp::parseListing(text, machine, mask);
    }

    // Largest file fetch() accepts.
    static constexpr qint64 maxFile = 1024LL * 1024 * 1024;

private:
    bool done(const FtpResult& r);
    bool fail(int code, const QString& text);

    Timeouts timeouts;
    ftp::Connection connection;
    QString folder;
    int lastCode = 0;
    QString lastText;
    bool missing = false;
};
