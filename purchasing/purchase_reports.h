#pragma once
#include "shell/report_statement.h"
#include <QDate>
#include <QString>
#include <optional>

// The statements of the purchase reports: the summaries over the posted
// purchase lines and the monthly report's lines. The windows choose one and
// bind the operator's choices.
namespace purchasing {

// A summary mode that is about one supplier, whose code is asked first.
bool summaryNeedsSupplier(const QString& mode);

// The purchase summary of `mode` over the posted lines of the period, of one
// warehouse (the line's own) or all, and of one supplier for the modes that
// need one; nullopt for a mode that has no summary.
std::optional<shell::ReportStatement> purchaseSummary(const QString& mode, QDate from, QDate to,
                                                      const std::optional<QString>& warehouse,
                                                      const QString& supplierCode = {});

// Every line of the posted purchase documents dated in the period, joined to
// its header, optionally of one warehouse (the header's), by number.
shell::ReportStatement monthlyPurchaseLines(QDate from, QDate to, const std::optional<QString>& warehouse);

}  // namespace purchasing
