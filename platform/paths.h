#pragma once

#include <QString>

// Places the system's fixed Windows paths (C:\TervanSQL\giris.ini, ...) under one root folder.
// On a case-sensitive file system existing names are matched without regard to case,
// so C:\TERVANSQL\LOG and c:\TervanSQL name one folder.
class Paths {
public:
    explicit Paths(const QString& root = defaultRoot());

    // The root of the fixed paths: "C:/" on Windows, "/" elsewhere (paths_win.cpp, paths_nix.cpp).
    static QString defaultRoot();

    const QString& root() const { return rootDir; }

    // A fixed path such as "C:\\TervanSQL\\giris.ini" mapped under the root. Missing parts keep
    // the spelling given, so the result can also name a file about to be made.
    QString fixed(const QString& windowsPath) const;

    // A folder named in a settings row, to which file names are appended directly: a path on
    // drive C: is mapped under the root like the fixed paths, another absolute path is taken as
    // written. A trailing separator stays, so "C:\\exp" and "a.csv" still give ".../expa.csv".
    // Empty for an empty or relative text: nothing may land in the working folder.
    QString settingFolder(const QString& text) const;

    QString settingsFile() const { return fixed(QStringLiteral("C:\\TervanSQL\\giris.ini")); }
    QString systemDataFile() const { return fixed(QStringLiteral("C:\\TervanSQL\\Database\\tervansys.mdf")); }
    QString installFolder() const { return fixed(QStringLiteral("c:\\TervanVizedar")); }
    QString installSettingsFile() const { return fixed(QStringLiteral("c:\\TervanVizedar\\ruradiz.ini")); }
    QString lockFile() const { return fixed(QStringLiteral("c:\\TervanVizedar\\ruradiz.lock")); }
    // Where a running resident program takes jobs handed over by --run.
    QString handOverSocket() const { return fixed(QStringLiteral("c:\\TervanVizedar\\ruradiz.run")); }

private:
    QString rootDir;
};

// A path as a line or a box shows it: with the system's own separators (T:\Dışa Aktarım\A.csv and
// \\NAS\yedek\ on Windows), the path as it is elsewhere (paths_win.cpp, paths_nix.cpp).
QString shownPath(const QString& path);
