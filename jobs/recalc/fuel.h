#pragma once

#include "jobs/recalc/sources.h"
#include "jobs/recalc/statement.h"

#include <functional>

class Turn;
struct WorkingSets;

// The fuel phase: resets, the tank correction, then each fuel's sheets, summaries and transfers.
Result<> fuelPhase(Turn& t, const WorkingSets& ws);

// What the phase reads of its sources.
StockRead fuelSources();
// The reset statements of the phase, in order.
QStringList fuelResets();
// "UPDATE ahareket set tankno={first} where aybag={F}" and " and tankno<>{tsira}" per tank.
QString tankCorrection(long long fuel, const std::vector<long long>& tanks);
// The corrections of several fuels (each with at least one tank) as one update: what the fuels'
// own statements would do together, since each touches only its fuel's movements.
using FuelTanks = std::pair<long long, std::vector<long long>>;
QString tankCorrections(const std::vector<FuelTanks>& fuels, const Dialect& d);
// Steps B to D of one fuel; lastPrice(incoming) is the first row of its last-price function.
using LastPriceOf = std::function<std::optional<LastPrice>(bool incoming)>;
ItemProgram fuelProgram(long long fuel, const std::vector<long long>& tanks, const std::vector<SheetRow>& sheets,
                        const std::vector<SummaryRow>& summaries, const std::vector<TransferRow>& transfers,
                        const LastPriceOf& lastPrice);
