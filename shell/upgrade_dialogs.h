#pragma once
#include "shell/schema_upgrade.h"
#include <QString>

// The upgrade and the conversion as the back office runs them: it says what
// they found in the data, why they stopped, and ends an upgrade with the
// completion box.
namespace shell {

// runUpgrade, said; the completion box (which may lead to the web site) ends
// an upgrade that is not a conversion's last step. False when it stopped.
bool upgradeSchema(const QString& connStr, const UpgradeOptions& options = {});

// runConversion, said. False when it stopped.
bool convertOldDatabase(const QString& connStr, UpgradeOptions options);

}  // namespace shell
