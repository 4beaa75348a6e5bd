#pragma once

#include <string>

#include "history/HistoryStore.h"
#include "platform/Status.h"

namespace pellimore {

// Every stored exercise as CSV: a header row, then one row an exercise, oldest first, each
// ended by CR LF. Dates are local time ("2026-12-18 18:30:05"); numbers use a full stop
// whatever the locale; a field holding a comma, a quote or a line break is quoted. Columns
// are only ever added at the end, so that what reads an older export reads a newer one.
Status FormatHistoryCsv(HistoryStore& store, std::string& csv);

// Writes the CSV to `path` through a temporary file beside it, so that a failure leaves an
// earlier file as it was. The status says why it failed.
Status ExportHistoryCsv(HistoryStore& store, const std::string& path);

}  // namespace pellimore
