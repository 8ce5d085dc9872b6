#pragma once

#include "platform/pumpdata.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class Assistant;

// What the credit push keeps between its steps: the credit adapter connection to the company
// database, the pump automation connection (the window's `lfconn` slot in the original), the
// company's adapters and the automation's sets. The next company replaces them. Hangs on the
// assistant as a child, so it goes with it.
class CreditState : public QObject {
    Q_OBJECT
public:
    explicit CreditState(QObject* parent) : QObject(parent) {}
    ~CreditState() override { release(); }

    // Adapters before the connections they read through.
    void release();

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

CreditState& creditState(Assistant& a);

// Makes the pump component; tests put a component of their own in its place.
using PumpFactory = std::function<std::unique_ptr<PumpData>(const InstallSettings&, QString* error)>;
std::unique_ptr<PumpData> makePumpData(const InstallSettings& settings, QString* error);
// The component for a company's push, or null once its line and the "DLL kurulumu yapılmamış"
// notice are out.
std::unique_ptr<PumpData> openPumpData(Assistant& a, const QString& firma);
// An empty factory restores the ODBC component.
void setPumpFactory(PumpFactory factory);
