#pragma once
// Asynchronous HTTP for the game: make a request, keep its handle, and read the answer once
// IsDone() (or in a completion callback). The exchange runs on the transport's worker threads;
// its answer reaches the game only on the main thread, when the frame drains its queue.
//
//   auto req = Http::Get(url, {{"signature", sig}});
//   req->OnComplete([](HttpRequest& r) { if (r.Result() == HttpResult::Success) Use(r.Text()); });
//
// Results: Success (status below 400), ProtocolError (status 400 or above; Error() holds the
// status line such as "HTTP/1.1 404 Not Found"), ConnectionError (no answer: "Cannot connect to
// destination host", "Request timeout", ...), DataProcessingError (the answer could not be
// taken: "Body too large", a file that cannot be written). https checks the server certificate
// against the system's certificate store. A request whose address, header or form field holds a
// line break or other control character is never sent: it completes with ConnectionError
// "Refused: control character in request". Header values are never logged.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/services/HttpRequest.h"

namespace Rz::Http {

using Headers = HttpRequest::Headers;
using FormFields = std::vector<std::pair<std::string, std::string>>;

std::shared_ptr<HttpRequest> Get(std::string url, Headers headers = {}, HttpOptions options = {});
// POST with an application/x-www-form-urlencoded body of `fields`, in order.
std::shared_ptr<HttpRequest> PostForm(std::string url, FormFields fields, Headers headers = {},
                                      HttpOptions options = {});
// GET whose body replaces the file at `path` (parent folders made as needed) once it arrived
// whole; on any failure the old file stays.
std::shared_ptr<HttpRequest> GetToFile(std::string url, std::string path,
                                       HttpOptions options = HttpOptions::Download());

// For routines: `co_await Http::Done(req);` resumes in the first frame in which req is done.
inline Wait::Awaiter Done(std::shared_ptr<HttpRequest> request) {
    return Wait::Until([request = std::move(request)] { return request->IsDone(); });
}

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~.
std::string EscapeURL(std::string_view text);
// The last segment of the address's path, without query or fragment, as a file name: "" when
// there is none or it is "." or "..".
std::string LastPathSegment(std::string_view url);

// Waits (blocking) until every request made so far has been answered by the transport; the
// answers still need a drain of the main-thread queue. For tests: a headless runner's virtual
// clock runs frames far faster than a loopback server answers, so wait with this and then run
// a frame, e.g. runner.RunUntil([&] { Http::WaitAllForTests(1); return done; }, 30).
bool WaitAllForTests(double timeoutSeconds = 10);

}  // namespace Rz::Http
