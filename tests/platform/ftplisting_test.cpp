/*
 * Feeds fixed listing texts straight to FtpKit::parseListing, with no server, and compares names
 * and kind letters in the order of the lines. The flag marks the machine-readable format; without
 * it the parser must tell Unix lines from Windows ones by the text alone.
 */
#include "platform/ftpkit.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
QStringList seen(const std::vector<FtpKit::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out << e.name + "=" + e.kind;
    return out;
}
} // namespace

TEST(FtpListing, MachineUnixAndWindowsListingsGiveNamesAndKinds) {
    const QByteArray mlsd = "type=cdir;modify=20261222053000; .\r\n"
                            "type=pdir;modify=20261222053000; ..\r\n"
                            "type=file;size=12;modify=20261222053000; TERVAN_124.ex\r\n"
                            "type=dir;modify=20261222053000; eski_1.ex\r\n"
                            "type=OS.unix=slink:/x;modify=20261222053000; bag_1.ex\r\n"
                            "type=file;size=64; TERVAN_124.ex.sig\r\n"
                            "type=file;size=3; Tervan Şube_3.EX\r\n";
    // The entries for the folder itself and its parent are left out, and the mask drops the ".sig"
    // file.
    EXPECT_EQ(seen(FtpKit::parseListing(mlsd, true, "*.ex")),
              QStringList({"TERVAN_124.ex=N", "eski_1.ex=D", "bag_1.ex=L", "Tervan Şube_3.EX=N"}));

    const QByteArray unixList = "-rw-r--r--   1 ftp  ftp     12 Dec 22 05:30 TERVAN_124.ex\r\n"
                                "drwxr-xr-x   2 ftp  ftp   4096 Dec 22  2025 eski_1.ex\r\n"
                                "lrwxrwxrwx   1 ftp  ftp      9 Dec 22 05:30 bag_1.ex -> TERVAN_124.ex\r\n"
                                "-rw-r--r--   1 ftp  ftp      3 Dec 22 05:30 Tervan  Şube_3.ex\r\n"
                                "total 12\r\n";
    // The link's name ends before " -> ", the double blank inside "Tervan  Şube_3.ex" survives,
    // and the "total" line gives no entry.
    EXPECT_EQ(seen(FtpKit::parseListing(unixList, false, "*.ex")),
              QStringList({"TERVAN_124.ex=N", "eski_1.ex=D", "bag_1.ex=L", "Tervan  Şube_3.ex=N"}));

    // Covers years of two and of four digits.
    const QByteArray windowsList = "12-22-26  05:30AM                   12 TERVAN_124.ex\r\n"
                                   "12-22-26  05:30PM       <DIR>          eski_1.ex\r\n"
                                   "12-22-2026  05:30AM                 64 TERVAN_124.ex.sig\r\n";
    EXPECT_EQ(seen(FtpKit::parseListing(windowsList, false, "*.ex")), QStringList({"TERVAN_124.ex=N", "eski_1.ex=D"}));

    EXPECT_TRUE(FtpKit::parseListing(unixList, false, "*.zip").empty());
    // The mask "*" lets any name through, so the empty result comes from lines that fit no format.
    EXPECT_TRUE(FtpKit::parseListing("garbage\r\n\r\n", false, "*").empty());
}
