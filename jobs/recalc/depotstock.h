#pragma once

#include "jobs/recalc/fuel.h"

// The oil and goods phases share their steps; the tables and columns differ.
struct DepotKind {
    QString kind;                    // 'Y', 'E' in safisi and sevk
    QString card, cardKey;           // yag ysira, emtia esira
    bool cardValue = false;          // emtia carries dbdegeri as well
    QString period, periodItem;      // yagdonem ybag, emtiadonem ebag
    QString inValue, outValue;       // topgirendeg, topcikandeg or topgrdeg, topckdeg
    QString depot, depotItem;        // yagdepo ybag, emtiadepo ebag
    QString summaries;               // yvstkguncel, vvstkguncel
    QString songClass, songFunction; // last incoming price
    QString soncClass, soncFunction; // last outgoing price
    QStringList resets;
    StockRead sources() const;
};
const DepotKind& oilKind();
const DepotKind& goodsKind();

Result<> oilPhase(Turn& t, const WorkingSets& ws);
Result<> goodsPhase(Turn& t, const WorkingSets& ws);

// Steps B to D of one oil or goods item.
ItemProgram depotProgram(const DepotKind& k, long long item, const std::vector<SheetRow>& sheets,
                         const std::vector<SummaryRow>& summaries, const std::vector<TransferRow>& transfers,
                         const LastPriceOf& lastPrice);
