#pragma once

#include "config/result.h"
#include "vcxler/localset.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>

// Turns the pump component's XML answer (form in platform/pumpdata.h) into a local table named
// `name` whose fields carry the selected columns' names, one record per row, also without rows.
// With `keep`, only the columns of those names (without regard to case) are kept; the others are
// read past, still checked for their count per row. Values are kept column by column, as an
// adapter keeps what it reads. The answer is read as it comes, never held whole.
Result<std::unique_ptr<LocalSet>> pumpXmlToLocalSet(QIODevice& xml, const QString& name, const QStringList& keep = {});
Result<std::unique_ptr<LocalSet>> pumpXmlToLocalSet(const QByteArray& xml, const QString& name,
                                                    const QStringList& keep = {});
