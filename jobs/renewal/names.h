#pragma once

#include "platform/peversion.h"

#include <QString>

// Names of the offered program files, as the update server's layout gives them:
// name + "_" + build + "." + extension, e.g. TERVAN_123.ex.
namespace renewalnames {

// File names from the listing are taken to at most this many characters.
constexpr int maxName = 50;
QString cut(const QString& name);

// The second "_"-word of the part before the first ".", its leading digits; 0 when none.
long long buildNumber(const QString& fileName);
// The first "_"-word + ".exe" (TERVAN_123.ex -> TERVAN.exe, README.ex -> README.ex.exe).
QString stagedName(const QString& fileName);
// The third "."-part of the product version; a version text without "." ("5, 2, 123, 0") takes
// the build from the resource's fixed numbers. 0 when there is none.
long long installedBuild(const ProgramVersion& v);

// A name that can only be a plain file of the remote folder and of the staging folder: no
// separators, no drive, no "..", no control characters (which would also reach FTP commands).
bool safeRemoteName(const QString& name);

} // namespace renewalnames
