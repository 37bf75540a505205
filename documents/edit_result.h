#pragma once

// How the save of an edited saved document ended, for the sales and the
// purchase documents alike.
namespace documents {

// Saved: written. DocumentGone: nothing written, the document is no longer
// there. PaidChanged: nothing written, its 已付金额 is no longer the one the
// window read; only a purchase document's save checks it.
enum class EditResult { Saved, DocumentGone, PaidChanged };

}  // namespace documents
