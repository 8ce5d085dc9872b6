#pragma once

#include "config/installsettings.h"
#include "config/result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

// The pump automation's component `Pump.PumpData`: runs one statement against the automation's
// database `pumpdata` and answers with the result as XML text.
//
// The XML form (UTF-8):
//
//   <resultset>
//     <columns>
//       <column name="vmid" type="number"/>      type: number | text | logical | datetime
//       <column name="chsatilan" type="number"/>
//     </columns>
//     <row><v>7</v><v>25.00</v></row>            one <v> per column, in column order
//     <row><v>8</v><v null="1"/></row>           a null value
//   </resultset>
//
//   number    plain decimal text with a point, no exponent, no group separators ("-12.50")
//   logical   1 or 0
//   datetime  yyyy-MM-ddTHH:mm:ss.zzz, local time of the automation's server
//   text      the value as stored, blanks kept
//
// A select without rows still lists its columns. A statement that returns no result set (an
// update) answers <resultset affected="N"/>. A statement the database refuses answers
// <error number="N">message</error>; the component then still counts as called.
class PumpData {
public:
    virtual ~PumpData() = default;
    // The answer's XML (UTF-8: a large answer is held once, in its own bytes), or a Failure when
    // the automation could not be reached. ip and port are the company's Gparam.ip and
    // Gparam.port, trimmed.
    virtual Result<QByteArray> petech(const QString& ip, const QString& port, const QString& statement) = 0;

    // The same call, the answer handed to `read` as a sequential device that makes it as it is
    // read, so a large result set is never held whole. `read` runs only for a call that reached
    // the automation. By default, petech's answer in a buffer.
    using Reader = std::function<void(QIODevice& answer)>;
    virtual Result<> petechStreamed(const QString& ip, const QString& port, const QString& statement,
                                    const Reader& read);
};

// The ODBC component: logs in with the installation's pump login. A Failure when it cannot be
// created (no ODBC driver in Qt, no usable pump login).
Result<std::unique_ptr<PumpData>> createPumpData(const InstallSettings& settings);
