#pragma once

#include "vcxler/decimal.h"

#include <QString>
#include <vector>

// One row of the credit list `olk`: a credit customer of the company.
struct OlkRow {
    int scm = 1;
    QString kod;   // ckodu, at most 15 characters
    QString unvan; // cunvan, at most 25 characters
    Decimal kredi; // the 2-decimal fields are stored rounded
    Decimal anlik;
    Decimal baky;
    long long sira = 0; // csira, the automation's vmid
    Decimal psatis;
};

// The company's parameters, from the first Gparam row.
struct CreditParams {
    QString otosis;
    bool sqlkstlm = false;
    QString ip, port;
    QString srvr, dbuser, dbpass;
    bool bkygonay = false;
    Decimal crkrdtvnyzd;
};

// (tborc + dbborc + psatis) - (talacak + dbalacak), rounded to two decimals.
Decimal accountBalance(const Decimal& tborc, const Decimal& dbborc, const Decimal& psatis, const Decimal& talacak,
                       const Decimal& dbalacak);

// balance - limit x percent / 100 + papers.
Decimal correctedBalance(const Decimal& balance, const Decimal& limit, const Decimal& percent, const Decimal& papers);
