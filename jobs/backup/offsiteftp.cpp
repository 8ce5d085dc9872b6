/*
 * Sends copies to an FTP folder over one connection that lives as long as the object. open() logs
 * in and enters the folder; put, plainFiles and remove call it themselves when the connection is
 * not open, so work can go on after a cut. Every FtpResult passes through done(), which turns it
 * into a Result.
 */
#include "jobs/backup/offsitedestination.h"

#include "platform/ftpclient.h"

namespace {
class FtpDestination : public OffsiteDestination {
public:
    FtpDestination(FtpLogin l, QString folder) : login(std::move(l)), dir(std::move(folder)) {}

    QString shown() const override {
        // `dir` comes without outer slashes: "a/b" is shown as "a/b/" and an empty one adds
        // nothing, so a file name can follow directly.
        return QStringLiteral("ftp://%1:%2/%3").arg(login.server).arg(login.port).arg(dir.isEmpty() ? dir : dir + '/');
    }

    Result<> open() override {
        if (const Result<> r = done(connection.logIn(login)); !r) return r;
        if (!dir.isEmpty()) return done(connection.enter(dir));
        return {};
    }

    Result<> put(const QString& archive, const QString& name) override {
        if (!connection.isOpen())
            if (const Result<> r = open(); !r) return r;
        // Until it is complete the file bears a prefixed name, which matches no name in the
        // ledger, so retire does not take a leftover for a copy.
        const Result<> r = done(connection.store(dir, archive, QStringLiteral(".ruradiz-offsite-") + name, name));
        // A connection cut off is opened again for the next file.
        if (!r) connection.close();
        return r;
    }

    Result<QStringList> plainFiles() override {
        if (!connection.isOpen())
            if (const Result<> r = open(); !r) return std::unexpected(r.error());
        std::vector<ftp::Entry> entries;
        if (const Result<> r = done(connection.list(dir, QStringLiteral("*"), &entries)); !r)
            return std::unexpected(r.error());
        QStringList out;
        for (const ftp::Entry& e : entries)
            if (e.kind == QLatin1String("N")) out << e.name;
        return out;
    }

    Result<> remove(const QString& name) override {
        if (!connection.isOpen())
            if (const Result<> r = open(); !r) return r;
        return done(connection.remove(dir, name));
    }

private:
    // The text gets the server, port and folder in front but neither user nor password, as it ends
    // up in the ledger and the activity list.
    Result<> done(const FtpResult& r) const {
        if (r.ok()) return {};
        return failed(shown() + QStringLiteral(": ") + r.error);
    }

    FtpLogin login;
    QString dir;
    ftp::Connection connection;
};
} // namespace

// User, password and TLS choice come from the offsite settings, the timeouts and the lowest rate
// from the general FTP ones.
std::unique_ptr<OffsiteDestination> ftpDestination(const InstallSettings& install, const QString& host, quint16 port,
                                                   const QString& folder) {
    FtpLogin l;
    l.server = host;
    l.port = port;
    l.user = install.offsite.user;
    l.password = install.offsite.password;
    l.connectTimeout = install.ftpConnectTimeout;
    l.stallTimeout = install.ftpStallTimeout;
    l.minRate = install.ftpMinRate;
    l.tls = install.offsite.tls ? FtpLogin::Tls::Required : FtpLogin::Tls::IfOffered;
    l.caFile = install.offsite.caFile;
    return std::make_unique<FtpDestination>(std::move(l), folder);
}
