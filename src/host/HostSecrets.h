#pragma once
// The secrets the program holds while it runs (the operator's and the database's passwords)
// stay out of core images, out of other programs' reach and out of the environment.
#include <QString>

namespace HostSecrets {

// Makes the process non-dumpable (no core image, no tracing by the user's other programs,
// its /proc entries closed to them) and sets its core size limit to 0. Call first thing.
void ProtectProcess();

// The operator's password for a start without the dialog: read from the descriptor that
// NIVORAL_OPERATOR_PASSWORD_FD names (up to the first line end; the descriptor is closed),
// else taken from NIVORAL_OPERATOR_PASSWORD. Both variables are removed, and the password's
// bytes in the environment the program was started with are overwritten, so neither a
// program started from here nor a look at /proc/<pid>/environ finds it. Raises Exception
// when the bytes are no valid UTF-8 (after the variables are gone).
QString TakeOperatorPassword();

}  // namespace HostSecrets
