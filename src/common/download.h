#pragma once
#include <QString>

namespace velmora {

// Downloads `url` into `targetFile` (rate, attendance-parameter and profession archives,
// the program update). Blocks until the download ends; user input to the windows waits
// meanwhile, other events (painting, timers) go on. Redirects are followed (never from
// https to http). The body goes into a temporary file beside the target that replaces it
// only when the whole answer arrived with an HTTP 2xx status, so the target is never half
// written and an earlier file stays on failure. Gives up when nothing arrives for
// `timeoutMs`. Any failure (bad address, no connection, HTTP error, time-out, disk) gives
// false.
bool DownloadFile(const QString& url, const QString& targetFile, int timeoutMs = 60000);

// How a download ended, for a message that says what happened.
enum class DownloadOutcome {
    Done,
    Unreachable, // no answer: no connection, unknown host, refused, timed out, cut off
    NoFile,      // the server answered without the file (an HTTP error status), or no address
    WriteFailed, // the file could not be written
};
DownloadOutcome downloadFile(const QString& url, const QString& targetFile, int timeoutMs = 60000);

} // namespace velmora
