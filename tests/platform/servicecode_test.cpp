/*
 * Hashes a service code, matches typed codes against the hash, and stores that hash in the
 * settings file without disturbing the rest of it. The second test writes a file by hand, stores a
 * new hash through InstallSettings, and then looks at the result twice: as loaded settings and as
 * raw bytes. It ends with a file that did not exist before, which shows the defaults.
 */
#include "config/installsettings.h"
#include "platform/owneronly.h"
#include "platform/servicecode.h"
#include "tests/support/resulttext.h"
#include "tests/support/station.h"
#include "tests/support/wine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ServiceCode, StoredOnlyAsASaltedHashAndMatchedWithBlanksAround) {
    const QString hash = servicecode::hash(QStringLiteral("Kod 4711"));
    ASSERT_FALSE(hash.isEmpty());
    EXPECT_FALSE(hash.contains(QStringLiteral("4711")));
    // Two hashes of one code differ, so a stored hash cannot be compared as text; matches() has to
    // do it.
    EXPECT_NE(hash, servicecode::hash(QStringLiteral("Kod 4711"))) << "salted";
    EXPECT_TRUE(servicecode::matches(hash, QStringLiteral("Kod 4711")));
    EXPECT_TRUE(servicecode::matches(hash, QStringLiteral("  Kod 4711\t ")));
    // Only blanks at the ends are forgiven: letter case and the number of blanks inside count.
    for (const char* wrong : {"Kod 471", "Kod 47111", "kod 4711", "Kod  4711", "", "   "})
        EXPECT_FALSE(servicecode::matches(hash, QString::fromUtf8(wrong))) << wrong;
    // No stored hash, or one that cannot be read, matches no code.
    EXPECT_FALSE(servicecode::matches(QString(), QStringLiteral("Kod 4711")));
    EXPECT_FALSE(servicecode::matches(QStringLiteral("$argon2id$bozuk"), QStringLiteral("Kod 4711")));
}

TEST(InstallSettingsFile, UpdateServerKeyAndHashReadBackOtherLinesKeptOwnerOnly) {
    TempDir dir;
    const QString ini = dir.file("TervanVizedar/ruradiz.ini");
    const QByteArray key(32, '\x5a');
    QDir().mkpath(dir.file("TervanVizedar"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; kurulum ayarları\r\n[odbc]\r\ndriver=PostgreSQL Unicode\r\n\r\n[update]\r\nhost=127.0.0.1\r\n"
                "port=2121\r\nuser=ftpkullanici\r\npassword=ftp-sifre\r\n[renewal]\r\npublic_key=" +
                key.toHex() + "\r\nservice_code_hash=eski\r\n[pump]\r\nuser=x\r\n");
        // Others may read the file at first, so the owner-only check below proves that storing the
        // hash tightened the permissions.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    const QString hash = servicecode::hash(QStringLiteral("4711"));
    const Result<> stored = InstallSettings::storeServiceCodeHash(ini, hash, makeOwnerOnly);
    ASSERT_TRUE(stored) << qPrintable(whyNot(stored));
    const InstallSettings s = InstallSettings::load(ini);
    EXPECT_EQ(s.odbcDriver, QStringLiteral("PostgreSQL Unicode"));
    EXPECT_EQ(s.update.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.update.port, QStringLiteral("2121"));
    EXPECT_EQ(s.update.user, QStringLiteral("ftpkullanici"));
    EXPECT_EQ(s.update.password, QStringLiteral("ftp-sifre"));
    // The file names no folder, so this is the default, as is port 21 for the new file below.
    EXPECT_EQ(s.update.folder, QStringLiteral("Tervan"));
    EXPECT_EQ(s.renewalKey, key);
    EXPECT_EQ(s.serviceCodeHash, hash);
    EXPECT_OWNER_ONLY(ini);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("; kurulum ayarları\r\n[odbc]\r\n"));
    EXPECT_TRUE(text.contains("[pump]\r\nuser=x\r\n"));
    // The old "eski" line must be replaced; a second line with the same key would leave two values
    // in the file.
    EXPECT_EQ(text.count("service_code_hash="), 1);

    // A new file, and a key of the wrong size counting as none.
    const QString fresh = dir.file("yeni/ruradiz.ini");
    // The folder "yeni" does not exist yet, so storing has to create it along with the file.
    const Result<> storedFresh = InstallSettings::storeServiceCodeHash(fresh, hash, makeOwnerOnly);
    ASSERT_TRUE(storedFresh) << qPrintable(whyNot(storedFresh));
    EXPECT_OWNER_ONLY(fresh);
    EXPECT_EQ(InstallSettings::load(fresh).serviceCodeHash, hash);
    EXPECT_EQ(InstallSettings::load(fresh).update.port, QStringLiteral("21"));
    QFile g(fresh);
    ASSERT_TRUE(g.open(QIODevice::Append));
    // 31 bytes make 62 hex digits, one byte short of the 32-byte key accepted above. The line
    // lands in the file's last section, which has to be [renewal] for the key to be looked at.
    g.write("public_key=" + QByteArray(31, '\x01').toHex() + "\r\n");
    g.close();
    EXPECT_TRUE(InstallSettings::load(fresh).renewalKey.isEmpty());
}
