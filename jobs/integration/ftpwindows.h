#pragma once

#include <QString>

class Assistant;

// The upload and download windows of the integration FTP server.

// One pass each (the system's `export` and `import`; those names are C++ keywords). They set
// their busy flag for their length. False when an archive or an answer could not be handled.
bool exportPass(Assistant& a);
bool importPass(Assistant& a);

// --run export / import: the settings test and the busy flags of the tick, then one pass,
// the window times counted as met.
bool exportRun(Assistant& a);
bool importRun(Assistant& a);

// The timers' handlers: window test, then a pass.
void ftp_expTick(Assistant& a);
void ftp_impTick(Assistant& a);

// When the resident program opens: a window whose two times are set in ftpparam has its timer
// enabled (the system leaves them off and enables them nowhere).
void ftp_expOpening(Assistant& a);
void ftp_impOpening(Assistant& a);

// A window from `start` (inclusive) to `end` (exclusive), hh:mm:ss compared as text.
bool beforeWindow(const QString& now, const QString& start);
bool beforeWindowEnd(const QString& now, const QString& end);
