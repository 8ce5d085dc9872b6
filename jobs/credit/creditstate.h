#pragma once

#include "vcxler/decimal.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

// What the credit push keeps between its steps: the credit adapter connection to the company
// database, the pump automation connection (`lfconn`), the company's adapters and the
// automation's sets. The next company replaces them. One per thread that runs jobs, beside the
// other jobs' states.
class Adapter;
class Connection;
class LocalSet;

struct CreditState {
    // Out of line: the connection's type stays out of this header's many readers.
    CreditState();
    CreditState(const CreditState&) = delete;
    CreditState& operator=(const CreditState&) = delete;
    ~CreditState();

    // The company's sets and connections; adapters before the connections they read through.
    // kbakiye and the drawing hook stay.
    void release();

    // 1 when the company list has the credit column (found at the opening); the credit push runs.
    int kbakiye = 0;
    // The window's drawing held (true) and released (false) while a company's list is pushed.
    std::function<void(bool held)> holdDrawing;

    std::unique_ptr<Connection> company;
    std::unique_ptr<Connection> lfconn;

    std::unique_ptr<Adapter> Gparam;
    std::unique_ptr<Adapter> kslceksen;
    std::unique_ptr<Adapter> crliste;
    std::unique_ptr<Adapter> cari;
    std::unique_ptr<Adapter> kposveresiye;
    std::unique_ptr<Adapter> v_liste;
    std::unique_ptr<Adapter> kceksenhar;
    // Direct path: the automation's adapters on lfconn.
    std::unique_ptr<Adapter> ptsayacac;
    std::unique_ptr<Adapter> ad_cari;
    // Component path: the same sets, made from the component's XML.
    std::unique_ptr<LocalSet> ptsayacacSet;
    std::unique_ptr<LocalSet> ad_cariSet;

    // Looked up once per company: the sales per account, and the first counting paper per reference.
    std::optional<QHash<long long, Decimal>> salesByKey;
    std::optional<QHash<QString, Decimal>> paperByReference;
    std::optional<QHash<long long, Decimal>> limitByKey;
};
