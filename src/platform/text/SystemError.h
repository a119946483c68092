#pragma once
// Why the system refused a file operation, in the words the suite's users read.
#include <QString>

namespace SystemError {
// The reason for errno value errnum: the common ones (disk full, no permission, read-only,
// missing, a link or not a plain file) in Chinese, any other in the system's own words.
QString Reason(int errnum);
}  // namespace SystemError
