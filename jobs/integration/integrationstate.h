#pragma once

#include <QSet>
#include <QString>

// What the integration jobs (the writer and the two FTP windows) keep between their ticks.
struct IntegrationState {
    int expryd = 0;     // the send window is busy
    int impryd = 0;     // the receive window is busy
    int fileyap = 0;    // the writer is busy
    bool netvar = true; // the last FTP login succeeded
    bool gitti = false; // the last upload succeeded
    bool geldi = false; // the last download succeeded

    // Lines already given today about a name left alone (see refusals.h).
    QString refusalDay;
    QSet<QString> refusals;
};
